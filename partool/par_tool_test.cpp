// The built zenk-par on real files, beside the built zenk.

#include <sys/stat.h>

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

// Exit status and both output streams of one run.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// args are pasted into the shell line as given, so callers quote paths; standard output comes back
// from run_command and standard error through a file in dir.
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
  // Each folder gets its own program copy and SCC.INI, so two compiles in one TempDir do not share
  // output; zenk's status and output are thrown away and the returned path is not checked here.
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
  // The signature line must stand between two line ends, so only a whole line matches.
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
  // Every diff line must begin with ini_, so only the stamp may differ; the loop steps line by
  // line and ends once start passes the last newline.
  while (start < diff.out.size()) {
    std::size_t end = diff.out.find('\n', start);
    EXPECT_EQ(diff.out.compare(start, 4, "ini_"), 0) << diff.out;
    start = end + 1;
  }
  // Status 1 exactly when diff printed something.
  EXPECT_EQ(diff.status, diff.out.empty() ? 0 : 1);

  // With the stamp left out, the two blocks must agree fully.
  ToolRun stampless =
      run_par(dir, "diff --ignore-stamp " + shell_quote(par) + " " + shell_quote(again));
  EXPECT_EQ(stampless.status, 0);
  EXPECT_EQ(stampless.out, "");
}

TEST(ParTool, LintOptionsCommentsAndExitStatus) {
  TempDir dir;
  // The inline comment on the second ENGLISH line suppresses ZK110, which the absent column of the
  // first row checks.
  write_file(dir / "T.INI", "PACLEN 300\nENGLISH 1\nENGLISH 0 ; lint: ignore=ZK110\n");
  write_file(dir / "W.INI", "HBAUD 7 9600\n");
  // Each row gives arguments, the expected status, a piece of standard output and text that must
  // not appear; an empty wanted always matches, since finding an empty string gives 0.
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
    // LANG=C and NO_COLOR=1 fix English plain output; standard error is dropped, so only standard
    // output is checked.
    RunResult r = zenk::testing::run_command(
        "cd " + shell_quote(dir.path()) + " && LANG=C NO_COLOR=1 timeout 20 " +
        shell_quote(ZENK_PAR_BINARY) + " " + row.args + " 2>/dev/null");
    EXPECT_EQ(r.status, row.status) << row.args << "\n" << r.out;
    EXPECT_NE(r.out.find(row.wanted), std::string::npos) << row.args << "\n" << r.out;
    // An empty absent means nothing is forbidden.
    if (!row.absent.empty()) {
      EXPECT_EQ(r.out.find(row.absent), std::string::npos) << row.args << "\n" << r.out;
    }
  }
}

// Runs zenk-par lint in dir with the given arguments; standard error apart.
ToolRun lint_in(const TempDir& dir, const std::string& args) {
  return run_par(dir, "lint " + args);
}

TEST(ParTool, LintSaysTheCountsInEitherLanguage) {
  TempDir dir;
  // Counts go to standard error in singular and plural forms; a file with no findings prints no
  // count at all.
  const struct {
    std::string ini;
    std::string english;
    std::string german;
  } rows[] = {
      {"PACLEN 300\n", "1 error\n", "1 Fehler\n"},
      {"PACLEN 300\nPACLEN 301\nHBAUD 7 9600\n", "2 errors, 1 warning\n", "2 Fehler, 1 Warnung\n"},
      {"HBAUD 7 9600\nHBAUD 8 9600\n", "2 warnings\n", "2 Warnungen\n"},
      {"PACLEN 128\n", "", ""},
  };
  for (const auto& row : rows) {
    write_file(dir / "C.INI", row.ini);
    const std::string file = shell_quote(dir / "C.INI");
    // ZK117 is ignored in every run, so the counts cover only the other findings.
    ToolRun english = lint_in(dir, "--ignore=ZK117 " + file);
    EXPECT_EQ(english.err, row.english) << row.ini << english.out;
    EXPECT_EQ(lint_in(dir, "--ignore=ZK117 --lang=de " + file).err, row.german) << row.ini;
    // JSON and SARIF stand alone on standard output; no count follows them.
    EXPECT_EQ(lint_in(dir, "--ignore=ZK117 --format=json " + file).err, "") << row.ini;
  }
}

