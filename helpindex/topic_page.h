#pragma once
// The topic page: every keyword in alphabetical order, six cells a row,
// grouped under the upper-cased first letter, in pages of 18 rows.

#include <array>
#include <string>

#include "helpindex/help_topic_table.h"
#include "platform/console.h"

#include "compiler/findings.h"

namespace zenk {

// Room for the sort: each keyword upper-cased once, and the order of the
// entries. Kept by the caller, so that the sort needs no memory of its own.
struct TopicSortSpace {
  std::array<FoldedKeyword, HelpTopicTable::kCapacity> folded;
  std::array<int, HelpTopicTable::kCapacity> order;
};

// Appends the rows of the page to text, each row beginning with its "\n".
// Duplicate keywords and the progress of the sort are reported on console.
void append_topic_page(const HelpTopicTable& table, std::string& text, platform::Console& console,
                       TopicSortSpace& space, FindingSink* findings = nullptr);

}  // namespace zenk
