// The built zenk-par on real files, beside the built zenk.

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace zenk::par {
namespace {

using zenk::testing::read_file;
using zenk::testing::RunResult;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun run_par(const TempDir& dir, const std::string& args) {
  std::string err_file = dir / "stderr.txt";
  // Bounded, so that a run that would wait for ever fails instead.
  RunResult r = zenk::testing::run_command("timeout 20 " + shell_quote(ZENK_PAR_BINARY) + " " +
                                           args + " 2>" + shell_quote(err_file));
  return {r.status, r.out, read_file(err_file)};
}

// Compiles an INI file with the built zenk in a folder of its own and
// returns the path of the parameter file.
std::string compile_with_zenk(const TempDir& dir, const std::string& folder,
                              const std::string& ini) {
  std::string home = dir / folder;
  std::filesystem::create_directory(home);
  std::string program = zenk::testing::install_program(home);
  write_file(home + "/SCC.INI", ini);
  zenk::testing::run_command("cd " + shell_quote(home) + " && ./zenk >/dev/null 2>&1");
  return home + "/SCC.PAR";
}

std::string example_ini() { return read_file(std::string(ZENK_SOURCE_DIR) + "/examples/SCC.INI"); }

TEST(ParTool, ShowsChecksAndDecompilesTheExample) {
  TempDir dir;
  std::string par = compile_with_zenk(dir, "a", example_ini());

  ToolRun show = run_par(dir, "show " + shell_quote(par));
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.err, "");
  EXPECT_NE(show.out.find("\nsignature       0xAA55\n"), std::string::npos);

  ToolRun check = run_par(dir, "check " + shell_quote(par));
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "");

  ToolRun ini = run_par(dir, "ini " + shell_quote(par));
  ASSERT_EQ(ini.status, 0) << ini.err;
  std::string again = compile_with_zenk(dir, "b", ini.out);
  ToolRun diff = run_par(dir, "diff " + shell_quote(par) + " " + shell_quote(again));
  // Only the stamp may differ: the decompiled file is a file of its own.
  std::size_t start = 0;
  while (start < diff.out.size()) {
    std::size_t end = diff.out.find('\n', start);
    EXPECT_EQ(diff.out.compare(start, 4, "ini_"), 0) << diff.out;
    start = end + 1;
  }
  EXPECT_EQ(diff.status, diff.out.empty() ? 0 : 1);

  ToolRun stampless =
      run_par(dir, "diff --ignore-stamp " + shell_quote(par) + " " + shell_quote(again));
  EXPECT_EQ(stampless.status, 0);
  EXPECT_EQ(stampless.out, "");
}

TEST(ParTool, LintOptionsCommentsAndExitStatus) {
  TempDir dir;
  write_file(dir / "T.INI", "PACLEN 300\nENGLISH 1\nENGLISH 0 ; lint: ignore=ZK110\n");
  write_file(dir / "W.INI", "HBAUD 7 9600\n");
  const struct {
    std::string args;
    int status;
    std::string wanted;  // a piece of standard output
    std::string absent;  // text that must not appear
  } rows[] = {
      {"lint T.INI", 1, "T.INI:1:8: error: PACLEN takes 1 to 256: 300 is too high", "ZK110"},
      {"lint --ignore=ZK103 T.INI", 0, "", "ZK103"},
      {"lint W.INI", 0, "W.INI:1:7: warning: ", "error"},
      {"lint --strict W.INI", 1, "[ZK107]", ""},
      {"lint --lang=de T.INI", 1, "PACLEN nimmt 1 bis 256", "takes"},
      {"lint --format=json W.INI", 0, "\"code\":\"ZK107\"", ""},
      {"explain zk107", 0, "HBAUD 7 9600", ""},
      {"lint --bogus T.INI", 2, "", ""},
      {"lint NOSUCH.INI", 2, "", ""},
      {"explain ZK999", 2, "", ""},
      {"-?", 0, "zenk-par lint", ""},
      {"/?", 0, "zenk-par explain", ""},
  };
  for (const auto& row : rows) {
    RunResult r = zenk::testing::run_command(
        "cd " + shell_quote(dir.path()) + " && LANG=C NO_COLOR=1 timeout 20 " +
        shell_quote(ZENK_PAR_BINARY) + " " + row.args + " 2>/dev/null");
    EXPECT_EQ(r.status, row.status) << row.args << "\n" << r.out;
    EXPECT_NE(r.out.find(row.wanted), std::string::npos) << row.args << "\n" << r.out;
    if (!row.absent.empty()) {
      EXPECT_EQ(r.out.find(row.absent), std::string::npos) << row.args << "\n" << r.out;
    }
  }
}

