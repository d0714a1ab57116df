#pragma once
// The topic page: every keyword in alphabetical order, six cells a row,
// grouped under the upper-cased first letter, in pages of 18 rows.

#include <string>

#include "helpindex/help_topic_table.h"
#include "platform/console.h"

namespace zenk {

// Appends the rows of the page to text, each row beginning with its "\n".
// Duplicate keywords and the progress of the sort are reported on console.
void append_topic_page(const HelpTopicTable& table, std::string& text, platform::Console& console);

}  // namespace zenk
