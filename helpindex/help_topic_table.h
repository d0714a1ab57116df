#pragma once
// The topics found in the help file: keyword and byte offset of each, in the
// order of the file.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zenk {

struct HelpTopic {
  char keyword[12];      // as written in the head, at most 10 characters
  std::uint32_t offset;  // byte position of the topic's first text line
};

struct HelpTopicTable {
  static constexpr int kCapacity = 400;
  // Keywords longer than this are cut when they are recorded.
  static constexpr std::size_t kKeywordLength = 10;

  std::array<HelpTopic, kCapacity> entries;
  int count = 0;
};

// Orders two keywords as the help system does: byte by byte after a..z are
// upper-cased, bytes compared unsigned, a prefix before the longer text.
// Negative, zero or positive like strcmp.
int compare_keywords(const char* a, const char* b);

// The first of the recorded keywords that equals text, or -1.
int find_keyword(const HelpTopicTable& table, const char* text);

}  // namespace zenk
