// zenk-manual: writes the manual page scc.ini(5) to standard output, made
// from the keyword table; man/scc.ini.5 is its output. With --lint-codes
// PAGE it writes the page zenk-par(1) read from PAGE with its "LINT CODES"
// section made from the table of finding kinds.

#include <string>

#include "partool/code_manual.h"
#include "partool/ini_manual.h"
#include "partool/par_file.h"
#include "platform/console.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
  zenk::platform::RealConsole out;
  if (argc == 3 && std::string(argv[1]) == "--lint-codes") {
    zenk::platform::RealFileSystem files;
    const zenk::par::FileBytes page = zenk::par::read_file_bytes(files, argv[2], SIZE_MAX);
    if (page.error) return 2;
    out.write(zenk::par::with_lint_codes(std::string(page.bytes.begin(), page.bytes.end())));
  } else {
    out.write(zenk::par::scc_ini_manual());
  }
  out.flush();
  return out.failed() ? 1 : 0;
}
