#pragma once
// zenk-par lint --fix: the certain edits of a file's findings made and the
// file replaced as zenk replaces its own files.

#include <string>
#include <string_view>
#include <vector>

#include "partool/lint.h"
#include "platform/file_system.h"

namespace zenk::par {

struct MadeFix {
  const LintFinding* finding;
  const FixIt* fix;
};

// The bytes with the findings' edits made, in the order of the file; an
// edit that overlaps one before it (or inserts where another inserted) is
// left out, for a later run. made lists the edits made.
std::string apply_fixes(std::string_view bytes, const std::vector<LintFinding>& findings,
                        std::vector<MadeFix>& made);

struct FixResult {
  std::vector<MadeFix> made;
  std::string bytes;  // the file as it is now
  platform::FileError error = platform::FileError::None;
};

// Makes the edits of the findings in the file at path, whose bytes lint
// read, through the file system's replace: the old file stays whole until
// the new one takes its place, with the old one's permissions, owner and
// attributes. A password file and a parameter file are never edited. When
// the replace fails, nothing is made and bytes are the old ones.
FixResult fix_file(platform::FileSystem& files, const std::string& path, LintFileKind kind,
                   std::string_view bytes, const std::vector<LintFinding>& findings);

}  // namespace zenk::par
