// man/zenk-par.1 holds this section as zenk-manual --lint-codes writes it;
// a test compares.

#include "partool/code_manual.h"

#include <vector>

#include "compiler/finding_table.h"

namespace zenk::par {

namespace {

// The generated section begins with exactly these bytes, and with_lint_codes searches the page for
// the same bytes, so a regenerated page is found and replaced again on the next run.
constexpr std::string_view kHeading = ".SH \"LINT CODES\"\n";

// Note leaves the switch and reaches the final return, so any value not named above also prints as
// "note".
const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: break;
  }
  return "note";
}

// Text of code page 437 in roff: dashes, quotes and the German letters as
// escapes.
std::string roff_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (static_cast<unsigned char>(c)) {
      // A backslash starts a roff escape, so a literal one must be written as \e or it would
      // swallow the next character.
      case '\\': out += "\\e"; break;
      case '-': out += "\\-"; break;
      case '\'': out += "\\(aq"; break;
      // Each of these four high bytes becomes a roff named-character escape; every other byte,
      // high or not, is copied unchanged.
      case 0x84: out += "\\(:a"; break;
      case 0x94: out += "\\(:o"; break;
      case 0x81: out += "\\(:u"; break;
      case 0xE1: out += "\\(ss"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string lint_codes_section() {
  std::string out(kHeading);
  out +=
      "Every finding of\n.B lint\ncarries one of these codes; they do not change from release "
      "to release.\nThe severity named first is the one the finding has; the others are "
      "those it takes where the explanation says so.\n";
  // For each code, the whole table is scanned, so severities from every row that shares the code
  // are gathered, not only those of its first row.
  for (const FindingRow* first : code_rows()) {
    // The severities of every row of the code, each once, the first row's first.
    std::vector<Severity> severities;
    // Keeps each severity once, in the order first seen, so the first row's own severity always
    // leads.
    const auto add = [&](Severity s) {
      for (Severity known : severities) {
        if (known == s) return;
      }
      severities.push_back(s);
    };
    for (const FindingRow& row : finding_rows()) {
      if (row.code != first->code) continue;
      add(row.severity);
      if (row.other_severity) add(*row.other_severity);
    }
    // For code ZK101, name unknown-keyword and only Error, this writes .TP, then .BR ZK101 "
    // (unknown\-keyword, error)"; the quotes keep the space and parenthesis in one roman argument
    // after the bold code.
    out += ".TP\n.BR " + std::string(first->code) + " \" (" + roff_text(first->name);
    for (Severity s : severities) out += std::string(", ") + severity_name(s);
    out += ")\"\n" + roff_text(first->explanation.en) + "\n";
  }
  return out;
}

std::string with_lint_codes(std::string_view page) {
  const std::size_t begin = page.find(kHeading);
  // A page without the heading comes back unchanged rather than gaining a section.
  if (begin == std::string_view::npos) return std::string(page);
  std::size_t end = page.find("\n.SH ", begin + 1);
  // Taking end + 1 keeps the next section's ".SH" line; with no later section the old one runs to
  // the end of the page. For "A\n.SH \"LINT CODES\"\nold\n.SH X\n" the result is "A\n", the new
  // section, then ".SH X\n".
  end = end == std::string_view::npos ? page.size() : end + 1;
  return std::string(page.substr(0, begin)) + lint_codes_section() + std::string(page.substr(end));
}

}  // namespace zenk::par
