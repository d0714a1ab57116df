#include <string>
#include <vector>

#include "partool/error_console.h"
#include "partool/par_tool.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  zenk::platform::RealConsole out;
  zenk::par::ErrorConsole err;
  zenk::platform::RealFileSystem files;
  zenk::par::ToolServices services{files, out, err};
  return zenk::par::run_par_tool(zenk::platform::program_arguments(argc, argv), services);
}
