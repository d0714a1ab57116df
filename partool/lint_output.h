#pragma once
// lint's findings written out: gcc's form (with the line and a caret on a
// terminal) and JSON.

#include <string>
#include <string_view>

#include "compiler/findings.h"
#include "partool/file_lines.h"
#include "partool/lint.h"

namespace zenk::par {

const char* severity_word(Severity severity);

// A JSON string of code page 437 text, as UTF-8.
std::string json_string(std::string_view text);

// One finding as a JSON object.
std::string json_of(const LintFinding& found);

// Appends the finding in gcc's form; on a terminal with the line and a
// caret below. A file may have many thousands of findings, so each is
// written straight onto the end of the output.
void append_gcc(std::string& out, const LintFinding& found, const FileLines& lines, bool terminal,
                bool colour);

}  // namespace zenk::par
