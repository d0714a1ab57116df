#pragma once
// The topics found in the help file: keyword and byte offset of each, in the
// order of the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zenk {

struct HelpTopic {
  char keyword[12];      // as written in the head, at most 10 characters
  std::uint32_t offset;  // byte position of the topic's first text line
  std::uint32_t line;    // physical line of the head, from 1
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

// A keyword with a..z upper-cased, packed into two numbers: its bytes in
// order, most significant first, padded with zeros. Comparing the numbers
// gives the keyword order of compare_keywords (a prefix, padded with zeros,
// comes first), so the many comparisons of a run are a few instructions each.
struct FoldedKeyword {
  std::uint64_t high = 0;  // bytes 0 to 7
  std::uint64_t low = 0;   // bytes 8 to 15

  friend bool operator==(const FoldedKeyword&, const FoldedKeyword&) = default;
  friend bool operator<(const FoldedKeyword& a, const FoldedKeyword& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

// Folds at most kKeywordLength + 1 characters of text, up to its NUL.
FoldedKeyword fold_keyword(const char* text);
// Folds at most kKeywordLength + 1 characters of text.
FoldedKeyword fold_keyword(std::string_view text);

// The recorded keywords in a hash table of their folded forms, so that a
// reference is looked up in about one probe however many topics the file
// has.
class KeywordLookup {
 public:
  explicit KeywordLookup(const HelpTopicTable& table);
  // True when some recorded keyword equals text.
  bool contains(std::string_view text) const;
  // The same for a text of at most kKeywordLength + 1 characters, none of
  // them NUL, followed by zeros up to the array's end.
  bool contains_padded(const std::array<char, 16>& text) const;

 private:
  // A power of two, more than twice the table's capacity, so probe runs
  // stay short.
  static constexpr std::size_t kSlots = 1024;
  // Up to kKeywordLength + 1 bytes, a..z upper-cased, in two words:
  // equal keywords give equal keys. Cheaper than fold_keyword, which keeps
  // the order too.
  struct Key {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key key_of(std::string_view text);
  static Key key_of_padded(const std::array<char, 16>& text);
  static std::size_t slot_of(const Key& key);

  // An empty slot holds a key no text gives: the bytes past the eleventh
  // of a real key are zero. Sixteen bytes a slot, so that a slot never
  // spans two cache lines.
  static constexpr Key kEmpty{~std::uint64_t{0}, ~std::uint64_t{0}};
  std::array<Key, kSlots> slots_;
};

}  // namespace zenk
