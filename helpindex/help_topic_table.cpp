#include "helpindex/help_topic_table.h"

#include <algorithm>

#include "compiler/text_ops.h"

namespace zenk {

int compare_keywords(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = upcase_char(static_cast<unsigned char>(*a));
    int y = upcase_char(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

FoldedKeyword fold_keyword(const char* text) {
  FoldedKeyword out;
  for (std::size_t i = 0; i < HelpTopicTable::kKeywordLength + 1 && text[i] != '\0'; ++i) {
    const std::uint64_t byte = upcase_char(static_cast<unsigned char>(text[i]));
    if (i < 8) {
      out.high |= byte << (8 * (7 - i));
    } else {
      out.low |= byte << (8 * (15 - i));
    }
  }
  return out;
}

KeywordLookup::KeywordLookup(const HelpTopicTable& table) : count_(table.count) {
  for (int i = 0; i < count_; ++i) sorted_[i] = fold_keyword(table.entries[i].keyword);
  std::sort(sorted_.begin(), sorted_.begin() + count_);
}

bool KeywordLookup::contains(const char* text) const {
  const FoldedKeyword wanted = fold_keyword(text);
  auto end = sorted_.begin() + count_;
  auto it = std::lower_bound(sorted_.begin(), end, wanted);
  return it != end && *it == wanted;
}

}  // namespace zenk
