#pragma once
// Reads the help file once from its first byte, records every topic head in
// the table and reports layout faults of the topic texts.

#include <cstdint>
#include <optional>
#include <string_view>

#include "compiler/findings.h"
#include "helpindex/help_topic_table.h"
#include "platform/console.h"
#include "platform/text_stream.h"

namespace zenk {

struct HelpScanResult {
  std::int32_t lines = 0;               // pieces read
  std::uint64_t first_head = 0;         // where the line of the first topic's head begins
  std::uint64_t last_offset = 0;        // offset of the last topic recorded
  std::optional<std::uint64_t> ctrl_z;  // the Ctrl-Z that ended the text, if one did
  bool read_failed = false;             // the file could not be read to its end
  std::uint32_t first_head_line = 0;    // physical line of the first topic's head, from 1
};

// The help file is read through a buffer of this size: a large file is read
// twice, and fewer, larger reads keep that quick.
inline constexpr std::size_t kHelpReadBuffer = 65536;

// Lines are read in pieces of at most this many characters.
inline constexpr std::size_t kHelpPieceLength = 79;
// A topic's lines are shown in pages of this many lines.
inline constexpr int kHelpPageLines = 18;
// A progress line is printed every this many lines.
inline constexpr int kHelpProgressLines = 57;

// Line counts are 32 bits wide and wrap past the largest instead of
// overflowing.
constexpr std::int32_t next_line_number(std::int32_t line) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(line) + 1u);
}

// Fills table from entry 0. Stops at the end of the text or when the table
// is full (table.count reaches its capacity). Every warning and hint is
// said on console and also goes to findings, when given, at the physical
// line (from 1) it is about.
HelpScanResult scan_help_file(platform::DosTextReader& reader, HelpTopicTable& table,
                              platform::Console& console, FindingSink* findings = nullptr);

}  // namespace zenk
