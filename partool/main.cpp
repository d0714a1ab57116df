#include <string>
#include <vector>

#include "partool/error_console.h"
#include "partool/par_tool.h"
#include "platform/console.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
  zenk::platform::RealConsole out;
  zenk::par::ErrorConsole err;
  zenk::platform::RealFileSystem files;
  zenk::par::ToolServices services{files, out, err};
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return zenk::par::run_par_tool(args, services);
}
