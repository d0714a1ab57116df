#pragma once
// One row for each kind of finding: its stable code and name, its default
// severity, its message in English and German, the rule and the corrected
// line it offers as help, its explanation, and an example file that gives
// it. zenk's compile takes the severity from here; zenk-par lint, explain,
// the manual page zenk-par(1) and the page take the rest.
//
// Templates refer to the row's arguments by number, from 1:
//   {n}          the argument's text
//   {n:one|more} "one" when the argument is 1, else "more"
//   {n?}         nothing; inside [...] it only asks that the argument is set
//   {n!}         nothing; inside [...] it asks that the argument is empty
//   [...]        shown only when every argument named inside is not empty
// Bytes of code page 437.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compiler/findings.h"

namespace zenk {

struct ArgList {
  std::array<Arg, 8> names{};
  std::uint8_t count = 0;
};

template <typename... Names>
constexpr ArgList args(Names... names) {
  static_assert(sizeof...(Names) <= 8);
  return ArgList{{names...}, static_cast<std::uint8_t>(sizeof...(Names))};
}

// The file an example is: the name lint is given, and its bytes as pieces,
// each repeated; in a numbered piece each '@' becomes the letter of the
// repetition (A to Z, then again), so repeated lines can name different
// keys or stations.
struct ExamplePiece {
  std::string_view text;
  std::uint32_t times = 1;
  bool numbered = false;
};
struct Example {
  std::string_view file;  // "SCC.INI", "SCC.PWD", "TERMHELP.SCC" or "SCC.PAR"
  std::array<ExamplePiece, 4> pieces{};
  std::string_view ports{};  // the bus lint probes (ZENK_PORTS); "" for the empty bus
};

// The members a row may leave out have their defaults here, so that a row
// written with designated initializers names only what it has.
struct Words {
  std::string_view en;
  std::string_view de = {};
  constexpr std::string_view pick(bool german) const { return german && !de.empty() ? de : en; }
};

struct FindingRow {
  FindingKind kind;
  std::string_view code;  // e.g. "ZK103"; the note of a pair shares the code of its pair
  std::string_view name;  // e.g. "too-high"
  Severity severity;
  // A severity the finding takes instead where its row's explanation says
  // so (a change that only completed a value the file left unset is a
  // note); the default when none.
  std::optional<Severity> other_severity = std::nullopt;
  ArgList arguments;
  Words message;
  Words help = {};  // the rule and, where it follows, the corrected line
  Words explanation;
  Example example;
  Words fix;  // how to mend a line of this kind, for the code as a whole
};

// Every row, in the order of FindingKind.
std::span<const FindingRow> finding_rows();
const FindingRow& row_of(FindingKind kind);
// The first row of a code or of a name ("ZK110", "zk110", "set-again").
const FindingRow* find_row(std::string_view code_or_name);
// The rows that open a code, in the order of the codes: one for each code.
std::span<const FindingRow* const> code_rows();
// The bytes of an example file.
std::string example_bytes(const Example& example);

}  // namespace zenk
