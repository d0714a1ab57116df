// The browser's core leaves the language server out: the page has no
// standard input and output to serve an editor on, and the server's JSON
// library wants exceptions, which the core is built without. zenk-par lsp
// says so and ends.

#include <string>
#include <vector>

#include "partool/lsp_server.h"

namespace zenk::par {

int run_lsp(const std::vector<std::string>&, platform::ByteStreams&, platform::FileSystem&,
            platform::Console& err, LspSettings) {
  err.write("zenk-par: lsp does not run in the browser\n");
  return 2;
}

}  // namespace zenk::par
