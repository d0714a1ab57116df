// Runs the built program, copied into a temporary folder.

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

// The program is installed in home and run from work.
TEST(EndToEnd, NoArgumentsWritesTheDefaultBlockBesideTheProgram) {
  TempDir home;
  TempDir work;
  std::string program = zenk::testing::install_program(home.path());
  write_file(work / "SCC.VID", "v");
  auto r =
      run_command("cd " + shell_quote(work.path()) + " && ZENK_PORTS=none " + shell_quote(program));
  // Status 1 because there is no SCC.INI, yet the default block is still written.
  EXPECT_EQ(r.status, 1);  // no SCC.INI
  EXPECT_NE(r.out.find("Parameterfile SCC.INI nicht gefunden\n"), std::string::npos);
  // The block goes to the program's folder, not to the current directory.
  std::string par = read_file(home / "SCC.PAR");
  ASSERT_EQ(par.size(), 5688u);
  // The last two bytes of every 5688-byte block are 0x55 0xAA.
  EXPECT_EQ(par.substr(5686), "\x55\xAA");
  EXPECT_EQ(par.substr(2239, 3), std::string(" *\0", 3));
  // The SCC.VID placed in the working folder is gone after the run.
  EXPECT_FALSE(zenk::testing::file_exists(work / "SCC.VID"));
  EXPECT_FALSE(zenk::testing::file_exists(work / "SCC.PAR"));
}

// Only a symlink to the program sits in config, and the run still treats config as its home
// folder.
TEST(EndToEnd, LinkInAConfigurationFolderMakesThatFolderHome) {
  TempDir install;
  TempDir config;
  std::string program = zenk::testing::install_program(install.path());
  ASSERT_EQ(::symlink(program.c_str(), (config / "zenk").c_str()), 0);
  // The lowercase scc.ini is found.
  write_file(config / "scc.ini", "");
  // The name given by -o is uppercased: out.par is written as OUT.PAR.
  auto r = run_command("cd / && ZENK_PORTS=none " + shell_quote(config / "zenk") + " -oout.par");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read_file(config / "OUT.PAR").size(), 5688u);
  EXPECT_FALSE(zenk::testing::file_exists(install / "OUT.PAR"));
}

TEST(EndToEnd, UsageAndMissingFolder) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  auto usage = run_command(shell_quote(program) + " -x");
  // An unknown option ends with status 2 and prints the usage text.
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out.rfind("ZENK.EXE  erzeugt", 0), 0u);

  write_file(home / "SCC.INI", "");
  // The folder named in -o does not exist, so the write fails with status 1. The message shows the
  // name uppercased, backslash kept.
  auto fatal = run_command("ZENK_PORTS=none " + shell_quote(program) + " " +
                           shell_quote("-onowhere\\x.par"));
  EXPECT_EQ(fatal.status, 1);
  EXPECT_NE(fatal.out.find("\aFatal: Parameterfile NOWHERE\\X.PAR kann nicht geschrieben"),
            std::string::npos);
}

// ZENK_MEMORY names a file that stands for memory, and -p gives the block's address in it.
TEST(EndToEnd, MemoryImageChangesOnlyTheBlock) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "");
  std::string image(0x30000, '\xEE');
  write_file(home / "MEM.IMG", image);
  // Segment 0x2000 in the high word and offset 4 in the low word. 0x2000 * 16 + 4 = 0x20004, and
  // the whole value is passed in decimal.
  const unsigned far = (0x2000u << 16) | 0x0004u;  // linear 0x20004
  auto r = run_command("ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(home / "MEM.IMG") + " " +
                       shell_quote(program) + " -p" + std::to_string(far));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Parameter werden im Speicher abgelegt.\n"), std::string::npos) << r.out;
  std::string after = read_file(home / "MEM.IMG");
  ASSERT_EQ(after.size(), image.size());
  // Bytes before 0x20004 and after the 5688-byte block must keep their 0xEE filler.
  EXPECT_EQ(after.substr(0, 0x20004), image.substr(0, 0x20004));
  EXPECT_EQ(after.substr(0x20004 + 5686, 2), "\x55\xAA");
  EXPECT_EQ(after.substr(0x20004 + 5688), image.substr(0x20004 + 5688));
  // A -p run writes no SCC.PAR.
  EXPECT_FALSE(zenk::testing::file_exists(home / "SCC.PAR"));

  // Without ZENK_MEMORY, -p fails at once with status 1.
  auto unset = run_command("ZENK_PORTS=none " + shell_quote(program) + " -p" + std::to_string(far));
  EXPECT_EQ(unset.status, 1);
  EXPECT_EQ(unset.out.rfind("\aFatal:", 0), 0u);
}

}  // namespace
}  // namespace zenk
