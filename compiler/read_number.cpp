/*
 * Reads the next decimal number in a text, skipping non-digits before it and separators after it,
 * and caps the result at kNumberTooLarge.
 */
#include "compiler/handlers.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::int32_t read_number(const char*& cursor) {
  if (*cursor == '\0') return -1;
  while (*cursor != '\0' && !is_digit(*cursor)) ++cursor;
  // Without any digit, -1 is returned and the cursor is left at the NUL.
  if (*cursor == '\0') return -1;
  std::int64_t value = 0;
  for (; is_digit(*cursor); ++cursor) {
    // Digits stop adding once the cap is reached, so a long run cannot overflow, yet all of them
    // are still consumed.
    if (value < kNumberTooLarge) value = value * 10 + (*cursor - '0');
  }
  cursor += skip_separators(cursor);
  return value > kNumberTooLarge ? kNumberTooLarge : static_cast<std::int32_t>(value);
}

}  // namespace zenk
