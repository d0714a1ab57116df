/*
 * Turns a refused or doubtful line into a Finding. Each report helper picks the kind and the
 * stretch of the line it concerns. report_finding then fills in the place, the columns, the
 * counted line and the text, and hands the finding to the context's sink. All helpers but
 * report_finding and report_bad_line return at once unless collecting(line) holds.
 */
#include <string_view>

#include "compiler/compile_context.h"

namespace zenk {

namespace {

// What a line that changes nothing lacks, by its keyword.
FindingKind no_effect_kind(std::uint16_t type) {
  // Any keyword type not listed here falls to NoValue.
  switch (type) {
    case kw::ST: return FindingKind::NoKey;
    case kw::SATTRIB: return FindingKind::NoCell;
    case kw::LINKS: return FindingKind::NoRoute;
    case kw::CONNECT:
    case kw::MYCALL:
    case kw::MCALLS:
    case kw::CNOT:
    case kw::BADRESS: return FindingKind::NoAddress;
    case kw::BTEXT:
    case kw::L2CTEXT: return FindingKind::NoText;
    default: return FindingKind::NoValue;
  }
}

}  // namespace

void report_finding(const CompileLine& line, Finding&& finding, const char* from, const char* to) {
  CompileContext& ctx = line.ctx;
  const std::string_view text = line.text;
  if (from == nullptr) from = line.value != nullptr ? line.value : line.text;
  if (to == nullptr) {
    to = line.text + text.size();
    while (to > from && to[-1] == ' ') --to;
  }
  // Columns are offsets into the text plus the place's column. For "PACLEN 300" with its value at
  // offset 7, the default span is 7 to the trimmed end, so first is 7 and last is 9. An empty span
  // gives last equal to first.
  const auto first = static_cast<unsigned>(from - line.text);
  const auto last = static_cast<unsigned>(to > from ? to - line.text - 1 : first);
  finding.line = ctx.place.line;
  finding.first_column = ctx.place.column + first;
  finding.last_column = ctx.place.column + last;
  finding.counted_line = static_cast<unsigned>(ctx.state.line_number);
  finding.text = text;
  if (finding.type == 0) finding.type = line.type;
  // The value as written is lint's alone; the console voice has the text.
  if (collecting(line) && takes_arg(finding.kind, Arg::Written) &&
      !finding.args.has(Arg::Written)) {
    finding.args.set(Arg::Written, std::string_view(from, static_cast<std::size_t>(to - from)));
  }
  ctx.sink().report(std::move(finding));
}

// Nothing is reported when only blanks follow end. Stored holds the part that was read, from read
// to end, and the finding's span starts at the first non-blank after it and runs to the trimmed
// end.
void report_rest_unread(const CompileLine& line, const char* read, const char* end) {
  if (!collecting(line)) return;
  const char* rest = end;
  while (*rest == ' ') ++rest;
  if (*rest == '\0') return;
  Finding finding(FindingKind::ReadInPart);
  finding.args.set(Arg::Stored, std::string_view(read, static_cast<std::size_t>(end - read)));
  report_finding(line, std::move(finding), rest);
}

// With a non-blank value the finding covers the value. Otherwise it runs from the keyword, leading
// blanks skipped, to where the value begins, or to the trimmed end when there is no value.
void report_no_effect(const CompileLine& line) {
  if (!collecting(line)) return;
  Finding finding(no_effect_kind(line.type));
  if (line.value != nullptr && *line.value != '\0') {
    report_finding(line, std::move(finding));
    return;
  }
  const char* keyword = line.text;
  while (*keyword == ' ') ++keyword;
  report_finding(line, std::move(finding), keyword, line.value);
}

void report_number_runs_on(const CompileLine& line, const char* number, int index,
                           const char* value, const char* end) {
  if (!collecting(line)) return;
  Finding finding(FindingKind::NumberRunsOn);
  finding.port = index;
  finding.args.set(Arg::Written, std::string(number, end));
  finding.args.set(Arg::Stored, std::string(value, end));
  report_finding(line, std::move(finding), number, end);
}

void report_stored(const CompileLine& line, int index) {
  if (!collecting(line)) return;
  const char* at = line.value != nullptr ? line.value : line.text;
  line.ctx.findings->stored(line.type, index, line.ctx.place.line,
                            line.ctx.place.column + static_cast<unsigned>(at - line.text));
}

// For type 0 the finding covers only the first word, from the value or the text up to the next
// blank. Otherwise the reason picks TooHigh or TooLow, and any other reason gives BadValue.
void report_bad_line(const CompileLine& line, Reason reason) {
  if (line.type == 0) {
    Finding finding(FindingKind::UnknownKeyword);
    const char* from = line.value != nullptr ? line.value : line.text;
    const char* to = from;
    while (*to != '\0' && *to != ' ') ++to;
    report_finding(line, std::move(finding), from, to);
    return;
  }
  report_finding(line, Finding(reason == Reason::ZuHoch      ? FindingKind::TooHigh
                               : reason == Reason::ZuNiedrig ? FindingKind::TooLow
                                                             : FindingKind::BadValue));
}

}  // namespace zenk
