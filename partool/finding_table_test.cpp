// The table of finding kinds against lint: every row's example file gives
// the row's kind, and the findings carry only the arguments their rows name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/finding_table.h"
#include "partool/code_manual.h"
#include "partool/lint.h"
#include "tests/test_support.h"

namespace zenk::par {
namespace {

TEST(FindingTable, EveryExampleGivesItsKindWithTheArgumentsItsRowNames) {
  for (const FindingRow& row : finding_rows()) {
    SCOPED_TRACE(std::string(row.code) + " " + std::string(row.name) + " kind " +
                 std::to_string(static_cast<int>(row.kind)));
    const std::string bytes = example_bytes(row.example);
    const std::string file(row.example.file);
    for (const bool german : {false, true}) {
      const std::vector<LintFinding> found =
          lint_bytes(file, bytes, lint_file_kind(file, bytes), german, "");
      const auto it = std::find_if(found.begin(), found.end(), [&](const LintFinding& f) {
        return f.finding.kind == row.kind;
      });
      if (it == found.end()) {
        ADD_FAILURE() << "not given; the first finding: "
                      << (found.empty() ? "none" : found[0].message);
        continue;
      }
      EXPECT_EQ(it->code, row.code);
      for (const LintFinding& f : found) {
        const ArgList& named = row_of(f.finding.kind).arguments;
        for (std::size_t i = 0; i < f.finding.args.size(); ++i) {
          const Arg arg = f.finding.args.name_at(i);
          EXPECT_NE(std::find(named.names.begin(), named.names.begin() + named.count, arg),
                    named.names.begin() + named.count)
              << f.code << " carries argument " << static_cast<int>(arg) << ": " << f.message;
        }
        // Every place of the template was filled.
        EXPECT_EQ(f.message.find('{'), std::string::npos) << f.message;
        EXPECT_FALSE(f.message.empty()) << f.code;
      }
    }
  }
}

TEST(FindingTable, ManualPageListsTheCodesOfTheTable) {
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/zenk-par.1");
  ASSERT_NE(page.find(".SH \"LINT CODES\""), std::string::npos);
  EXPECT_TRUE(page == with_lint_codes(page))
      << "the LINT CODES of man/zenk-par.1 differ from the table: run build/zenk-manual "
         "--lint-codes man/zenk-par.1 > zenk-par.1 && mv zenk-par.1 man/zenk-par.1";
}

}  // namespace
}  // namespace zenk::par
