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

void fold_keyword(const char* text, FoldedKeyword& out) {
  std::size_t i = 0;
  for (; text[i] != '\0' && i < HelpTopicTable::kKeywordLength + 1; ++i) {
    out.bytes[i] = upcase_char(static_cast<unsigned char>(text[i]));
  }
  out.bytes[i] = '\0';
}

FoldedKeyword folded_text(const char* text) {
  FoldedKeyword out;
  fold_keyword(text, out);
  return out;
}

namespace {
bool folded_less(const FoldedKeyword& a, const FoldedKeyword& b) {
  return compare_folded(a.bytes, b.bytes) < 0;
}
}  // namespace

KeywordLookup::KeywordLookup(const HelpTopicTable& table) : count_(table.count) {
  for (int i = 0; i < count_; ++i) fold_keyword(table.entries[i].keyword, sorted_[i]);
  std::sort(sorted_.begin(), sorted_.begin() + count_, folded_less);
}

bool KeywordLookup::contains(const char* text) const {
  const FoldedKeyword wanted = folded_text(text);
  auto end = sorted_.begin() + count_;
  auto it = std::lower_bound(sorted_.begin(), end, wanted, folded_less);
  return it != end && compare_folded(it->bytes, wanted.bytes) == 0;
}

}  // namespace zenk
