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

// A keyword with a..z upper-cased once, NUL-terminated, so that many
// comparisons can work on plain bytes.
struct FoldedKeyword {
  unsigned char bytes[HelpTopicTable::kKeywordLength + 2];
};

// Folds at most kKeywordLength + 1 characters of text.
void fold_keyword(const char* text, FoldedKeyword& out);
FoldedKeyword folded_text(const char* text);

// The keyword order on folded keywords: unsigned bytes, a prefix before the
// longer text. Gives the same order as compare_keywords on the originals.
inline int compare_folded(const unsigned char* a, const unsigned char* b) {
  while (*a == *b && *a != '\0') {
    ++a;
    ++b;
  }
  return *a - *b;
}

// The recorded keywords in sorted order, so that a reference is looked up
// in a handful of comparisons however many topics the file has.
class KeywordLookup {
 public:
  explicit KeywordLookup(const HelpTopicTable& table);
  // True when some recorded keyword equals text.
  bool contains(const char* text) const;

 private:
  std::array<FoldedKeyword, HelpTopicTable::kCapacity> sorted_{};
  int count_ = 0;
};

}  // namespace zenk
