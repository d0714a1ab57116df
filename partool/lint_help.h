#pragma once
// Lint of a help file: the help indexer run over the bytes in memory, its
// findings placed at the lines of the file.

#include <string_view>
#include <vector>

#include "compiler/findings.h"

namespace zenk::par {

// The help indexer's findings at the lines of the file lint read, in the
// order of the lines; the file is never written.
std::vector<Finding> help_findings(std::string_view bytes);

}  // namespace zenk::par
