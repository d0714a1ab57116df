// man/scc.ini.5 is what the generator makes from the keyword table; a change
// of the table without a new page fails here. Regenerate with
// build/zenk-manual > man/scc.ini.5.

#include "partool/ini_manual.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk::par {
namespace {

TEST(IniManual, PageInTheRepositoryIsTheGeneratedOne) {
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/scc.ini.5");
  EXPECT_TRUE(page == scc_ini_manual())
      << "man/scc.ini.5 differs from the keyword table: run build/zenk-manual > man/scc.ini.5";
}

}  // namespace
}  // namespace zenk::par
