#pragma once
// Edits an editor offers beside a finding's own fixes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zenk::par {

struct LineEdit {
  std::size_t at = 0;  // byte of the line the text goes in front of
  std::string text;
};

// The edit that silences code on an SCC.INI line (its bytes without the line
// end) by a "; lint: ignore=" comment, adding to one the line has: nothing
// the compile reads changes, so SCC.PAR stays as it was. No blank goes
// before a new ";", since a text value would keep it. None when the line
// would grow past what the reader takes as one line (the rest would be
// compiled as a line of its own).
std::optional<LineEdit> ignore_code_edit(std::string_view line, std::string_view code);

}  // namespace zenk::par
