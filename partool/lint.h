#pragma once
// zenk-par lint: runs the real compile of an SCC.INI (or SCC.PWD) on a fresh
// block, collects what the compiler reports, and says it in gcc's form or as
// JSON, in English or German. SCC.PAR files give check's findings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "block/parameter_block.h"
#include "compiler/findings.h"
#include "partool/lint_file_kind.h"
#include "partool/par_tool.h"

namespace zenk::par {

// An edit that mends a finding for certain: the bytes [begin, end) of the
// file give way to the replacement (code page 437).
struct FixIt {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string replacement;
};

// Another place that belongs to a finding: the earlier line of a pair, or
// the line whose value a later rule changed.
struct RelatedPlace {
  unsigned line = 0;
  unsigned first_column = 0;  // bytes from 1; 0 when no column
  unsigned last_column = 0;
  std::string message;                         // code page 437
  FindingKind kind = FindingKind::SetEarlier;  // the note's own kind
};

struct LintFinding {
  std::string file;  // as shown
  Finding finding;
  std::string code;
  std::string message;  // code page 437
  std::string help;     // the rule and, where it follows, the corrected line; code page 437
  std::vector<FixIt> fixes;
  std::vector<RelatedPlace> related;
};

// The findings of one file's bytes, in the order of the lines; messages in
// German when german is set. ports_setting is ZENK_PORTS ("sim:..." gives
// the probe a simulated bus; anything else an empty bus).
std::vector<LintFinding> lint_bytes(const std::string& shown, std::string_view bytes,
                                    LintFileKind kind, bool german,
                                    const std::string& ports_setting);

// The findings the tool reports for one file: lint_bytes's, less those a
// "; lint: ignore=CODE[,CODE]" comment silences on their line (a note of a
// pair goes with the line that overrides it) and those whose code is in
// ignored (upper case).
std::vector<LintFinding> lint_reported(const std::string& shown, std::string_view bytes,
                                       LintFileKind kind, bool german,
                                       const std::string& ports_setting,
                                       const std::set<std::string>& ignored = {});

// The block an INI's bytes compile into, with the serial rules and the
// probe as lint runs them.
std::array<std::uint8_t, kBlockSize> compiled_block(std::string_view ini,
                                                    const std::string& ports_setting);

// The codes a "; lint: ignore=CODE[,CODE]" comment on the line names.
std::set<std::string> ignored_on_line(const std::string& line);

int run_lint(const std::vector<std::string>& args, ToolServices& services);
int run_explain(const std::vector<std::string>& args, ToolServices& services);

}  // namespace zenk::par
