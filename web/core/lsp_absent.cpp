// The page's core has no standard input for an editor to talk over:
// zenk-par lsp is left out of it (cmake/partool.cmake) and says so here.

#include "partool/lsp_server.h"
#include "partool/par_tool.h"

namespace zenk::par {

int run_lsp(const std::vector<std::string>&, platform::ByteStreams&, platform::FileSystem&,
            platform::Console& err, LspSettings) {
  err.write("zenk-par: lsp needs standard input and output\n");
  return kTrouble;
}

}  // namespace zenk::par
