#include "compiler/compile_line.h"

#include <array>
#include <cstddef>

#include "block/keyword_table.h"
#include "compiler/handlers.h"
#include "compiler/progress_line.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

using Handler = void (*)(const CompileLine&, char*);

constexpr std::uint16_t kOwnHandlerTypes = 32;  // types 0 to 31
constexpr std::uint32_t kProgressEvery = 13;

void reject_line(const CompileLine& line, char*) { report_bad_line(line, Reason::Falsch); }

// Handlers of types 0 to 31 that have one of their own; the rest (the ignored
// keywords) go to the general branch like the switches, per-port values and
// numbers.
constexpr std::array<Handler, kOwnHandlerTypes> kOwnHandlers = [] {
  std::array<Handler, kOwnHandlerTypes> table{};
  table[0] = reject_line;
  table[kw::ST] = add_standard_text;
  for (std::uint16_t type : {kw::WRITE, kw::RCMD, kw::BTEXT, kw::L2CTEXT}) {
    table[type] = compile_text_line;
  }
  for (std::uint16_t type :
       {kw::CONNECT, kw::MYCALL, kw::LINKS, kw::MCALLS, kw::CNOT, kw::DCALL, kw::BADRESS}) {
    table[type] = compile_address_line;
  }
  table[kw::MONITOR] = set_port_mask;
  table[kw::CTEXT] = set_character;
  table[kw::QTEXT] = set_character;
  table[kw::SATTRIB] = set_colour;
  return table;
}();

// Numbers, per-port values and switches by the bound type ranges; every other
// type reaching here is an ignored keyword and is dropped.
void compile_general(const CompileLine& line, char* value) {
  switch (keyword_kind(line.type, line.ctx.targets.per_port_count)) {
    case KeywordKind::Number: set_number(line, value); break;
    case KeywordKind::PerPort: set_per_port(line, value); break;
    case KeywordKind::Switch: set_switch(line, value); break;
    case KeywordKind::None:
    case KeywordKind::Own: {
      Finding finding(FindingKind::IgnoredKeyword);
      report_finding(line, std::move(finding), line.text + skip_separators(line.text), value);
      break;
    }
  }
}

// Length of the word at the cursor: up to a blank or the end of the text.
std::size_t word_length(const char* cursor) {
  std::size_t n = 0;
  while (cursor[n] != '\0' && cursor[n] != ' ') ++n;
  return n;
}

bool abbreviates(const char* word, std::size_t length, std::string_view name) {
  if (length > name.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (upcase_char(word[i]) != name[i]) return false;
  }
  return true;
}

// The types whose names begin with each letter A to Z, in table order, so a
// lookup only tries the few names that can match.
constexpr std::size_t kMostPerLetter = 16;
struct LetterTypes {
  std::array<std::uint8_t, kMostPerLetter> types{};
  std::uint8_t count = 0;
};
constexpr std::array<LetterTypes, 26> kTypesByLetter = [] {
  std::array<LetterTypes, 26> table{};
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    LetterTypes& entry = table[static_cast<std::size_t>(keyword_name(type)[0] - 'A')];
    entry.types[entry.count++] = static_cast<std::uint8_t>(type);
  }
  return table;
}();

// A word shorter than the name it selects: when a shorter full name also
// begins with it, the operator most likely meant that one.
void check_abbreviation(const CompileLine& line, const char* word) {
  const std::size_t length = word_length(word);
  const std::string_view selected = keyword_name(line.type);
  if (length >= selected.size()) return;
  std::uint16_t nearest = line.type;
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    const std::string_view name = keyword_name(type);
    if (name.size() < keyword_name(nearest).size() && abbreviates(word, length, name)) {
      nearest = type;
    }
  }
  if (nearest == line.type) return;
  Finding finding(FindingKind::Abbreviation);
  finding.args.set(Arg::Written, std::string_view(word, length));
  finding.other_type = nearest;
  report_finding(line, std::move(finding), word, word + length);
}

}  // namespace

bool is_ignored_keyword(std::uint16_t type) {
  return type != 0 && type < kOwnHandlerTypes && kOwnHandlers[type] == nullptr &&
         type < kw::FIRST_SWITCH;
}

std::uint16_t find_keyword(const char*& cursor) {
  std::size_t length = word_length(cursor);
  if (length == 0) return 0;
  const char first = upcase_char(cursor[0]);
  if (first < 'A' || first > 'Z') return 0;  // every keyword begins with a letter
  const LetterTypes& candidates = kTypesByLetter[static_cast<std::size_t>(first - 'A')];
  for (std::uint8_t i = 0; i < candidates.count; ++i) {
    const std::uint16_t type = candidates.types[i];
    if (abbreviates(cursor, length, keyword_name(type))) {
      cursor += length;
      cursor += skip_separators(cursor);
      return type;
    }
  }
  return 0;
}

void compile_line(CompileContext& ctx, char* line) {
  char* cursor = line + skip_separators(line);
  if (*cursor == '\0') return;
  const char* word = cursor;
  std::uint16_t type = find_keyword(cursor);
  if (ctx.state.line_number % kProgressEvery == 0) {
    print_progress_line(ctx.console, ctx.state.line_number);
  }
  CompileLine compiled{ctx, line, type, cursor};
  if (ctx.findings != nullptr && type != 0) check_abbreviation(compiled, word);
  Handler handler = type < kOwnHandlerTypes ? kOwnHandlers[type] : nullptr;
  if (handler != nullptr) {
    handler(compiled, cursor);
  } else {
    compile_general(compiled, cursor);
  }
}

}  // namespace zenk
