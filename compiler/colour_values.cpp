// SATTRIB: one screen colour of the attributes table, counted from the base
// that CSELECT set.

#include "compiler/handlers.h"
#include "compiler/value_scan.h"

namespace zenk {

namespace {

// Optional blanks, then hexadecimal digits; only the low byte of the number
// is a colour, so only the low byte is kept. The cursor ends behind the
// digits; `cut` tells whether a digit above the low byte was dropped.
bool scan_colour(const char*& cursor, std::uint8_t& colour, bool& cut) {
  cursor = skip_blanks(cursor);
  if (hex_digit_value(*cursor) < 0) return false;
  unsigned low = 0;
  cut = false;
  for (; hex_digit_value(*cursor) >= 0; ++cursor) {
    cut = cut || (low >> 4) != 0;
    low = ((low << 4) | static_cast<unsigned>(hex_digit_value(*cursor))) & 0xFF;
  }
  colour = static_cast<std::uint8_t>(low);
  return true;
}

// What a collecting sink hears of a colour taken: digits above the low byte
// that were dropped, and words behind the colour that are never read.
void check_colour(const CompileLine& line, const char* digits, const char* end, bool cut,
                  std::uint8_t colour) {
  const char hex[] = "0123456789ABCDEF";
  const char stored[] = {hex[colour >> 4], hex[colour & 15], '\0'};
  if (cut) {
    Finding finding(FindingKind::ValueCut);
    finding.args.set(Arg::Stored, stored);
    report_finding(line, std::move(finding), digits, end);
  }
  report_rest_unread(line, line.value, end);
}

}  // namespace

void set_colour(const CompileLine& line, char* value) {
  const char* cursor = value;
  std::optional<std::int64_t> index = scan_decimal(cursor);
  if (!index) {  // no index at all: the line is passed over
    report_no_effect(line);
    return;
  }
  const char* index_end = cursor;
  std::uint8_t colour = 0;
  bool cut = false;
  const char* digits = skip_blanks(cursor);
  if (!scan_colour(cursor, colour, cut)) {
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
  if (!collecting(line)) return;
  if (digits == index_end)
    report_number_runs_on(line, value, static_cast<int>(*index), digits, cursor);
  check_colour(line, digits, cursor, cut, colour);
  report_stored(line, static_cast<int>(word));
}

}  // namespace zenk
