// Switches (one byte, off/on or a digit) and the single characters of CTEXT
// and QTEXT.

#include <cstring>
#include <string>

#include "block/keyword_table.h"
#include "compiler/handlers.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

// The value of a switch word, already upper case: 0, A... and N... and any
// word whose second letter is F mean off; a leading digit is the value;
// anything else means on.
std::uint8_t switch_value(const char* word) {
  if (word[0] == '0' || word[0] == 'A' || word[0] == 'N' || word[1] == 'F') return 0;
  if (word[0] >= '1' && word[0] <= '9') return static_cast<std::uint8_t>(word[0] - '0');
  return 1;
}

std::size_t character_offset(std::uint16_t type) {
  return type == kw::QTEXT ? off::QTEXT : off::CTEXT;
}

bool equals_ignoring_case(const char* text, const char* upper_word) {
  for (; *upper_word != '\0'; ++text, ++upper_word) {
    if (upcase_char(*text) != *upper_word) return false;
  }
  return *text == '\0';
}

// A digit is the whole value and a word's first letters decide: what stands
// behind the digit, or behind the first word, is never read.
void check_switch_rest(const CompileLine& line, const char* value) {
  const char* end = value + 1;
  if (*value < '0' || *value > '9') {
    while (*end != '\0' && *end != ' ') ++end;
  }
  report_rest_unread(line, value, end);
}

// Words that say on or off in English or German, upper case, whose first
// letters the switch reads the other way: FALSE, DISABLED and FALSCH are on,
// AN and AKTIV off.
struct SwitchWordMeaning {
  const char* word;
  std::uint8_t meant;
};
constexpr SwitchWordMeaning kSwitchWords[] = {
    {"FALSE", 0},       {"DISABLED", 0},     {"DISABLE", 0}, {"NIE", 0},  {"DEAKTIV", 0},
    {"DEAKTIVIERT", 0}, {"INAKTIV", 0},      {"FALSCH", 0},  {"AN", 1},   {"AKTIV", 1},
    {"AKTIVIERT", 1},   {"ANGESCHALTET", 1}, {"ENABLED", 1}, {"TRUE", 1}, {"YES", 1},
    {"JA", 1},          {"EIN", 1},          {"ON", 1},      {"WAHR", 1}, {"NO", 0},
    {"NEIN", 0},        {"OFF", 0},          {"AUS", 0},     {"NONE", 0},
};

// A word whose meaning the switch reads the other way.
void check_switch_word(const CompileLine& line, const char* value) {
  if (*value >= '0' && *value <= '9') return;
  const char* end = value;
  while (*end != '\0' && *end != ' ') ++end;
  std::string word(value, end);
  for (char& c : word) c = upcase_char(c);
  for (const SwitchWordMeaning& known : kSwitchWords) {
    if (word != known.word) continue;
    const std::uint8_t read = switch_value(word.c_str());
    if ((read != 0) == (known.meant != 0)) return;
    Finding finding(FindingKind::SwitchWord);
    finding.args.set(Arg::Written, std::string(value, end));
    finding.args.set(Arg::Stored, std::int64_t{read});
    report_finding(line, std::move(finding), value, end);
    return;
  }
}

}  // namespace

void set_switch(const CompileLine& line, char* value) {
  if (*value == '\0') {
    report_no_effect(line);
    return;
  }
  if (collecting(line)) {  // in the operator's letters
    check_switch_word(line, value);
    check_switch_rest(line, value);
  }
  upcase_text(value);
  std::size_t offset = kSwitchOffsets[line.type - kw::FIRST_SWITCH];
  line.ctx.block.set_byte(offset, switch_value(value));
  report_stored(line);
}

void set_character(const CompileLine& line, char* value) {
  std::size_t offset = character_offset(line.type);
  if (value[0] != '\0' && value[1] == '\0') {
    line.ctx.block.set_byte(offset, static_cast<std::uint8_t>(upcase_char(value[0])));
    report_stored(line);
  } else if (equals_ignoring_case(value, "OFF") || equals_ignoring_case(value, "AUS")) {
    line.ctx.block.set_byte(offset, 0);
    report_stored(line);
  } else {
    report_bad_line(line, Reason::Falsch);
  }
}

}  // namespace zenk
