#pragma once
// One line of the INI file: its keyword, the progress line, and the handler
// of the keyword's kind.

#include <cstdint>

#include "compiler/compile_context.h"

namespace zenk {

// Finds the keyword type of the word at the cursor: the first keyword in
// table order that the word abbreviates or equals (compared in upper case),
// 0 when there is none. The word ends at a blank or the end of the text. On
// a match the cursor moves past the word and the separators after it; else
// it stays.
std::uint16_t find_keyword(const char*& cursor);
inline std::uint16_t find_keyword(char*& cursor) {
  const char* c = cursor;
  std::uint16_t type = find_keyword(c);
  cursor += c - cursor;
  return type;
}

// True for a keyword that is read and dropped: no handler stores it.
bool is_ignored_keyword(std::uint16_t type);

// Compiles one line: comments already cut off, tabs already blanks,
// NUL-terminated. The handlers may change the line in place.
void compile_line(CompileContext& ctx, char* line);

}  // namespace zenk
