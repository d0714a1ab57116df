// The certain edits lint offers: each mends its finding, and an edit that
// only spells out what the compile already read keeps SCC.PAR byte for byte.

#include "partool/lint_fixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "block/keyword_table.h"
#include "partool/lint.h"

namespace zenk::par {
namespace {

std::vector<LintFinding> findings_with_fixes(const std::string& bytes) {
  return lint_bytes("SCC.INI", bytes, LintFileKind::Ini, false, "");
}

// The bytes with the edits made, the last first so that the earlier ranges
// hold.
std::string with_fixes(std::string bytes, std::vector<FixIt> fixes) {
  std::sort(fixes.begin(), fixes.end(),
            [](const FixIt& a, const FixIt& b) { return a.begin > b.begin; });
  for (const FixIt& fix : fixes) bytes.replace(fix.begin, fix.end - fix.begin, fix.replacement);
  return bytes;
}

const LintFinding* finding_of(const std::vector<LintFinding>& found, FindingKind kind) {
  const auto it = std::find_if(found.begin(), found.end(),
                               [&](const LintFinding& f) { return f.finding.kind == kind; });
  return it == found.end() ? nullptr : &*it;
}

struct FixCase {
  std::string before;
  FindingKind kind;
  std::string after;  // "" when no edit is certain
  bool keeps_block;
};

TEST(LintFixes, EachCertainEditMendsItsFinding) {
  const FixCase cases[] = {
      {"PACLEN=128\r\nMAXFRAME 3\r\n", FindingKind::UnknownKeyword, "PACLEN 128\r\nMAXFRAME 3\r\n",
       false},
      {"ENGLISH 1\r\n  pacLENN\t100 ; slow\r\n", FindingKind::UnknownKeyword,
       "ENGLISH 1\r\n  PACLEN\t100 ; slow\r\n", false},
      {"\xEF\xBB\xBFMYCALL DL1ABC\r\nPACLEN 100\r\n", FindingKind::ByteOrderMark,
       "MYCALL DL1ABC\r\nPACLEN 100\r\n", false},
      {"LO 1\r\n", FindingKind::Abbreviation, "LOOPCALL 1\r\n", true},
      {"ENGLISH 1\r\n\tlo 1 ; log\r\n", FindingKind::Abbreviation,
       "ENGLISH 1\r\n\tLOOPCALL 1 ; log\r\n", true},
      // A CR inside the line is no column of it.
      {"PACL\rENN 100\r\n", FindingKind::UnknownKeyword, "PACLEN 100\r\n", false},
      // No name near enough, or the value is the doubt: help lines only.
      {"QWXZY 1\r\n", FindingKind::UnknownKeyword, "", false},
      {"FRACK 12abc\r\n", FindingKind::ReadInPart, "", false},
      {"PACLEN 300\r\n", FindingKind::TooHigh, "", false},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.before);
    const std::vector<LintFinding> found = findings_with_fixes(c.before);
    const LintFinding* finding = finding_of(found, c.kind);
    ASSERT_NE(finding, nullptr);
    if (c.after.empty()) {
      EXPECT_TRUE(finding->fixes.empty());
      continue;
    }
    const std::string after = with_fixes(c.before, finding->fixes);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(finding_of(findings_with_fixes(after), c.kind), nullptr);
    if (c.keeps_block) {
      EXPECT_EQ(compiled_block(c.before, ""), compiled_block(after, ""));
    }
  }
}

// Every abbreviation that selects another keyword than its nearest full
// name, written out as the keyword it selects, compiles into the same block.
TEST(LintFixes, AbbreviationsWrittenOutKeepTheBlock) {
  int checked = 0;
  for (std::string_view name : kKeywordNames) {
    for (std::size_t length = 1; length < name.size(); ++length) {
      const std::string word(name.substr(0, length));
      const std::vector<LintFinding> found = findings_with_fixes(word + " 1\r\n");
      const LintFinding* abbreviation = finding_of(found, FindingKind::Abbreviation);
      if (abbreviation == nullptr) continue;
      SCOPED_TRACE(word);
      ASSERT_EQ(abbreviation->fixes.size(), 1u);
      const FixIt& fix = abbreviation->fixes[0];
      EXPECT_EQ(finding_of(findings_with_fixes(with_fixes(word + " 1\r\n", {fix})),
                           FindingKind::Abbreviation),
                nullptr);
      for (const char* value : {"0", "3 1F", "2 DL1ABC"}) {
        const std::string before = word + " " + value + "\r\n";
        EXPECT_EQ(compiled_block(before, ""), compiled_block(with_fixes(before, {fix}), ""))
            << before;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace zenk::par