TEST(ParTool, LintReadsEveryFileAndNeverShowsAPassword) {
  TempDir dir;
  write_file(dir / "A.INI", "PACLEN 300\n");
  write_file(dir / "Z.INI", "HBAUD 7 9600\n");
  write_file(dir / "SCC.PWD.BAK", "MYCALL geheim123\nPACLEN geheim456\n");
  write_file(dir / "secrets", "geheim123\ngeheim456\n");
  // A sparse file of a terabyte: refused by its size, without reading it in.
  ASSERT_EQ(zenk::testing::run_command("truncate -s 1T " + shell_quote(dir / "BIG.INI")).status, 0);
  // Readable files stand before and after the missing, oversized, password and keyword-less ones,
  // so the run shows that lint keeps going past each of them.
  const std::string files = shell_quote(dir / "A.INI") + " " + shell_quote(dir / "NOPE.INI") + " " +
                            shell_quote(dir / "BIG.INI") + " " + shell_quote(dir / "SCC.PWD.BAK") +
                            " " + shell_quote(dir / "secrets") + " " + shell_quote(dir / "Z.INI");
  // The same checks must hold for each of the three formats.
  for (const std::string format : {"gcc", "json", "sarif"}) {
    SCOPED_TRACE(format);
    ToolRun r = lint_in(dir, "--format=" + format + " " + files);
    // Status 2 because some files cannot be read, even though the others were linted.
    EXPECT_EQ(r.status, 2);
    // The files before and after the ones that cannot be read are linted.
    EXPECT_NE(r.out.find("A.INI"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ZK107"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot open " + dir / "NOPE.INI" + ": No such file or directory\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(dir / "BIG.INI" + " is too large: lint reads an INI"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(dir / "secrets: note: no line begins with a keyword"), std::string::npos)
        << r.err;
    // No password text may reach either stream, whatever the format.
    EXPECT_EQ(r.out.find("geheim"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("geheim"), std::string::npos) << r.err;
  }
  // Asked for, a file without a keyword is linted as an INI; a copy of
  // SCC.PWD stays a password file whatever is asked.
  EXPECT_NE(lint_in(dir, "--kind=ini " + shell_quote(dir / "secrets")).out.find("geheim123"),
            std::string::npos);
  // Even with --kind=ini the copied password file shows none of its text.
  EXPECT_EQ(lint_in(dir, "--kind=ini " + shell_quote(dir / "SCC.PWD.BAK")).out.find("geheim"),
            std::string::npos);
  // A help file by its content, whatever its name.
  write_file(dir / "help.txt", std::string(300, ' ') + "\r\n\\\\A\r\nsee ^NOWHERE^\r\n");
  // The .txt name does not stop the file from being linted; its findings must include ZK207.
  EXPECT_NE(lint_in(dir, shell_quote(dir / "help.txt")).out.find("ZK207"), std::string::npos);
  ToolRun help = lint_in(dir, "--help");
  EXPECT_EQ(help.status, 0);
  // The lint help lists the four kinds that --kind accepts.
  EXPECT_NE(help.out.find("--kind=ini|pwd|help|par"), std::string::npos);
  // An unknown kind or format is wrong use, status 2.
  EXPECT_EQ(lint_in(dir, "--kind=txt A.INI").status, 2);
  EXPECT_EQ(lint_in(dir, "--format=xml A.INI").status, 2);
}

TEST(ParTool, LintFixMakesTheCertainEditsAndNeverTouchesAPasswordFile) {
  TempDir dir;
  // Two certain edits: a misspelt keyword and an equals sign where a space belongs.
  const std::string broken = "PACLENN 128\nPACLEN=5\n";
  write_file(dir / "F.INI", broken);
  write_file(dir / "RO.INI", broken);
  write_file(dir / "SCC.PWD", broken);
  // Read-only, so the fix cannot write it back.
  ASSERT_EQ(::chmod((dir / "RO.INI").c_str(), 0444), 0);
  // An unusual mode that the rewrite must keep.
  ASSERT_EQ(::chmod((dir / "F.INI").c_str(), 0640), 0);
  ToolRun fixed =
      lint_in(dir, "--fix " + shell_quote(dir / "F.INI") + " " + shell_quote(dir / "RO.INI") + " " +
                       shell_quote(dir / "SCC.PWD"));
  // Status 2, with the unwritable file among the inputs.
  EXPECT_EQ(fixed.status, 2) << fixed.err;
  EXPECT_NE(fixed.out.find(dir / "F.INI" + ":1:1: fixed: 'PACLENN' -> 'PACLEN' [ZK101]\n"),
            std::string::npos)
      << fixed.out;
  EXPECT_NE(fixed.out.find(dir / "F.INI" + ":2:1: fixed: '=' -> ' ' [ZK101]\n"), std::string::npos)
      << fixed.out;
  // Both lines are rewritten in place.
  EXPECT_EQ(read_file(dir / "F.INI"), "PACLEN 128\nPACLEN 5\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "F.INI").c_str(), &st), 0);
  // The permission bits survive the rewrite unchanged.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A read-only file is named and left; a password file is never edited.
  EXPECT_NE(fixed.err.find("cannot write " + dir / "RO.INI" + ": Read-only file"),
            std::string::npos)
      << fixed.err;
  EXPECT_EQ(read_file(dir / "RO.INI"), broken);
  EXPECT_EQ(read_file(dir / "SCC.PWD"), broken);
  // No fixed line names the password file.
  EXPECT_EQ(fixed.out.find("PWD:1:1: fixed"), std::string::npos) << fixed.out;
  // A second run finds nothing left to fix.
  ToolRun again = lint_in(dir, "--fix " + shell_quote(dir / "F.INI"));
  // Nothing is left to fix and no ZK101 finding remains.
  EXPECT_EQ(again.out.find("fixed:"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("ZK101"), std::string::npos) << again.out;
  // With JSON the changes go to standard error, and the document stands alone.
  write_file(dir / "F.INI", broken);
  ToolRun json = lint_in(dir, "--fix --format=json " + shell_quote(dir / "F.INI"));
  EXPECT_NE(json.err.find("fixed: 'PACLENN' -> 'PACLEN'"), std::string::npos) << json.err;
  EXPECT_EQ(json.out.find("ZK101"), std::string::npos) << json.out;
  // Standard output begins with the JSON array, so nothing comes before it.
  EXPECT_EQ(json.out.front(), '[') << json.out;
}

TEST(ParTool, LintNamesFilesAsTheSystemGaveThem) {
  TempDir dir;
  // The same name in UTF-8 and in a single-byte encoding whose E9 byte is not valid UTF-8.
  const std::string utf8 = "caf\xC3\xA9.INI";
  const std::string latin1 = "caf\xE9.INI";
  write_file(dir / utf8, "PACLEN 300\n");
  write_file(dir / latin1, "PACLEN 300\n");
  const std::string both = shell_quote(utf8) + " " + shell_quote(latin1);
  RunResult in_dir =
      zenk::testing::run_command("cd " + shell_quote(dir.path()) + " && " +
                                 shell_quote(ZENK_PAR_BINARY) + " lint " + both + " 2>/dev/null");
  // The UTF-8 name is printed as its bytes.
  EXPECT_NE(in_dir.out.find(utf8 + ":1:8: error:"), std::string::npos) << in_dir.out;
  // The stray byte is written as the escape \xE9 instead.
  EXPECT_NE(in_dir.out.find("caf\\xE9.INI:1:8: error:"), std::string::npos) << in_dir.out;
  RunResult json = zenk::testing::run_command("cd " + shell_quote(dir.path()) + " && " +
                                              shell_quote(ZENK_PAR_BINARY) +
                                              " lint --format=json " + both + " 2>/dev/null");
  EXPECT_NE(json.out.find("\"file\":\"" + utf8 + "\""), std::string::npos) << json.out;
  // In JSON the backslash of that escape is itself escaped.
  EXPECT_NE(json.out.find("\"file\":\"caf\\\\xE9.INI\""), std::string::npos) << json.out;
}

TEST(ParTool, DiffExitsOneWhenFieldsDiffer) {
  TempDir dir;
  std::string a = compile_with_zenk(dir, "a", "PACLEN 128\n");
  std::string b = compile_with_zenk(dir, "b", "PACLEN 200\n");
  // A file compared with itself: status 0 and no output.
  ToolRun same = run_par(dir, "diff " + shell_quote(a) + " " + shell_quote(a));
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  ToolRun differ = run_par(dir, "diff " + shell_quote(a) + " " + shell_quote(b));
  EXPECT_EQ(differ.status, 1);
  // Each differing field is printed as name: old -> new.
  EXPECT_NE(differ.out.find("PACLEN: 128 -> 200\n"), std::string::npos);
}

TEST(ParTool, RefusesFilesThatAreNoParameterFiles) {
  TempDir dir;
  // Too short, too long, and the right size but all zeros, so the signature bytes read 00 00.
  write_file(dir / "short.par", std::string(10, 'x'));
  write_file(dir / "long.par", std::string(6000, 'x'));
  write_file(dir / "unsigned.par", std::string(5688, '\0'));
  std::string missing = dir / "missing.par";
  struct Case {
    std::string args;
    std::string error;
  };
  // Each case must exit 2 with empty standard output and exactly this message on standard error.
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
  // For the diff case, the damaged first file is reported and the missing second file never is.
  for (const Case& c : cases) {
    ToolRun run = run_par(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }
  // Inputs that are not regular files are refused at once, never read or
  // waited on; control characters of a name are shown, not sent.
  ASSERT_EQ(::mkfifo((dir / "fifo.par").c_str(), 0600), 0);
  // A name holding ESC, which must appear as ^[ in the message.
  const std::string odd = dir / "a\x1B[1mb.par";
  write_file(odd, "short");
  // Devices and the pipe are refused as not regular files; ESC shows as ^[ and BEL as ^G.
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
    // Standard input comes from /dev/null, so nothing can wait on the terminal.
    ToolRun run = run_par(dir, c.args + " </dev/null");
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }

  // check turns the wrong size into a finding on standard output with status 1 instead of a
  // refusal.
  ToolRun check = run_par(dir, "check " + dir / "short.par");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            dir / "short.par" + ": size: the file is 10 bytes long, a parameter file has 5688\n");
}

TEST(ParTool, AnswersHelpVersionAndWrongUse) {
  TempDir dir;
  ToolRun help = run_par(dir, "--help");
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 tests that the help begins with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: zenk-par COMMAND FILE...\n", 0), 0u);
  ToolRun version = run_par(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zenk-par 1.0.0\n");
  // No command, an unknown one, and wrong file counts for show, diff and check.
  for (const char* args : {"", "frobnicate x", "show", "diff a", "check a b"}) {
    ToolRun run = run_par(dir, args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    // Every wrong use ends with the hint to ask for help.
    EXPECT_NE(run.err.find("Try 'zenk-par --help'."), std::string::npos) << args;
  }
}

TEST(ParTool, AFailedWriteToStandardOutputIsAnError) {
  TempDir dir;
  struct Case {
    const char* args;
    const char* error;
  };
  // A full device gives no space left; a closed standard output gives a bad file descriptor.
  const Case cases[] = {
      {"--help >/dev/full", "zenk-par: cannot write standard output: No space left on device\n"},
      {"--version >&-", "zenk-par: cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_par(dir, c.args);
    // A failed write of the text gives status 1, not 2.
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.error) << c.args;
  }
}

}  // namespace
}  // namespace zenk::par
