#include "helpindex/help_topic_table.h"

#include "compiler/text_ops.h"

namespace zenk {

int compare_keywords(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = upcase_char(static_cast<unsigned char>(*a));
    int y = upcase_char(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

int find_keyword(const HelpTopicTable& table, const char* text) {
  for (int i = 0; i < table.count; ++i) {
    if (compare_keywords(table.entries[i].keyword, text) == 0) return i;
  }
  return -1;
}

}  // namespace zenk
