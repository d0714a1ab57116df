#pragma once
// How the INI reader takes a line of SCC.INI apart. The compiler reads by
// these rules and zenk-par writes lines that survive them.

#include <cstddef>

namespace zenk::ini {

// The reader's line buffer takes this many characters, the line end
// included. A longer line is read in pieces, each compiled as a line of its
// own.
inline constexpr std::size_t kLineChars = 140;

inline constexpr char kLineEnd = '\n';
inline constexpr char kComment = ';';  // the rest of the line is a comment
inline constexpr char kTab = '\t';     // read as a blank
inline constexpr char kBlank = ' ';
inline constexpr char kDroppedCr = '\r';    // dropped on reading
inline constexpr char kEndOfText = '\x1A';  // Ctrl-Z: nothing behind it is read

// A byte that reaches a value as it is: not NUL, not a line end, not a CR,
// not Ctrl-Z, not a tab and not the comment mark.
constexpr bool is_ini_char(unsigned char c) {
  return c != 0 && c != kLineEnd && c != kDroppedCr &&
         c != static_cast<unsigned char>(kEndOfText) && c != kTab && c != kComment;
}

}  // namespace zenk::ini
