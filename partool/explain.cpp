// zenk-par explain: what a finding's code means, with an example and the
// way to mend it.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/finding_table.h"
#include "partool/lint.h"
#include "platform/console.h"

namespace zenk::par {

namespace {

constexpr int kClean = 0;
constexpr int kTrouble = 2;

// The example as a reader takes it in: a piece repeated many times is
// named once with its count.
std::string example_shown(const Example& example) {
  std::string shown;
  for (const ExamplePiece& piece : example.pieces) {
    if (piece.times == 0 || piece.text.empty()) continue;
    std::string text(piece.text);
    if (piece.numbered) std::replace(text.begin(), text.end(), '@', 'A');
    if (piece.times == 1) {
      shown += text;
    } else if (text.ends_with("\r\n")) {
      shown += "(" + std::to_string(piece.times) +
               " lines like: " + text.substr(0, text.size() - 2) + ")\r\n";
    } else if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[0]));
      shown += "(" + std::to_string(piece.times) + " bytes " + hex + ")";
    } else {
      shown += "(" + std::to_string(piece.times) + " times " + text + ")";
    }
  }
  return shown;
}

}  // namespace

int run_explain(const std::vector<std::string>& args, ToolServices& services) {
  if (args.size() != 2) {
    services.err.write("zenk-par: explain takes one code\nTry 'zenk-par --help'.\n");
    return kTrouble;
  }
  const FindingRow* row = find_row(args[1]);
  if (row == nullptr) {
    services.err.write("zenk-par: unknown code '" + platform::visible_controls(args[1]) + "'\n");
    return kTrouble;
  }
  std::string text = std::string(row->code) + " " + std::string(row->name) + "\n\n" +
                     std::string(row->explanation.en) + "\n\nExample:\n";
  const std::string example = example_shown(row->example);
  std::string_view rest = example;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text += "    " + std::string(line) + "\n";
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  text += "\nFix: " + std::string(row->fix.en) + "\n";
  services.out.write(services.cp437_console ? text : platform::cp437_to_utf8(text));
  return kClean;
}

}  // namespace zenk::par
