/*
 * Scans decimal and hexadecimal numbers digit by digit through grow, which pins a running value at
 * kScanLimit, so an overlong digit string ends at the limit instead of overflowing.
 */
#include "compiler/value_scan.h"

namespace zenk {

namespace {

std::int64_t grow(std::int64_t value, int base, int digit) {
  // Testing the limit before multiplying keeps value * base within int64, whatever the length of
  // the digit string.
  if (value >= kScanLimit) return kScanLimit;
  value = value * base + digit;
  return value > kScanLimit ? kScanLimit : value;
}

}  // namespace

std::optional<std::int64_t> scan_decimal(const char*& cursor) {
  const char* p = skip_blanks(cursor);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!is_decimal_digit(*p)) return std::nullopt;
  std::int64_t value = 0;
  for (; is_decimal_digit(*p); ++p) value = grow(value, 10, *p - '0');
  cursor = p;
  // The sign is applied after saturation, so a result never goes below -kScanLimit.
  return negative ? -value : value;
}

std::optional<std::int64_t> scan_hex(const char*& cursor) {
  const char* p = skip_blanks(cursor);
  if (hex_digit_value(*p) < 0) return std::nullopt;
  std::int64_t value = 0;
  for (; hex_digit_value(*p) >= 0; ++p) value = grow(value, 16, hex_digit_value(*p));
  cursor = p;
  return value;
}

}  // namespace zenk
