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

}  // namespace zenk::par
