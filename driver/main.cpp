#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "driver/run.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  zenk::platform::RealConsole console;
  zenk::platform::RealFileSystem files;

  std::string port_error;
  std::unique_ptr<zenk::platform::PortIo> ports =
      zenk::platform::make_ports_from_environment(port_error);
  if (!ports) {
    std::fprintf(stderr, "zenk: %s\n", port_error.c_str());
    return 2;
  }
  std::unique_ptr<zenk::platform::Speaker> speaker = zenk::platform::make_speaker();
  zenk::platform::MappedMemoryImage memory(std::getenv("ZENK_MEMORY"));

  zenk::Services services{files, console, *ports, *speaker, memory};
  return zenk::run_program(zenk::platform::program_arguments(argc, argv), services,
                           zenk::platform::find_home_directory(argc > 0 ? argv[0] : ""));
}
