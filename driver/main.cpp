#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "driver/run.h"
#include "platform/environment.h"
#include "platform/process.h"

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
  int status = zenk::run_program(zenk::platform::program_arguments(argc, argv), services,
                                 zenk::platform::find_home_directory(argc > 0 ? argv[0] : ""));
  // Output that did not reach its file is a failed run, not a quiet one.
  status = zenk::platform::finish_output(status, console, errors, "zenk",
                                         "Ausgabe kann nicht geschrieben werden");
  zenk::platform::wait_if_console_closes_with_us();
  return status;
}
