/*
 * Splits a help file's bytes, cut at the first Ctrl-Z, into lines. It records each head line (two
 * backslashes) whose name lacks INDEX as a topic, and each caret pair on a line as a reference. A
 * topic's end is set when the next head of any kind is met, or at the end of the bytes.
 * topic_of_reference then matches a reference's text to the first head with the same cut keyword.
 */
#include "partool/lsp_topics.h"

#include <algorithm>

#include "helpindex/help_topic_table.h"

namespace zenk::par {

namespace {

constexpr char kCtrlZ = 0x1A;

}  // namespace

bool reference_names(std::string_view reference, std::string_view keyword) {
  // Both sides are cut to the keyword length before folding, so a longer reference still names its
  // topic: ^PRINTERSETUP^ matches the keyword PRINTERSET.
  reference = reference.substr(0, HelpTopicTable::kKeywordLength);
  return fold_keyword(reference) == fold_keyword(keyword.substr(0, HelpTopicTable::kKeywordLength));
}

const TopicHead* topic_of_reference(const HelpOutline& outline, std::string_view reference) {
  // The scan runs in file order, so of heads sharing a keyword the first one wins.
  for (const TopicHead& head : outline.topics) {
    if (reference_names(reference, head.keyword)) return &head;
  }
  return nullptr;
}

HelpOutline outline_help_file(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kCtrlZ));
  HelpOutline outline;
  unsigned line = 0;
  for (std::size_t begin = 0; begin < bytes.size() || (begin == 0 && line == 0);) {
    ++line;
    const std::size_t newline = bytes.find('\n', begin);
    const bool has_end = newline != std::string_view::npos;
    std::size_t end = has_end ? newline : bytes.size();
    const std::size_t next = has_end ? newline + 1 : bytes.size();
    while (end > begin && bytes[end - 1] == '\r') --end;
    const std::string_view text = bytes.substr(begin, end - begin);
    if (text.starts_with("\\\\")) {
      // Any head ends the topic before it.
      if (!outline.topics.empty() && outline.topics.back().topic_end == 0) {
        // A topic_end of 0 marks a topic still open; a later head always begins past byte 0.
        outline.topics.back().topic_end = begin;
      }
      const std::string_view name = text.substr(2);
      // An INDEX head becomes no topic, yet it still closes the topic before it.
      if (name.find("INDEX") == std::string_view::npos) {
        TopicHead head;
        head.line = line;
        head.line_begin = begin;
        head.name_begin = begin + 2;
        head.name_end = end;
        // The index keeps 10 characters; a head on the last line without
        // its line end loses one more, as the scan reads it.
        std::string_view keyword = name.substr(0, HelpTopicTable::kKeywordLength + 1);
        // On a last line without a line end, \\ABCDEFGHIJKL keeps ABCDEFGHIJ, but \\ABC keeps only
        // AB.
        if (has_end) {
          keyword = keyword.substr(0, HelpTopicTable::kKeywordLength);
        } else if (!keyword.empty()) {
          keyword.remove_suffix(1);
        }
        head.keyword = std::string(keyword);
        outline.topics.push_back(std::move(head));
      }
    }
    // References pair their carets within a line.
    std::size_t open = std::string_view::npos;
    // A caret left unpaired at the line's end is dropped. Each span leaves out both carets, and
    // head lines are scanned too.
    for (std::size_t i = begin; i < end; ++i) {
      if (bytes[i] != '^') continue;
      if (open == std::string_view::npos) {
        open = i;
      } else {
        outline.references.push_back(TopicReference{line, open + 1, i});
        open = std::string_view::npos;
      }
    }
    if (!has_end) break;
    begin = next;
  }
  // The last topic runs to the end of the bytes kept before any Ctrl-Z.
  if (!outline.topics.empty() && outline.topics.back().topic_end == 0) {
    outline.topics.back().topic_end = bytes.size();
  }
  return outline;
}

}  // namespace zenk::par
