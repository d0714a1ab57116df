#include <algorithm>
#include <charconv>
#include <string_view>

#include "compiler/compile_context.h"

namespace {

// Lines are at most 140 characters; a caller may hand a longer text.
constexpr std::size_t kMaxLineText = 256;

}  // namespace

namespace zenk {

const char* reason_word(Reason reason) {
  switch (reason) {
    case Reason::ZuHoch: return "zu hoch";
    case Reason::ZuNiedrig: return "zu niedrig";
    case Reason::Falsch: break;
  }
  return "falsch";
}

// "Zeile %u %s: %s\n", or "Line %u %s: %s\n" once ENGLISH is on. Into a
// file or a pipe it is put together by hand: an INI file of many faults
// prints one for every line, and the general formatter cost more than the
// rest of the line's work. The texts are plain ASCII, so the console's code
// page does not matter.
void report_finding(const CompileLine& line, Finding finding, const char* from, const char* to) {
  FindingSink* sink = line.ctx.findings;
  if (sink == nullptr) return;
  const std::string_view text = line.text;
  if (from == nullptr) from = line.value != nullptr ? line.value : line.text;
  if (to == nullptr) {
    to = line.text + text.size();
    while (to > from && to[-1] == ' ') --to;
  }
  const auto first = static_cast<unsigned>(from - line.text);
  const auto last = static_cast<unsigned>(to > from ? to - line.text - 1 : first);
  finding.line = line.ctx.place.line;
  finding.first_column = line.ctx.place.column + first;
  finding.last_column = line.ctx.place.column + last;
  if (finding.type == 0) finding.type = line.type;
  if (finding.before.empty() && finding.kind != FindingKind::UnknownKeyword) {
    finding.before.assign(from, to);
  }
  sink->report(std::move(finding));
}

void report_stored(const CompileLine& line, int index) {
  if (line.ctx.findings == nullptr) return;
  const char* at = line.value != nullptr ? line.value : line.text;
  line.ctx.findings->stored(line.type, index, line.ctx.place.line,
                            line.ctx.place.column + static_cast<unsigned>(at - line.text));
}

void report_bad_line(const CompileLine& line, Reason reason) {
  if (line.ctx.findings != nullptr) {
    Finding finding;
    finding.severity = Severity::Error;
    if (line.type == 0) {
      finding.kind = FindingKind::UnknownKeyword;
      const char* from = line.value != nullptr ? line.value : line.text;
      const char* to = from;
      while (*to != '\0' && *to != ' ') ++to;
      finding.word.assign(from, to);
      report_finding(line, std::move(finding), from, to);
    } else {
      finding.kind = reason == Reason::ZuHoch      ? FindingKind::TooHigh
                     : reason == Reason::ZuNiedrig ? FindingKind::TooLow
                                                   : FindingKind::BadValue;
      report_finding(line, std::move(finding));
    }
  }
  const bool english = line.ctx.block.byte(off::ENGLISH) != 0;
  const std::string_view head = english ? "Line " : "Zeile ";
  const std::string_view word = reason_word(reason);
  const std::string_view text = line.text;
  // On a terminal the line goes through the formatter, which shows its
  // control characters; a line longer than a line ever is, likewise.
  if (line.ctx.console.terminal() || text.size() > kMaxLineText) {
    const unsigned number = static_cast<unsigned>(line.ctx.state.line_number);
    if (english) {
      line.ctx.console.print("Line %u %s: %s\n", number, word.data(), line.text);
    } else {
      line.ctx.console.print("Zeile %u %s: %s\n", number, word.data(), line.text);
    }
    return;
  }
  char out[64 + kMaxLineText];
  char* p = std::copy(head.begin(), head.end(), out);
  p = std::to_chars(p, out + 16, static_cast<unsigned>(line.ctx.state.line_number)).ptr;
  *p++ = ' ';
  p = std::copy(word.begin(), word.end(), p);
  *p++ = ':';
  *p++ = ' ';
  p = std::copy(text.begin(), text.end(), p);
  *p++ = '\n';
  line.ctx.console.write(std::string_view(out, static_cast<std::size_t>(p - out)));
}

}  // namespace zenk
