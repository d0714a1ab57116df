#pragma once
// What each finding says, in English or German (code page 437), from the
// templates of its row in compiler/finding_table.h.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compiler/findings.h"

namespace zenk::par {

// The keyword's name, or "" for no keyword.
std::string name_of(std::uint16_t type);

// A template with the row's arguments in its places, values[0] for {1}.
std::string render_template(std::string_view text, std::span<const std::string> values);

struct FindingText {
  std::string message;
  std::string help;  // the rule and, where it follows, the corrected line
};

// The finding's message and help line; per_port_count is the number of
// ports the compile set up (it decides the range of a per-port value), and
// line the text of the finding's line, from which the corrected line is
// made where one follows.
FindingText words_of(const Finding& f, bool german, std::uint16_t per_port_count,
                     std::string_view line);

// The finding's message alone; per_port_count is the number of ports the
// compile set up (it decides the range of a per-port value).
std::string message_of(const Finding& f, bool german, std::uint16_t per_port_count);

}  // namespace zenk::par
