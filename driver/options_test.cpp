/*
 * Tests scan_options with a table of argument lists and the job, file names and -d count each
 * should give, then the in-place upper-casing and the -p address digits.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

namespace zenk {
namespace {

// Takes the arguments by value so that a braced list can be passed; scan_options needs an lvalue
// it may upper-case.
Options scan(std::vector<std::string> args) { return scan_options(args); }

TEST(Options, OptionLettersAndTheirEffects) {
  struct Case {
    std::vector<std::string> args;
    Job job;
    std::string ini, par;
    unsigned tunes;
  };
  // The rows show that options before the ending one still count (-d before -?), that options
  // after it do not (-i after -r), and that a bare -i sets an empty name.
  const Case cases[] = {
      {{}, Job::Compile, "SCC.INI", "SCC.PAR", 0},
      {{"-itest.ini", "-otest.par"}, Job::Compile, "TEST.INI", "TEST.PAR", 0},
      {{"-i\\cfg\\a.ini"}, Job::Compile, "\\CFG\\A.INI", "SCC.PAR", 0},
      {{"-d", "-D"}, Job::Compile, "SCC.INI", "SCC.PAR", 2},
      {{"-d", "-x"}, Job::Usage, "SCC.INI", "SCC.PAR", 1},
      {{"--help", "-x"}, Job::Help, "SCC.INI", "SCC.PAR", 0},
      {{"-d", "-?"}, Job::Help, "SCC.INI", "SCC.PAR", 1},
      {{"/?"}, Job::Help, "SCC.INI", "SCC.PAR", 0},
      {{"--version"}, Job::Version, "SCC.INI", "SCC.PAR", 0},
      {{"--verbose"}, Job::Usage, "SCC.INI", "SCC.PAR", 0},
      {{"-b", "-x"}, Job::ListKeywords, "SCC.INI", "SCC.PAR", 0},
      {{"/h"}, Job::IndexHelp, "SCC.INI", "SCC.PAR", 0},
      {{"xb"}, Job::ListKeywords, "SCC.INI", "SCC.PAR", 0},
      {{"-iTEST.INI", "-r"}, Job::EchoLines, "TEST.INI", "SCC.PAR", 0},
      {{"-r", "-iTEST.INI"}, Job::EchoLines, "SCC.INI", "SCC.PAR", 0},
      {{"-"}, Job::Usage, "SCC.INI", "SCC.PAR", 0},
      {{"b"}, Job::Usage, "SCC.INI", "SCC.PAR", 0},
      {{"-i"}, Job::Compile, "", "SCC.PAR", 0},
  };
  for (const Case& c : cases) {
    Options o = scan(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(o.job, c.job);
    EXPECT_EQ(o.ini_name, c.ini);
    EXPECT_EQ(o.par_name, c.par);
    EXPECT_EQ(o.tune_requests, c.tunes);
  }
}

TEST(Options, ArgumentsAfterTheEndingOptionAreNotUpperCased) {
  std::vector<std::string> args{"-ia.ini", "-b", "-ob.par"};
  scan_options(args);
  // The first argument was upper-cased before -b ended the scan; the third was never reached.
  EXPECT_EQ(args[0], "-IA.INI");
  EXPECT_EQ(args[2], "-ob.par");
}

TEST(Options, MemoryAddress) {
  Options with_digits = scan({"-p654321x"});
  EXPECT_TRUE(with_digits.memory_mode);
  EXPECT_EQ(with_digits.block_address, 654321u);

  Options without = scan({"-p"});
  EXPECT_TRUE(without.memory_mode);
  EXPECT_FALSE(without.block_address.has_value());

  // Twenty nines stop adding past 32 bits, which leaves 9999999999, above 0xFFFFFFFF.
  Options huge = scan({"-p99999999999999999999"});
  ASSERT_TRUE(huge.block_address.has_value());
  EXPECT_GT(*huge.block_address, 0xFFFFFFFFull);
}

}  // namespace
}  // namespace zenk
