#pragma once
// Scanning the numbers of a value text. A number that is far too large to
// matter saturates instead of overflowing, so it can never come out as a
// small valid value.

#include <cstdint>
#include <optional>

namespace zenk {

inline constexpr std::int64_t kScanLimit = 1'000'000'000'000;

// Optional blanks, an optional sign, then decimal digits. On success the
// cursor stands behind the digits; without digits it does not move.
std::optional<std::int64_t> scan_decimal(const char*& cursor);

// Optional blanks, then hexadecimal digits of either case. On success the
// cursor stands behind the digits; without digits it does not move.
std::optional<std::int64_t> scan_hex(const char*& cursor);

// Value of a hexadecimal digit, -1 for any other character.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Steps over blanks.
inline const char* skip_blanks(const char* cursor) {
  while (*cursor == ' ') ++cursor;
  return cursor;
}

}  // namespace zenk
