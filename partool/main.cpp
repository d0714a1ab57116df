#include <string>
#include <vector>

#include "partool/par_tool.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  // The output is the whole job: when its reader goes away the program ends
  // at once and says nothing, as the standard tools do.
  zenk::platform::end_when_reader_leaves();
  zenk::platform::RealConsole out;
  zenk::platform::RealConsole err(zenk::platform::ConsoleStream::Error);
  zenk::platform::RealFileSystem files;
  zenk::par::ToolServices services{files, out, err};
  int status = zenk::par::run_par_tool(zenk::platform::program_arguments(argc, argv), services);
  int final_status =
      zenk::platform::finish_output(status, out, err, "zenk-par", "cannot write standard output");
  // A message to standard error that did not get out is a failure as well.
  return err.failed() ? 1 : final_status;
}
