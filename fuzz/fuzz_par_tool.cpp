// Fuzzes what zenk-par does with a file: the input bytes are a parameter
// file (laid over a block of defaults when shorter). Whatever they hold,
// check, show, diff and ini finish, and their output keeps its promises.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "compiler/ini_reader.h"
#include "platform/data_files.h"
#include "platform/console.h"
#include "platform/string_console.h"
#include "platform/file_system.h"
#include "partool/block_check.h"
#include "partool/block_decoder.h"
#include "partool/block_diff.h"
#include "partool/ini_chars.h"
#include "partool/ini_writer.h"
#include "platform/virtual_file_system.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Shown text is plain: printable ASCII and line ends only.
void require_plain(std::string_view text) {
  for (unsigned char c : text) require(c == '\n' || (c >= 0x20 && c < 0x7F));
}

// Every line of the INI text is read whole by the reader (140 characters at
// most), carries no byte the reader would drop or stop at, and is a comment
// or starts with a keyword written in full, or with S for the longest ST
// lines; it compiles without a refused line.
void require_readable_ini(std::string_view ini) {
  std::size_t start = 0;
  while (start < ini.size()) {
    std::size_t end = ini.find('\n', start);
    require(end != std::string_view::npos);
    std::string_view line = ini.substr(start, end - start);
    require(line.size() <= zenk::par::kLongestIniLine);
    for (unsigned char c : line) require(c != 0 && c != '\r' && c != 0x1A);
    if (!line.empty() && line[0] != ';') {
      std::string_view word = line.substr(0, line.find(' '));
      require(word == "S" || std::find(zenk::kKeywordNames.begin(), zenk::kKeywordNames.end(),
                                       word) != zenk::kKeywordNames.end());
    }
    start = end + 1;
  }
}

// The INI text compiles without a single refused line.
void require_clean_compile(const std::string& ini) {
  zenk::platform::VirtualFileSystem fs;
  fs.add("/station/SCC.INI", ini);
  zenk::DataFiles files(fs, "/station/");
  std::array<std::uint8_t, zenk::kBlockSize> bytes{};
  zenk::BlockView block(bytes);
  zenk::RunState state;
  zenk::fill_defaults(block);
  zenk::TargetTable targets = zenk::bind_targets(block, state);
  zenk::platform::StringConsole console;
  zenk::CompileContext ctx{block, state, targets, console};
  std::string ini_name = "SCC.INI";
  std::string par_name = "SCC.PAR";
  zenk::read_ini_file(zenk::IniInputs{files, ini_name, par_name}, ctx);
  for (const char* word : {"falsch", "zu hoch", "zu niedrig", "voll"}) {
    require(console.text().find(word) == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zenk::par::check_parameter_bytes(std::span<const std::uint8_t>(data, size));

  std::array<std::uint8_t, zenk::kBlockSize> bytes{};
  zenk::BlockView block(bytes);
  zenk::fill_defaults(block);
  std::copy(data, data + std::min(size, zenk::kBlockSize), bytes.begin());

  std::vector<zenk::par::Field> fields = zenk::par::describe_block(block);
  require_plain(zenk::par::format_fields(fields));
  require(zenk::par::diff_blocks(block, block).empty());

  std::array<std::uint8_t, zenk::kBlockSize> defaults{};
  zenk::fill_defaults(zenk::BlockView(defaults));
  for (const std::string& line : zenk::par::diff_blocks(zenk::BlockView(defaults), block)) {
    require_plain(line);
  }
  std::string ini = zenk::par::write_ini(block, "SCC.PAR");
  require_readable_ini(ini);
  require_clean_compile(ini);
  return 0;
}