TEST(ParTool, DiffExitsOneWhenFieldsDiffer) {
  TempDir dir;
  std::string a = compile_with_zenk(dir, "a", "PACLEN 128\n");
  std::string b = compile_with_zenk(dir, "b", "PACLEN 200\n");
  ToolRun same = run_par(dir, "diff " + shell_quote(a) + " " + shell_quote(a));
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  ToolRun differ = run_par(dir, "diff " + shell_quote(a) + " " + shell_quote(b));
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("PACLEN: 128 -> 200\n"), std::string::npos);
}

TEST(ParTool, RefusesFilesThatAreNoParameterFiles) {
  TempDir dir;
  write_file(dir / "short.par", std::string(10, 'x'));
  write_file(dir / "long.par", std::string(6000, 'x'));
  write_file(dir / "unsigned.par", std::string(5688, '\0'));
  std::string missing = dir / "missing.par";
  struct Case {
    std::string args;
    std::string error;
  };
  const Case cases[] = {
      {"show " + missing, "zenk-par: cannot open " + missing + ": No such file or directory\n"},
      {"ini " + dir / "short.par",
       "zenk-par: " + dir / "short.par" +
           " is not a parameter file: it is 10 bytes long, not 5688 bytes\n"},
      {"show " + dir / "long.par", "zenk-par: " + dir / "long.par" +
                                       " is not a parameter file: it is longer than 5688 bytes\n"},
      {"show " + dir / "unsigned.par",
       "zenk-par: " + dir / "unsigned.par" +
           " is damaged: its last two bytes are 00 00, not the signature 55 AA\n"},
      {"diff " + dir / "unsigned.par " + missing,
       "zenk-par: " + dir / "unsigned.par" +
           " is damaged: its last two bytes are 00 00, not the signature 55 AA\n"},
      {"check " + missing, "zenk-par: cannot open " + missing + ": No such file or directory\n"},
      {"check " + dir.path(), "zenk-par: cannot open " + dir.path() + ": Not a regular file\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_par(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }
  // Inputs that are not regular files are refused at once, never read or
  // waited on; control characters of a name are shown, not sent.
  ASSERT_EQ(::mkfifo((dir / "fifo.par").c_str(), 0600), 0);
  const std::string odd = dir / "a\x1B[1mb.par";
  write_file(odd, "short");
  const Case refused[] = {
      {"check " + dir / "fifo.par",
       "zenk-par: cannot open " + dir / "fifo.par" + ": Not a regular file\n"},
      {"show /dev/zero", "zenk-par: cannot open /dev/zero: Not a regular file\n"},
      {"diff /dev/null /dev/null", "zenk-par: cannot open /dev/null: Not a regular file\n"},
      {"ini " + shell_quote(odd),
       "zenk-par: " + dir / "a^[[1mb.par" +
           " is not a parameter file: it is 5 bytes long, not 5688 bytes\n"},
      {"check " + shell_quote(dir / "no\x07.par"),
       "zenk-par: cannot open " + dir / "no^G.par" + ": No such file or directory\n"},
  };
  for (const Case& c : refused) {
    ToolRun run = run_par(dir, c.args + " </dev/null");
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }

  ToolRun check = run_par(dir, "check " + dir / "short.par");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            dir / "short.par" + ": size: the file is 10 bytes long, a parameter file has 5688\n");
}

TEST(ParTool, AnswersHelpVersionAndWrongUse) {
  TempDir dir;
  ToolRun help = run_par(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zenk-par COMMAND FILE...\n", 0), 0u);
  ToolRun version = run_par(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zenk-par 1.0.0\n");
  for (const char* args : {"", "frobnicate x", "show", "diff a", "check a b"}) {
    ToolRun run = run_par(dir, args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_NE(run.err.find("Try 'zenk-par --help'."), std::string::npos) << args;
  }
}

TEST(ParTool, AFailedWriteToStandardOutputIsAnError) {
  TempDir dir;
  struct Case {
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"--help >/dev/full", "zenk-par: cannot write standard output: No space left on device\n"},
      {"--version >&-", "zenk-par: cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_par(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }
}

}  // namespace
}  // namespace zenk::par
