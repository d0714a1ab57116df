#pragma once
// The outline of a help file for an editor: where each topic's head stands
// and where each reference between carets, matched to topics as the index
// matches them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zenk::par {

struct TopicHead {
  unsigned line = 0;           // from 1
  std::size_t line_begin = 0;  // bytes of the head line, its line end left out
  std::size_t name_begin = 0;  // the text behind the two backslashes
  std::size_t name_end = 0;
  std::size_t topic_end = 0;  // where the topic's text ends: the next head or the end
  std::string keyword;        // as the index records it (at most 10 characters)
};

struct TopicReference {
  unsigned line = 0;      // from 1
  std::size_t begin = 0;  // the text between the carets
  std::size_t end = 0;
};

struct HelpOutline {
  std::vector<TopicHead> topics;  // in the order of the file
  std::vector<TopicReference> references;
};

// The topics and the references of a help file's bytes, up to a Ctrl-Z.
HelpOutline outline_help_file(std::string_view bytes);

// True when a reference's text names the keyword: its first 10 characters
// equal the keyword with a..z taken as A..Z.
bool reference_names(std::string_view reference, std::string_view keyword);

// The topic a reference leads to, as the index finds it: the first of the
// file with that keyword; nullptr for none.
const TopicHead* topic_of_reference(const HelpOutline& outline, std::string_view reference);

}  // namespace zenk::par
