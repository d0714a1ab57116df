#pragma once
// For the tests: an INI text compiled in-process the way the driver does up
// to the INI reader (defaults, targets, SCC.PWD, SCC.INI), without the
// serial-port rules and the card probe.

#include <array>
#include <string>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "compiler/ini_reader.h"
#include "platform/data_files.h"
#include "platform/console.h"
#include "platform/string_console.h"
#include "platform/file_system.h"
#include "platform/virtual_file_system.h"

namespace zenk::par::testing {

using Bytes = std::array<std::uint8_t, kBlockSize>;

struct Compiled {
  Bytes bytes{};
  std::string console;
  BlockView view() { return BlockView(bytes); }
};

inline Compiled compile_ini(const std::string& ini, const std::string& password = "") {
  platform::VirtualFileSystem fs;
  fs.add("/station/SCC.INI", ini, platform::FileStamp{2024, 3, 1, 12, 30, 20});
  if (!password.empty()) fs.add("/station/SCC.PWD", password);
  DataFiles files(fs, "/station/");
  Compiled result;
  BlockView block(result.bytes);
  RunState state;
  fill_defaults(block);
  TargetTable targets = bind_targets(block, state);
  platform::StringConsole console;
  CompileContext ctx{block, state, targets, console};
  std::string ini_name = "SCC.INI";
  std::string par_name = "SCC.PAR";
  read_ini_file(IniInputs{files, ini_name, par_name}, ctx);
  result.console = console.text();
  return result;
}

inline Bytes default_bytes() {
  Bytes bytes{};
  fill_defaults(BlockView(bytes));
  return bytes;
}

// Bytes that no INI line sets: the password lines, the stamp, and what the
// card probe counts.
inline bool outside_ini(std::size_t offset) {
  auto in = [offset](std::size_t start, std::size_t size) {
    return offset >= start && offset < start + size;
  };
  return in(off::PWD_LINE1, off::PWD_LINE1_SIZE + off::PWD_LINE2_SIZE) || in(off::INI_DATE, 4) ||
         in(off::SCCPORTS, 2) || in(off::SCC_CARD_TYPE, 2);
}

// The first offsets, outside those bytes, where two blocks differ.
inline std::string ini_differences(const Bytes& a, const Bytes& b) {
  std::string out;
  int shown = 0;
  for (std::size_t i = 0; i < kBlockSize && shown < 12; ++i) {
    if (a[i] == b[i] || outside_ini(i)) continue;
    out += " @" + std::to_string(i) + ": " + std::to_string(a[i]) + " -> " + std::to_string(b[i]);
    ++shown;
  }
  return out;
}

// Whether the compile reported a line or refused a standard text.
inline bool reports_a_line(const std::string& console) {
  for (const char* word : {"falsch", "zu hoch", "zu niedrig", "voll"}) {
    if (console.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zenk::par::testing
