#pragma once
// Small text operations shared by the INI compiler and the help indexer.

#include <cstddef>

namespace zenk {

// a..z become A..Z; every other byte, code page 437 letters included, stays.
constexpr unsigned char upcase_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c;
}
constexpr char upcase_char(char c) {
  return static_cast<char>(upcase_char(static_cast<unsigned char>(c)));
}

// Upper-cases a NUL-terminated text in place.
void upcase_text(char* text);

// Blank, comma and CR separate words of a value; a tab does not.
constexpr bool is_separator(char c) { return c == ' ' || c == ',' || c == '\r'; }

// Number of leading separator bytes of a NUL-terminated text.
std::size_t skip_separators(const char* text);

}  // namespace zenk
