// The side jobs -b and -r, run through the built program.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

// Builds the shell command with ZENK_PORTS set to none and stdin read from /dev/null, so the
// program never waits on terminal input.
std::string run_in(const std::string& program, const std::string& args) {
  return "ZENK_PORTS=none " + shell_quote(program) + " " + args + " </dev/null";
}

TEST(SideJobsEndToEnd, KeywordListIsFourteenLinesAndWritesNothing) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  auto r = run_command(run_in(program, "-b -x"));
  EXPECT_EQ(r.status, 0);
  // Fourteen newlines means exactly fourteen output lines.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 14);
  // rfind at position 0 tests only that the output begins with this row of ten-column keywords.
  EXPECT_EQ(r.out.rfind("ST        WRITE     XMEMORY   STBEACON  USERPORTS RCMD      ", 0), 0u);
  // The last 31 characters are three ten-column keywords plus the final newline.
  EXPECT_EQ(r.out.substr(r.out.size() - 31), "SCCINT2   COMBASE   COMINT    \n");
  EXPECT_FALSE(zenk::testing::file_exists(home / "SCC.PAR"));
}

TEST(SideJobsEndToEnd, LineEchoOfCrLfFile) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  const std::string ini =
      "PACLEN 128 ; max\r\n\r\n; comment\r\n" + std::string(100, 'Z') + "\r\n   \r\nLOG 1";
  write_file(home / "SCC.INI", ini);
  auto r = run_command(run_in(program, "-r"));
  EXPECT_EQ(r.status, 0);
  // Expected echo: text before ';' is kept with its trailing space, blank and comment-only lines
  // vanish, the 100-character line is cut to 80, the blank-padded line survives, and the
  // unterminated last line "LOG 1" is not echoed.
  EXPECT_EQ(r.out,
            "Parameterfile SCC.PAR wird zu Initialisierungsfile SCC.INI konvertiert.\n"
            "/PACLEN 128 //\n/" +
                std::string(80, 'Z') + "//\n/   //\n");
  EXPECT_EQ(read_file(home / "SCC.INI"), ini);  // opened for update, left unchanged
  EXPECT_FALSE(zenk::testing::file_exists(home / "SCC.PAR"));
}

TEST(SideJobsEndToEnd, LineEchoNamesAMissingIniFile) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  auto r = run_command(run_in(program, "-itest.ini -r"));
  // The -i file name is shown uppercased in the message and the exit status is 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Parameterfile TEST.INI nicht gefunden\n");
}

}  // namespace
}  // namespace zenk
