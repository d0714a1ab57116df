#pragma once
// The index area at the head of the help file: an index line for every
// topic, the INDEX line, the topic page and the dummy tail.

#include <cstdint>
#include <string>
#include <string_view>

#include "helpindex/help_topic_table.h"
#include "helpindex/topic_page.h"
#include "platform/console.h"

namespace zenk {

struct IndexArea {
  std::string text;               // "\n" stands for the CR LF of the file
  std::uint64_t length = 0;       // bytes the text takes in the file
  std::uint64_t page_offset = 0;  // where the first row of the topic page begins
};

// The bytes a text takes in the file once every "\n" is written as CR LF.
std::uint64_t dos_length(std::string_view text);

// Builds the whole area in memory; the sort reports on console.
IndexArea build_index_area(const HelpTopicTable& table, platform::Console& console,
                           TopicSortSpace& space, FindingSink* findings = nullptr);

}  // namespace zenk
