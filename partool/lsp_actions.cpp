#include "partool/lsp_actions.h"

#include <algorithm>

#include "block/ini_rules.h"
#include "partool/file_lines.h"

namespace zenk::par {

std::optional<LineEdit> ignore_code_edit(std::string_view line, std::string_view code) {
  LineEdit edit;
  const std::size_t semicolon = line.find(ini::kComment);
  const std::size_t mark =
      semicolon == std::string_view::npos ? semicolon : line.find(kIgnoreMark, semicolon);
  // The line end is left out: a CR before it stays where it is.
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == '\r') --end;
  if (mark != std::string_view::npos) {
    // Behind the codes the comment names already.
    std::size_t at = mark + kIgnoreMark.size();
    while (at < end && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    edit.at = at;
    edit.text = "," + std::string(code);
  } else if (semicolon != std::string_view::npos) {
    edit.at = end;
    edit.text = " " + std::string(kIgnoreMark) + std::string(code);
  } else {
    edit.at = end;
    edit.text = "; " + std::string(kIgnoreMark) + std::string(code);
  }
  // The reader takes a line of kLineChars with its line end; CRs are
  // dropped before they count.
  const std::size_t chars = static_cast<std::size_t>(std::count_if(
                                line.begin(), line.end(), [](char c) { return c != '\r'; })) +
                            edit.text.size();
  if (chars > ini::kLineChars - 1) return std::nullopt;
  return edit;
}

}  // namespace zenk::par
