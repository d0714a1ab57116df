#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "driver/run.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

// The folders the build installs the program into, each with the folder of
// the installed examples: the configured prefix's and the Debian package's
// (/usr). The browser's build and a cross build define none.
struct InstallFolders {
  const char* bindir;
  const char* examples;
};
constexpr InstallFolders kInstallFolders[] = {
#ifdef ZENK_INSTALL_BINDIR
    {ZENK_INSTALL_BINDIR, ZENK_INSTALL_EXAMPLES},
#endif
#ifdef ZENK_PACKAGE_BINDIR
    {ZENK_PACKAGE_BINDIR, ZENK_PACKAGE_EXAMPLES},
#endif
    {nullptr, nullptr}};

// The installed program when its home is one of the install folders; a copy
// or a link in any other folder is not.
std::optional<zenk::InstalledProgram> installed_program(const std::string& home) {
  for (const InstallFolders& folders : kInstallFolders) {
    if (folders.bindir && zenk::platform::same_folder(home, folders.bindir)) {
      return zenk::InstalledProgram{std::string(folders.examples) + "/"};
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // The messages are the compile's report, not its job: a reader that goes
  // away (zenk | head) makes them fail, and the compile still ends its work.
  zenk::platform::keep_running_when_reader_leaves();
  zenk::platform::RealConsole console;
  zenk::platform::RealConsole errors(zenk::platform::ConsoleStream::Error);
  zenk::platform::RealFileSystem files;

  std::string port_error;
  std::unique_ptr<zenk::platform::PortIo> ports =
      zenk::platform::make_ports_from_environment(port_error);
  if (!ports) {
    errors.print("zenk: %s\n", zenk::platform::FileName{port_error});
    return 2;
  }
  std::unique_ptr<zenk::platform::Speaker> speaker = zenk::platform::make_speaker();
  std::optional<std::string> image = zenk::platform::environment_variable("ZENK_MEMORY");
  zenk::platform::MemoryImageFile memory(image ? image->c_str() : nullptr);

  zenk::Services services{files, console, *ports, *speaker, memory};
  const std::string home = zenk::platform::find_home_directory(argc > 0 ? argv[0] : "");
  const std::optional<zenk::InstalledProgram> installed = installed_program(home);
  int status = zenk::run_program(zenk::platform::program_arguments(argc, argv), services, home,
                                 installed ? &*installed : nullptr);
  // Output that did not reach its file is a failed run, not a quiet one.
  status = zenk::platform::finish_output(status, console, errors, "zenk",
                                         "Ausgabe kann nicht geschrieben werden");
  zenk::platform::wait_if_console_closes_with_us();
  return status;
}
