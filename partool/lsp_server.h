#pragma once
// zenk-par lsp: a language server over standard input and output. One
// process serves one editor session: the findings of lint for each open
// SCC.INI, SCC.PWD and TERMHELP.SCC as the operator types, their fixes,
// the keywords' help and the help file's topics.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace zenk::par {

struct LspSettings {
  std::string ports_setting;  // ZENK_PORTS, for the probe of lint
  bool german = false;        // messages in German unless the editor asks otherwise
};

class LspServer {
 public:
  // Reads messages from io and writes the replies there; files gives the
  // bytes on disk of a document opened unchanged; log takes what goes
  // wrong with the messages themselves (standard error).
  LspServer(platform::ByteStreams& io, platform::FileSystem& files, platform::Console& log,
            LspSettings settings);
  ~LspServer();

  // Serves until exit or the end of the input. The exit status: 0 after a
  // shutdown request and exit, else 1.
  int run();

  // One message's body, as run hands them over.
  void handle(std::string_view body);
  bool exited() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

int run_lsp(const std::vector<std::string>& args, platform::ByteStreams& io,
            platform::FileSystem& files, platform::Console& err, LspSettings settings);

}  // namespace zenk::par
