// Fuzzes a whole compile: the input is SCC.INI, or SCC.PWD and SCC.INI split
// at the first "\n--PWD--\n". After every input the block written must keep
// the invariants that every reader of SCC.PAR relies on.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "block/parameter_block.h"
#include "driver/run.h"
#include "fuzz/block_invariants.h"
#include "partool/lint.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace {

// Line diagnostics and "Fatal:" lines the console printed: each begins a
// line (or follows a progress line's carriage return; a "Fatal:" line its
// bell).
std::size_t printed_diagnostics(const std::string& console) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < console.size(); ++at) {
    if (at != 0 && console[at - 1] != '\n' && console[at - 1] != '\r') continue;
    const std::string_view rest = std::string_view(console).substr(at);
    if (rest.starts_with("\aFatal:") || rest.starts_with("Fatal:")) {
      ++count;
      continue;
    }
    const std::size_t head = rest.starts_with("Zeile ") ? 6 : rest.starts_with("Line ") ? 5 : 0;
    if (head == 0) continue;
    std::size_t i = head;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    if (i == head) continue;
    const std::string_view word = rest.substr(i);
    if (word.starts_with(" falsch: ") || word.starts_with(" zu hoch: ") ||
        word.starts_with(" zu niedrig: ")) {
      ++count;
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  zenk::platform::VirtualFileSystem fs;
  constexpr std::string_view kMarker = "\n--PWD--\n";
  if (std::size_t split = input.find(kMarker); split != std::string_view::npos) {
    fs.add("/home/SCC.PWD", std::string(input.substr(0, split)));
    fs.add("/home/SCC.INI", std::string(input.substr(split + kMarker.size())));
  } else {
    fs.add("/home/SCC.INI", std::string(input));
  }
  zenk::platform::StringConsole console;
  zenk::platform::FloatingBus ports;
  zenk::platform::RecordingSpeaker speaker;
  zenk::platform::VectorMemory memory(0);
  zenk::Services services{fs, console, ports, speaker, memory};
  int status = zenk::run_program({}, services, "/home/");

  const auto* par = fs.find("/home/SCC.PAR");
  if (status != 0 || par == nullptr || par->data.size() != zenk::kBlockSize) std::abort();
  zenk::fuzz::check_compiled_block(par->data);

  // lint compiles the same INI and must find exactly the refused lines and
  // the serial port's fatal pair, each an error.
  const std::string ini = fs.find("/home/SCC.INI")->data;
  std::size_t errors = 0;
  for (const auto& found :
       zenk::par::lint_bytes("SCC.INI", ini, zenk::par::LintFileKind::Ini, false, "")) {
    if (found.finding.severity == zenk::Severity::Error) ++errors;
  }
  if (errors != printed_diagnostics(console.text())) std::abort();
  return 0;
}
