#pragma once
// Reads the whole help file and reports every cross-reference between two
// carets that names no recorded topic, is not closed on its line, or is too
// long. Writes nothing.

#include "compiler/findings.h"
#include "helpindex/help_voice.h"
#include "helpindex/help_topic_table.h"
#include "platform/console.h"
#include "platform/file_system.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zenk {

// Reads the file from its first byte through buffer.
// Warnings also go to findings, when given, at the line (from 1) of the
// file read.
void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console, std::span<char> buffer,
                           FindingSink* findings = nullptr);

// The same check over bytes handed in as they come, for a caller that has
// the file's bytes in hand anyway: construct it (it prints the check's first
// line), then hand it the file from its first byte on, CRs included, up to
// its end or its first Ctrl-Z, which the text ends in front of.
class ReferenceCheck {
 public:
  ReferenceCheck(const HelpTopicTable& table, platform::Console& console,
                 FindingSink* findings = nullptr);
  void take(std::string_view bytes);

 private:
  enum class State { Outside, Open, TooLong };

  const char* take_open(const char* p, const char* end);
  void caret();
  void line_end();
  void pass_line_ends(std::size_t count);
  void report(FindingKind kind, const char* word);

  KeywordLookup keywords_;
  platform::Console& console_;
  HelpVoice events_;  // says each warning on console_ and hands it to the findings
  State state_ = State::Outside;
  // Only the first ten characters are looked up, up to a NUL, which ends the
  // text; the rest are only counted. Zeros fill the rest of the array.
  std::array<char, 16> text_{};
  std::size_t kept_ = 0;
  std::size_t length_ = 0;
  // Line ends read so far; 32 bits that wrap rather than overflow, shown as
  // the signed number the messages have always shown.
  std::uint32_t lines_ = 0;
};

}  // namespace zenk
