#include <string>
#include <vector>

#include "partool/par_tool.h"
#include "platform/byte_streams.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  // The output is the whole job: when its reader goes away the program ends
  // at once and says nothing, as the standard tools do.
  zenk::platform::end_when_reader_leaves();
  zenk::platform::RealConsole out;
  zenk::platform::RealConsole err(zenk::platform::ConsoleStream::Error);
  zenk::platform::RealFileSystem files;
  zenk::platform::StandardStreams streams;
  zenk::par::ToolServices services{files, out, err};
  services.streams = &streams;
  const auto env = [](const char* name) {
    return zenk::platform::environment_variable(name).value_or("");
  };
  services.ports_setting = env("ZENK_PORTS");
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    services.locale = env(name);
    if (!services.locale.empty()) break;
  }
  services.no_colour = !env("NO_COLOR").empty();
  services.cp437_console = zenk::platform::console_shows_cp437(out);
  int status = zenk::par::run_par_tool(zenk::platform::program_arguments(argc, argv), services);
  int final_status =
      zenk::platform::finish_output(status, out, err, "zenk-par", "cannot write standard output");
  // A message to standard error that did not get out is a failure as well.
  return err.failed() ? 1 : final_status;
}
