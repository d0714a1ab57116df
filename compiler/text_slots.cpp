/*
 * Compiles the text keywords into fixed slots of the block. compile_text_line first reports a line
 * cut at a semicolon, then picks a handler by keyword: WRITE, RCMD and BTEXT have their own, and
 * L2CTEXT is stored in place. Every store goes through put_text with a TextSlotRule, which sets
 * the leading bytes, the room for text, upper-casing and the trailing bytes. check_cut then
 * reports, only while collecting, a text longer than that room. put_text_line chooses the beacon
 * rule or the L2CTEXT rule from the slot number alone.
 */
#include "compiler/text_slots.h"

#include "compiler/handlers.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Writes the rule's bytes in front, at most its number of characters of the
// text (upper-cased where the rule says so), then its bytes behind.
void put_text(BlockView block, std::size_t offset, const TextSlotRule& rule, const char* text) {
  for (char c : rule.prefix) block.set_byte(offset++, static_cast<std::uint8_t>(c));
  // Copying stops at the room or at the NUL, whichever comes first: 100 characters under the
  // beacon rule leave 75 in the slot and drop the rest.
  for (std::size_t i = 0; i < rule.max_text && text[i] != '\0'; ++i) {
    const char c = rule.upper_case ? upcase_char(text[i]) : text[i];
    block.set_byte(offset++, static_cast<std::uint8_t>(c));
  }
  // The trailing bytes follow the last copied character directly; bytes behind them are not
  // touched, so a shorter text leaves the end of an older one standing.
  for (char c : rule.terminator) block.set_byte(offset++, static_cast<std::uint8_t>(c));
}

std::size_t length_up_to(const char* text, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

// A text longer than its room: the field keeps the front.
void check_cut(const CompileLine& line, const char* text, std::size_t room) {
  if (!collecting(line)) return;
  // The count stops at 512, which is enough to tell whether the text exceeds any room without
  // walking a very long line.
  const std::size_t length = length_up_to(text, 512);
  if (length <= room) return;
  Finding finding(FindingKind::TextCut);
  finding.args.set(Arg::Room, static_cast<std::int64_t>(room));
  // The finding quotes exactly the room's worth of front characters, the part that was stored.
  finding.args.set(Arg::Stored, std::string_view(text, room));
  report_finding(line, std::move(finding), text);
}

// Slot digit, then a text of at least two characters.
void set_write_slot(const CompileLine& line, const char* value) {
  if (!is_digit(*value)) {
    report_bad_line(line, Reason::Falsch);
    return;
  }
  // Only one digit picks the slot, so slots run from 0 to 9.
  const std::size_t slot = static_cast<std::size_t>(*value - '0');
  const char* text = value + 1;
  // Separators after the digit are skipped, so "0,,  text" stores "text".
  text += skip_separators(text);
  // length_up_to counts no further than min_text; a shorter text is refused before a single byte
  // is written.
  if (length_up_to(text, kWriteText.min_text) < kWriteText.min_text) {
    report_bad_line(line, Reason::Falsch);
    return;
  }
  // Slots lie WRITE_SLOT_SIZE apart; the tests find slot 3 at 198 and slot 1 at 118.
  put_text(line.ctx.block, off::WRITE + off::WRITE_SLOT_SIZE * slot, kWriteText, text);
  // A slot is one digit: "10 HALLO" is slot 1 with the text "0 HALLO".
  if (collecting(line) && is_digit(value[1])) {
    const char* end = text;
    while (*end != '\0') ++end;
    while (end > text && end[-1] == ' ') --end;
    report_number_runs_on(line, value, static_cast<int>(slot), text, end);
  }
  // The text is checked against its room only after it has been stored.
  check_cut(line, text, kWriteText.max_text);
  report_stored(line, static_cast<int>(slot));
}

// A beacon number 0 to 4 in front, or beacon 0; any other number drops the
// line, however large.
void set_beacon(const CompileLine& line, const char* value) {
  // With no leading digit the number stays 0 and text stays at value, so "Hello" goes to beacon 0.
  std::int32_t number = 0;
  const char* text = value;
  // read_number moves text past the number and its separator; the test with "4,Bye" stores "Bye".
  if (is_digit(*value)) number = read_number(text);
  // A number from kBeaconSlots upward writes nothing; while collecting, the finding names the
  // highest allowed number and covers the digits as written.
  if (number < 0 || number >= static_cast<std::int32_t>(kBeaconSlots)) {
    if (collecting(line)) {
      Finding finding(FindingKind::ListEntryDropped);
      finding.port = number;
      finding.args.set(Arg::Most, static_cast<std::int64_t>(kBeaconSlots) - 1);
      report_finding(line, std::move(finding), value, text);
    }
    return;
  }
  // Beacons follow kFirstBeaconSlot in text_lines; the tests find beacon 0 in slot 2, at 1085.
  put_text_line(kFirstBeaconSlot + static_cast<std::size_t>(number), text, line.ctx.block);
  // A number with no text after it, such as "3", reaches this point after put_text_line has
  // already left the slot unchanged.
  if (*text == '\0') {
    report_no_effect(line);
    return;
  }
  check_cut(line, text, kBeaconText.max_text);
  report_stored(line, number);
}

void set_rcmd(const CompileLine& line, const char* value) {
  // RCMD has no minimum length: an empty value still writes the rule's leading and trailing bytes.
  put_text(line.ctx.block, off::RCMD, kRcmdText, value);
  check_cut(line, value, kRcmdText.max_text);
  report_stored(line);
}

}  // namespace

void put_text_line(std::size_t slot, const char* text, BlockView block) {
  // An empty text keeps the slot's earlier content, its terminator included.
  if (*text == '\0') return;
  put_text(block, off::TEXT_LINES + off::TEXT_LINE_SIZE * slot,
           slot >= kFirstBeaconSlot ? kBeaconText : kL2cText, text);
}

void report_semicolon_cut(const CompileLine& line) {
  // This reports only while collecting and only when the line was cut at a semicolon.
  if (!collecting(line) || !line.ctx.place.cut_at_semicolon) return;
  Finding finding(FindingKind::SemicolonInText);
  const char* end = line.text;
  while (*end != '\0') ++end;
  // The finding points at the line's NUL, one byte wide, which is where the cut text ended.
  report_finding(line, std::move(finding), end, end + 1);
}

void compile_text_line(const CompileLine& line, char* value) {
  // This runs before the dispatch, so its finding comes ahead of any finding from a handler.
  report_semicolon_cut(line);
  switch (line.type) {
    case kw::WRITE: set_write_slot(line, value); break;
    case kw::RCMD: set_rcmd(line, value); break;
    case kw::BTEXT: set_beacon(line, value); break;
    case kw::L2CTEXT:
      put_text_line(kL2cTextSlot, value, line.ctx.block);
      if (*value == '\0') {
        report_no_effect(line);
        break;
      }
      check_cut(line, value, kL2cText.max_text);
      report_stored(line);
      break;
    // Other types leave the block and the console alone.
    default: break;
  }
}

}  // namespace zenk
