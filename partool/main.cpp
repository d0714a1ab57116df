#include <string>
#include <vector>

#include "partool/par_tool.h"
#include "platform/console.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
  zenk::platform::RealConsole out;
  zenk::platform::RealConsole err(zenk::platform::ConsoleStream::Error);
  zenk::platform::RealFileSystem files;
  zenk::par::ToolServices services{files, out, err};
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = zenk::par::run_par_tool(args, services);
  int final_status =
      zenk::platform::finish_output(status, out, err, "zenk-par", "cannot write standard output");
  // A message to standard error that did not get out is a failure as well.
  return err.failed() ? 1 : final_status;
}
