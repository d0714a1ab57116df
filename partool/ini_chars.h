#pragma once
// Which bytes an INI line carries into a value unchanged.

namespace zenk::par {

// A byte that survives the INI reader as it is: not NUL, not a line end, not
// a CR (dropped on reading), not Ctrl-Z (ends the file), not a tab (turned
// into a blank) and not ";" (starts a comment).
constexpr bool is_ini_char(unsigned char c) {
  return c != 0 && c != '\n' && c != '\r' && c != 0x1A && c != '\t' && c != ';';
}

constexpr bool is_lower_ascii(unsigned char c) { return c >= 'a' && c <= 'z'; }

// The reader's line buffer takes 140 characters, the line end included.
inline constexpr unsigned kMaxIniLine = 139;

// A line of 140 characters is still taken whole into the buffer; its line
// end is then read as an empty line of its own, which sets nothing. Such a
// line is written only for a text that no shorter line carries.
inline constexpr unsigned kLongestIniLine = 140;

// The ST lines: "ST " in front of the value, or "S " (the abbreviation that
// selects ST) when the value would not fit behind "ST ".
inline constexpr unsigned kLongestStValue = kLongestIniLine - 2;

}  // namespace zenk::par
