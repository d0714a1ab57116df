#include "helpindex/index_writer.h"

#include <algorithm>
#include <cstdio>

#include "compiler/text_ops.h"
#include "helpindex/topic_page.h"

namespace zenk {

namespace {

// The INDEX line with its line end (19 bytes) and the INDEX head behind it
// with its line end (9 bytes) stand between the INDEX line and the page.
constexpr std::uint64_t kIndexLineToPage = 28;
constexpr char kIndexHead[] = "\\\\INDEX";
constexpr char kDummyTail[] = "\n\\\\INDEX\n---dummy---\n\n";

void append_index_line(std::string& text, const HelpTopic& topic) {
  char keyword[sizeof topic.keyword];
  std::copy(std::begin(topic.keyword), std::end(topic.keyword), keyword);
  upcase_text(keyword);
  char line[48];
  std::snprintf(line, sizeof line, "%s %lu\n", keyword, static_cast<unsigned long>(topic.offset));
  text += line;
}

}  // namespace

std::uint64_t dos_length(std::string_view text) {
  return text.size() + static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

IndexArea build_index_area(const HelpTopicTable& table, platform::Console& console,
                           TopicSortSpace& space, FindingSink* findings) {
  IndexArea area;
  for (int i = 0; i < table.count; ++i) append_index_line(area.text, table.entries[i]);

  area.page_offset = dos_length(area.text) + kIndexLineToPage;
  char line[48];
  std::snprintf(line, sizeof line, "%-10s%7llu\n", "INDEX",
                static_cast<unsigned long long>(area.page_offset));
  area.text += line;
  area.text += kIndexHead;

  append_topic_page(table, area.text, console, space, findings);
  area.text += kDummyTail;
  area.length = dos_length(area.text);
  return area;
}

}  // namespace zenk
