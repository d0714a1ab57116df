// zenk-manual: writes the manual page scc.ini(5) to standard output, made
// from the keyword table. man/scc.ini.5 is its output.

#include "partool/ini_manual.h"
#include "platform/console.h"

int main() {
  zenk::platform::RealConsole out;
  out.write(zenk::par::scc_ini_manual());
  out.flush();
  return out.failed() ? 1 : 0;
}
