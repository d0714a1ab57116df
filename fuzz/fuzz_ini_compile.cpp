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
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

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
  return 0;
}
