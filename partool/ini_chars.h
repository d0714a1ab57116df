#pragma once
// Which bytes an INI line carries into a value unchanged.

#include "block/ini_rules.h"

namespace zenk::par {

// A byte that survives the INI reader as it is.
using ini::is_ini_char;

constexpr bool is_lower_ascii(unsigned char c) { return c >= 'a' && c <= 'z'; }

// The longest line that the reader takes whole with its line end.
inline constexpr unsigned kMaxIniLine = ini::kLineChars - 1;

// A line one character longer is still taken whole into the buffer; its
// line end is then read as an empty line of its own, which sets nothing.
// Such a line is written only for a text that no shorter line carries.
inline constexpr unsigned kLongestIniLine = ini::kLineChars;

// The ST lines: "ST " in front of the value, or "S " (the abbreviation that
// selects ST) when the value would not fit behind "ST ".
inline constexpr unsigned kLongestStValue = kLongestIniLine - 2;

}  // namespace zenk::par
