#include <string_view>

#include "compiler/compile_context.h"

namespace zenk {

void report_finding(const CompileLine& line, Finding&& finding, const char* from, const char* to) {
  CompileContext& ctx = line.ctx;
  const std::string_view text = line.text;
  if (from == nullptr) from = line.value != nullptr ? line.value : line.text;
  if (to == nullptr) {
    to = line.text + text.size();
    while (to > from && to[-1] == ' ') --to;
  }
  const auto first = static_cast<unsigned>(from - line.text);
  const auto last = static_cast<unsigned>(to > from ? to - line.text - 1 : first);
  finding.line = ctx.place.line;
  finding.first_column = ctx.place.column + first;
  finding.last_column = ctx.place.column + last;
  finding.counted_line = static_cast<unsigned>(ctx.state.line_number);
  finding.text = text;
  if (finding.type == 0) finding.type = line.type;
  // The value as written is lint's alone; the console voice has the text.
  if (collecting(line) && finding.before.empty() && finding.kind != FindingKind::UnknownKeyword) {
    finding.before.assign(from, to);
  }
  ctx.sink().report(std::move(finding));
}

void report_rest_unread(const CompileLine& line, const char* read, const char* end) {
  if (!collecting(line)) return;
  const char* rest = end;
  while (*rest == ' ') ++rest;
  if (*rest == '\0') return;
  Finding finding;
  finding.kind = FindingKind::ReadInPart;
  finding.severity = Severity::Warning;
  finding.after.assign(read, end);
  report_finding(line, std::move(finding), rest);
}

void report_no_effect(const CompileLine& line) {
  if (!collecting(line)) return;
  Finding finding;
  finding.kind = FindingKind::NoEffect;
  finding.severity = Severity::Warning;
  if (line.value != nullptr && *line.value != '\0') {
    report_finding(line, std::move(finding));
    return;
  }
  const char* keyword = line.text;
  while (*keyword == ' ') ++keyword;
  report_finding(line, std::move(finding), keyword, line.value);
}

void report_stored(const CompileLine& line, int index) {
  if (!collecting(line)) return;
  const char* at = line.value != nullptr ? line.value : line.text;
  line.ctx.findings->stored(line.type, index, line.ctx.place.line,
                            line.ctx.place.column + static_cast<unsigned>(at - line.text));
}

void report_bad_line(const CompileLine& line, Reason reason) {
  Finding finding;
  finding.severity = Severity::Error;
  if (line.type == 0) {
    finding.kind = FindingKind::UnknownKeyword;
    const char* from = line.value != nullptr ? line.value : line.text;
    const char* to = from;
    while (*to != '\0' && *to != ' ') ++to;
    if (collecting(line)) finding.word.assign(from, to);
    report_finding(line, std::move(finding), from, to);
    return;
  }
  finding.kind = reason == Reason::ZuHoch      ? FindingKind::TooHigh
                 : reason == Reason::ZuNiedrig ? FindingKind::TooLow
                                               : FindingKind::BadValue;
  report_finding(line, std::move(finding));
}

}  // namespace zenk
