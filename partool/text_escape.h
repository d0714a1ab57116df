#pragma once
// Bytes of the block shown as plain text: printable ASCII as it is, every
// other byte as \xNN, so the output never carries control bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zenk::par {

// The bytes with control and 8-bit bytes written as \xNN and a backslash
// doubled.
std::string escape_bytes(std::string_view bytes);

// The same in double quotes; a quote inside is written \".
std::string quote_text(std::string_view bytes);

// The NUL-terminated text at the start of bytes (all of them when there is
// no NUL).
std::string_view c_text(std::span<const std::uint8_t> bytes);

// Hex dump of bytes, "9C 9E 86".
std::string hex_bytes(std::span<const std::uint8_t> bytes);

// One byte as two upper-case hexadecimal digits.
std::string hex_byte(std::uint8_t value);

// The name of one element of a numbered field: "SATTRIB 3".
std::string numbered(const char* name, std::size_t n);

}  // namespace zenk::par
