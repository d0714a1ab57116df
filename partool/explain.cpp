// zenk-par explain: what a finding's code means, with an example and the
// way to mend it; without a code, the list of codes.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/finding_table.h"
#include "partool/lint.h"
#include "platform/console.h"

namespace zenk::par {

namespace {

// Printed on standard output with a clean status when --help or -h is met before any failing
// argument.
constexpr const char* kExplainUsage =
    "Usage: zenk-par explain [--lang=en|de] [CODE]\n"
    "Tells what a finding's code means, with an example that gives it and how\n"
    "to mend it. CODE is a code (ZK103) or its name (too-high); without one,\n"
    "every code is listed with its name, its severity and a line about it.\n"
    "\n"
    "  --lang=en|de  the language; by default the locale's\n"
    "  --help        this text\n";

const char* severity_name(Severity severity, bool german) {
  switch (severity) {
    case Severity::Error: return german ? "Fehler" : "error";
    case Severity::Warning: return german ? "Warnung" : "warning";
    case Severity::Note: break;
  }
  return german ? "Hinweis" : "note";
}

// The example as a reader takes it in: a piece repeated many times is
// named once with its count.
std::string example_shown(const Example& example, bool german) {
  std::string shown;
  for (const ExamplePiece& piece : example.pieces) {
    // A piece with zero repetitions or no text contributes nothing to what is shown.
    if (piece.times == 0 || piece.text.empty()) continue;
    std::string text(piece.text);
    if (piece.numbered) std::replace(text.begin(), text.end(), '@', 'A');
    const std::string times = std::to_string(piece.times);
    // Examples: "PACLEN 100\r\n" three times shows "(3 lines like: PACLEN 100)\r\n"; the single
    // byte 0x07 four times shows "(4 bytes 07)"; "ab" five times shows "(5 times ab)". The CRLF
    // kept after the parenthesis makes code_page still give it a line of its own.
    if (piece.times == 1) {
      shown += text;
    } else if (text.ends_with("\r\n")) {
      shown += "(" + times + (german ? " Zeilen wie: " : " lines like: ") +
               text.substr(0, text.size() - 2) + ")\r\n";
    } else if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x20) {
      // Two hex digits and the terminator fit easily in eight bytes.
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[0]));
      shown += "(" + times + (german ? " Bytes " : " bytes ") + hex + ")";
    } else {
      shown += "(" + times + (german ? " mal " : " times ") + text + ")";
    }
  }
  return shown;
}

// The first sentence of an explanation.
std::string_view first_sentence(std::string_view text) {
  const std::size_t end = text.find(". ");
  // The period is kept; a text whose only period is its last character has no ". " and is returned
  // whole.
  return end == std::string_view::npos ? text : text.substr(0, end + 1);
}

std::string code_list(bool german) {
  std::string text;
  for (const FindingRow* row : code_rows()) {
    std::string head = std::string(row->code) + "  " + std::string(row->name);
    // Pads the code and name to 32 columns, and a head of 32 or more gets one space, so the
    // severity never touches it. For example, "ZK101  unknown-keyword" (22 bytes) gains ten
    // spaces.
    head.resize(std::max<std::size_t>(head.size() + 1, 32), ' ');
    std::string severity = severity_name(row->severity, german);
    // Every name severity_name returns is at most seven bytes, so at least two spaces separate the
    // severity from the sentence.
    severity.resize(9, ' ');
    text += head + severity + std::string(first_sentence(row->explanation.pick(german))) + "\n";
  }
  return text;
}

std::string code_page(const FindingRow& row, bool german) {
  std::string text = std::string(row.code) + " " + std::string(row.name) + " (" +
                     severity_name(row.severity, german) + ")\n\n" +
                     std::string(row.explanation.pick(german)) +
                     (german ? "\n\nBeispiel:\n" : "\n\nExample:\n");
  const std::string example = example_shown(row.example, german);
  std::string_view rest = example;
  // Splits the example at each newline, drops one trailing CR, and indents each line four spaces;
  // the min keeps the last line, which may lack a newline, from overrunning the view.
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text += "    " + std::string(line) + "\n";
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  text += (german ? "\nAbhilfe: " : "\nFix: ") + std::string(row.fix.pick(german)) + "\n";
  return text;
}

}  // namespace

int run_explain(const std::vector<std::string>& args, ToolServices& services) {
  // The locale sets the default; each --lang overrides it, and the last one given wins.
  bool german = services.locale.starts_with("de");
  std::vector<std::string> codes;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments are handled left to right and the first failing one returns, so "--bogus --help"
    // reports the option instead of printing usage.
    if (arg == "--help" || arg == "-h") {
      services.out.write(kExplainUsage);
      return kClean;
    }
    if (arg.starts_with("--lang=")) {
      const std::string lang = arg.substr(7);
      if (lang != "de" && lang != "en") {
        services.err.write("zenk-par: unknown language '" + platform::visible_controls(lang) +
                           "' (en or de)\n");
        return kTrouble;
      }
      german = lang == "de";
    } else if (arg.starts_with("-") && arg.size() > 1) {
      services.err.write("zenk-par: explain: unknown option '" + platform::visible_controls(arg) +
                         "'\nTry 'zenk-par explain --help'.\n");
      return kTrouble;
    } else {
      codes.push_back(arg);
    }
  }
  // No code lists every code, and exactly one code shows its page; more than one is refused.
  if (codes.size() > 1) {
    services.err.write("zenk-par: explain takes one code\nTry 'zenk-par explain --help'.\n");
    return kTrouble;
  }
  std::string text;
  if (codes.empty()) {
    text = code_list(german);
  } else {
    // Accepts either the code or the name, in any letter case (see the tests with "zk101" and
    // "unknown-keyword").
    const FindingRow* row = find_row(codes[0]);
    if (row == nullptr) {
      services.err.write("zenk-par: unknown code '" + platform::visible_controls(codes[0]) +
                         "'\nTry 'zenk-par explain' for the list.\n");
      return kTrouble;
    }
    text = code_page(*row, german);
  }
  // The text is built in code page 437 and is converted to UTF-8 unless the console takes code
  // page 437 directly.
  services.out.write(services.cp437_console ? text : platform::cp437_to_utf8(text));
  return kClean;
}

}  // namespace zenk::par
