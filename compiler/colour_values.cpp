// SATTRIB: one screen colour of the attributes table, counted from the base
// that CSELECT set.

#include "compiler/handlers.h"
#include "compiler/value_scan.h"

namespace zenk {

namespace {

// Optional blanks, then hexadecimal digits; only the low byte of the number
// is a colour, so only the low byte is kept.
bool scan_colour(const char* cursor, std::uint8_t& colour) {
  cursor = skip_blanks(cursor);
  if (hex_digit_value(*cursor) < 0) return false;
  unsigned low = 0;
  for (; hex_digit_value(*cursor) >= 0; ++cursor) {
    low = ((low << 4) | static_cast<unsigned>(hex_digit_value(*cursor))) & 0xFF;
  }
  colour = static_cast<std::uint8_t>(low);
  return true;
}

}  // namespace

void set_colour(const CompileLine& line, char* value) {
  const char* cursor = value;
  std::optional<std::int64_t> index = scan_decimal(cursor);
  if (!index) return;  // no index at all: the line is passed over
  std::uint8_t colour = 0;
  if (!scan_colour(cursor, colour)) {
    report_bad_line(line, Reason::Falsch);
    return;
  }
  std::int64_t word = line.ctx.state.attribute_base + *index;
  if (word >= static_cast<std::int64_t>(kAttributeCount)) {
    report_bad_line(line, Reason::ZuHoch);
    return;
  }
  if (word < 0) {
    report_bad_line(line, Reason::ZuNiedrig);
    return;
  }
  line.ctx.block.set_word(off::ATTRIBUTES + 2 * static_cast<std::size_t>(word),
                          static_cast<std::uint16_t>(colour << 8));
}

}  // namespace zenk
