// Fuzzes zenk-par lsp's message reader and everything behind it: the input
// is what an editor writes to the server after its initialize request
// (frames, bodies, documents, positions, all of them arbitrary). The
// server must end when the input ends, and everything it writes must be
// frames of JSON messages of the protocol's version.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "partool/lsp_server.h"
#include "partool/lsp_transport.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

class MemoryStreams final : public zenk::platform::ByteStreams {
 public:
  explicit MemoryStreams(std::string input) : input_(std::move(input)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // Short reads, as a pipe gives them.
    const std::size_t n = std::min({size, std::size_t{37}, input_.size() - at_});
    input_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }
  bool write(std::string_view bytes) override {
    output.append(bytes);
    return true;
  }
  std::string output;

 private:
  std::string input_;
  std::size_t at_ = 0;
};

constexpr std::string_view kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input = zenk::par::frame_message(kInitialize);
  input.append(reinterpret_cast<const char*>(data), size);
  MemoryStreams io(std::move(input));
  zenk::platform::VirtualFileSystem files;
  files.add("/SCC.INI", "PACLEN 300\r\n");
  zenk::platform::StringConsole log;
  zenk::par::LspServer server(io, files, log, zenk::par::LspSettings{});
  const int status = server.run();
  if (status != 0 && status != 1) broken("the exit status is 0 or 1");

  // Every frame written is a JSON object of version 2.0.
  std::string_view out = io.output;
  while (!out.empty()) {
    constexpr std::string_view kHead = "Content-Length: ";
    if (!out.starts_with(kHead)) broken("a frame begins with its length");
    const std::size_t end = out.find("\r\n\r\n");
    if (end == std::string_view::npos) broken("a frame's header ends");
    const std::size_t length =
        std::strtoull(std::string(out.substr(kHead.size())).c_str(), nullptr, 10);
    if (out.size() < end + 4 + length) broken("a frame holds its body");
    const auto message = nlohmann::json::parse(out.substr(end + 4, length), nullptr, false);
    if (message.is_discarded() || !message.is_object() || message.value("jsonrpc", "") != "2.0") {
      broken("a body is a message of JSON-RPC 2.0");
    }
    out.remove_prefix(end + 4 + length);
  }
  return 0;
}
