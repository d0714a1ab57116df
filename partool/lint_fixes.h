#pragma once
// The edits that mend a finding for certain.

#include <string_view>
#include <vector>

#include "compiler/findings.h"
#include "partool/file_lines.h"
#include "partool/lint.h"

namespace zenk::par {

// The edits of the file's bytes that mend the finding where the mend is
// certain: the keyword written with "=" before its value, a misspelt keyword
// with one nearest name, a byte-order mark in front of the first keyword,
// and an abbreviation written as the keyword it selects now (which keeps
// the block as it is). None where the mend is a guess.
std::vector<FixIt> certain_fixes(const Finding& f, const FileLines& lines);

}  // namespace zenk::par
