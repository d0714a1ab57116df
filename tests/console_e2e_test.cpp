// What the built program does with its console: a console that cannot take
// the output, a terminal that must not be driven by the operator's text, and
// a resident block that a failed -p run leaves alone.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <string>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

TEST(ConsoleEndToEnd, OutputThatCannotBeWrittenEndsWithOneLineAndStatusOne) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "PACLEN 128\n");
  struct Case {
    std::string redirect;
    std::string reason;
  };
  const Case cases[] = {
      {"-b >/dev/full", "No space left on device"},
      {">/dev/full", "No space left on device"},
      {"-b >&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    auto r = run_command("ZENK_PORTS=none " + shell_quote(program) + " " + c.redirect + " 2>" +
                         shell_quote(home / "err.txt"));
    EXPECT_EQ(r.status, 1) << c.redirect;
    EXPECT_EQ(read_file(home / "err.txt"),
              "zenk: Ausgabe kann nicht geschrieben werden: " + c.reason + "\n")
        << c.redirect;
  }
  // The compile itself was done: the console failure comes on top.
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);
}

TEST(ConsoleEndToEnd, AFailedMemoryRunLeavesTheImageByteForByte) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  std::string image(0x20000, '\xEE');
  write_file(home / "MEM.IMG", image);
  // /proc/self/mem opens as a regular file but cannot be read.
  auto r = run_command("ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(home / "MEM.IMG") + " " +
                       shell_quote(program) + " -p65536 -i/proc/self/mem");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\aFatal: Parameterfile /PROC/SELF/MEM kann nicht gelesen werden!\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(read_file(home / "MEM.IMG") == image);
}

// An INI of many lines that each give a diagnostic: far more report than a
// pipe holds.
std::string many_bad_lines(int count) {
  std::string ini;
  for (int i = 0; i < count; ++i) ini += "PACLEN 300\n";
  return ini;
}

// Runs command through the shell with standard output on out and standard
// error into err_file, SIGPIPE ignored as a parent may leave it; returns the
// wait status.
int run_with_output(const std::string& command, int out, const std::string& err_file) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_IGN);
    ::dup2(out, STDOUT_FILENO);
    int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, STDERR_FILENO);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ConsoleEndToEnd, AReaderThatGoesAwayDoesNotStopTheCompile) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", many_bad_lines(3000));

  // zenk | head -1: the report breaks off, the compile goes on to its end.
  auto r = run_command("cd " + shell_quote(home.path()) + " && { ZENK_PORTS=none " +
                       shell_quote(program) + " 2>err.txt; echo $? >status.txt; } | head -1");
  EXPECT_EQ(r.out, "Initialisierungsfile SCC.INI wird zu Parameterfile SCC.PAR konvertiert.\n");
  EXPECT_EQ(read_file(home / "status.txt"), "1\n");
  EXPECT_EQ(read_file(home / "err.txt"),
            "zenk: Ausgabe kann nicht geschrieben werden: Broken pipe\n");
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);

  // A pipe whose reader has gone before the first message, SIGPIPE ignored
  // or not: the same.
  std::filesystem::remove(home / "SCC.PAR");
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::close(pipe_ends[0]);
  int status =
      run_with_output("ZENK_PORTS=none " + shell_quote(program), pipe_ends[1], home / "err.txt");
  ::close(pipe_ends[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(home / "err.txt"),
            "zenk: Ausgabe kann nicht geschrieben werden: Broken pipe\n");
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);
}

TEST(ConsoleEndToEnd, AFifoOutputWhoseReaderLeavesIsAFailedWrite) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "PACLEN 128\n");
  ASSERT_EQ(::mkfifo((home / "fifo").c_str(), 0644), 0);
  // A reader with room for less than the block: the write blocks until the
  // reader has left, then fails.
  int reader = ::open((home / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open((home / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    std::string command = "cd / && ZENK_PORTS=none " + shell_quote(program) + " -o" + home / "fifo";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  pollfd p{reader, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 20000), 1);  // the first bytes of the block arrived
  ::usleep(100 * 1000);                // and the writer waits for room
  ::close(reader);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(read_file(home / "out.txt").find("kann nicht geschrieben werden!"), std::string::npos)
      << read_file(home / "out.txt");
}

TEST(ConsoleEndToEnd, ZenkParEndsSilentlyWhenItsReaderGoes) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  const std::string par_tool = ZENK_PAR_BINARY;
  write_file(home / "SCC.INI", "PACLEN 128\n");
  ASSERT_EQ(run_command("ZENK_PORTS=none " + shell_quote(program)).status, 0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::close(pipe_ends[0]);
  // Started with SIGPIPE ignored, it still ends as cat does: by the signal.
  int status =
      run_with_output("exec " + shell_quote(par_tool) + " show " + shell_quote(home / "SCC.PAR"),
                      pipe_ends[1], home / "err.txt");
  ::close(pipe_ends[1]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_EQ(read_file(home / "err.txt"), "");

  // Other write errors keep their one line and status 1.
  auto full = run_command(shell_quote(par_tool) + " show " + shell_quote(home / "SCC.PAR") +
                          " 2>&1 >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "zenk-par: cannot write standard output: No space left on device\n");
}

// A pseudo-terminal in raw mode, so that its master side reads exactly the
// bytes the program wrote.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    name_ = ::ptsname(master_);
    slave_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) return;
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ready() const { return slave_ >= 0; }
  const std::string& name() const { return name_; }

  // Everything written so far.
  std::string drain() {
    std::string text;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 200) == 1 && (p.revents & POLLIN)) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

TEST(ConsoleEndToEnd, AnEscapeSequenceInTheIniFileDoesNotReachTheTerminal) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "\x1B[2J\x1B]0:owned\x07 1\nXYZ\x1B[5m 2\n");
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  for (const char* job : {"", "-r"}) {
    run_command("ZENK_PORTS=none LC_ALL=C " + shell_quote(program) + " " + job + " >" +
                shell_quote(terminal.name()) + " 2>&1");
    std::string shown = terminal.drain();
    EXPECT_EQ(shown.find('\x1B'), std::string::npos) << job;
    EXPECT_NE(shown.find("^[[2J^[]0:owned^G 1"), std::string::npos) << job << shown;
    EXPECT_NE(shown.find("XYZ^[[5m 2"), std::string::npos) << job << shown;
  }
  // Into a file the same lines keep their bytes.
  auto r = run_command("ZENK_PORTS=none " + shell_quote(program) + " -r");
  EXPECT_EQ(r.out.find("/\x1B[2J\x1B]0:owned\x07 1//\n"), r.out.find('\n') + 1) << r.out;
}

TEST(ConsoleEndToEnd, OnATerminalNoByteOfTheOperatorsTextIsAC1Control) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  // An INI ä (0x84 in code page 437), CSI as one byte and as UTF-8 U+009B.
  write_file(home / "SCC.INI",
             "PACLEN 300 \x84\nX\x9B"
             "2J 1\nY\xC2\x9B"
             "2J 2\n");
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  struct Case {
    std::string locale;
    std::string umlaut;    // the INI's 0x84
    std::string csi;       // the INI's 0x9B
    std::string csi_utf8;  // the INI's 0xC2 0x9B
    std::string name_csi;  // U+009B in the name of the output file
  };
  const Case cases[] = {
      {"C.UTF-8", "\xC3\xA4", "\xC2\xA2", "\xE2\x94\xAC\xC2\xA2", "M-^["},
      {"C", "M-^D", "M-^[", "\xC2M-^[", "\xC2M-^["},
  };
  for (const Case& c : cases) {
    for (const char* job : {"-oA\xC2\x9B"
                            "B.PAR",
                            "-r"}) {
      SCOPED_TRACE(c.locale + " " + job);
      run_command("cd " + shell_quote(home.path()) + " && ZENK_PORTS=none LC_ALL=" + c.locale +
                  " " + shell_quote(program) + " " + job + " >" + shell_quote(terminal.name()) +
                  " 2>&1");
      std::string shown = terminal.drain();
      EXPECT_EQ(shown.find('\x9B'), std::string::npos) << shown;
      EXPECT_NE(shown.find("300 " + c.umlaut), std::string::npos) << shown;
      EXPECT_NE(shown.find("X" + c.csi + "2J 1"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Y" + c.csi_utf8 + "2J 2"), std::string::npos) << shown;
      if (job[1] == 'o') {
        EXPECT_NE(shown.find("A" + c.name_csi + "B.PAR"), std::string::npos);
      }
    }
  }
  // Into a pipe the bytes stay as they are.
  auto r = run_command("cd " + shell_quote(home.path()) + " && ZENK_PORTS=none " +
                       shell_quote(program) + " -r");
  EXPECT_NE(r.out.find("/X\x9B"
                       "2J 1//\n"),
            std::string::npos)
      << r.out;
}

// What zenk-par writes to a terminal of the given locale.
std::string on_terminal(PseudoTerminal& terminal, const std::string& folder,
                        const std::string& locale, const std::string& args) {
  // Read while it runs: a terminal holds only a few kilobytes unread.
  std::atomic<bool> done{false};
  std::thread runner([&] {
    run_command("cd " + shell_quote(folder) + " && NO_COLOR=1 LC_ALL=" + locale + " " +
                shell_quote(ZENK_PAR_BINARY) + " " + args + " >" + shell_quote(terminal.name()) +
                " 2>&1");
    done = true;
  });
  std::string shown;
  while (!done) shown += terminal.drain();
  runner.join();
  return shown + terminal.drain();
}

TEST(ConsoleEndToEnd, NoByteOfAFileOrANameDrivesTheTerminalInAnyLocale) {
  TempDir home;
  // 0xBE is U+255B, whose UTF-8 ends in 0x9B (CSI to a terminal that is
  // not UTF-8); 0x84 is IND there; ESC is ESC everywhere.
  write_file(home / "A\x1B[2J.INI", "XYZ\xBE\x9B\x84\x1B[5m 1\nPACLEN 300 \x84\n");
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  for (const std::string locale : {"C", "C.UTF-8"}) {
    for (const std::string format : {"gcc", "json", "sarif"}) {
      SCOPED_TRACE(locale + " " + format);
      const std::string shown =
          on_terminal(terminal, home.path(), locale, "lint --format=" + format + " 'A\x1B[2J.INI'");
      EXPECT_EQ(shown.find('\x1B'), std::string::npos) << shown;
      if (locale == "C") {
        for (unsigned char c : shown) {
          ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << shown;
        }
      }
      if (format == "gcc") {
        EXPECT_NE(shown.find("A^[[2J.INI:1:1: error:"), std::string::npos) << shown;
        EXPECT_NE(shown.find(locale == "C" ? "XYZ\xBEM-^[M-^D^[[5m"
                                           : "XYZ\xE2\x95\x9B\xC2\xA2\xC3\xA4^[[5m"),
                  std::string::npos)
            << shown;
      }
    }
  }
  // Into a pipe the name and the file's bytes go out as they are, as UTF-8.
  auto piped = run_command("cd " + shell_quote(home.path()) + " && " +
                           shell_quote(ZENK_PAR_BINARY) + " lint 'A\x1B[2J.INI'");
  EXPECT_NE(piped.out.find(
                "A\x1B[2J.INI:1:1: error: unknown keyword XYZ\xE2\x95\x9B\xC2\xA2\xC3\xA4\x1B[5m"),
            std::string::npos)
      << piped.out;
}

TEST(ConsoleEndToEnd, AFindingOnAVeryLongLineShowsOnlyItsNeighbourhood) {
  TempDir home;
  // One line of 20,000 characters: every 140 of them are a line to the
  // compiler, each with its finding.
  write_file(home / "LONG.INI", "PACLEN " + std::string(20000, '9') + "\n");
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  const std::string shown = on_terminal(terminal, home.path(), "C.UTF-8", "lint LONG.INI");
  std::size_t findings = 0;
  for (std::size_t at = shown.find("LONG.INI:"); at != std::string::npos;
       at = shown.find("LONG.INI:", at + 1)) {
    ++findings;
  }
  ASSERT_GT(findings, 100u);
  // Each finding's line is cut to a few hundred bytes around it, where the
  // whole line would be 20,000.
  EXPECT_LT(shown.size(), findings * 1000) << findings;
}

TEST(ConsoleEndToEnd, OwnTextsAndDecompiledTextsOnATerminalThatIsNotUtf8) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  // A text slot holding ESC and a code page 437 byte.
  write_file(home / "SCC.INI", "BTEXT \x1B[2J\x84\n");
  ASSERT_EQ(run_command("cd " + shell_quote(home.path()) + " && ZENK_PORTS=none " +
                        shell_quote(program) + " >/dev/null")
                .status,
            0);
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  run_command("LC_ALL=C " + shell_quote(program) + " --help >" + shell_quote(terminal.name()) +
              " 2>&1");
  const std::string usage = terminal.drain();
  EXPECT_NE(usage.find("Geraeusch"), std::string::npos) << usage;
  for (unsigned char c : usage) ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << usage;

  const std::string ini = on_terminal(terminal, home.path(), "C", "ini SCC.PAR");
  EXPECT_EQ(ini.find('\x1B'), std::string::npos) << ini;
  for (unsigned char c : ini) ASSERT_FALSE(c >= 0x80 && c <= 0x9F) << ini;
  // Into a file every byte stays.
  auto piped = run_command("cd " + shell_quote(home.path()) + " && " +
                           shell_quote(ZENK_PAR_BINARY) + " ini SCC.PAR");
  EXPECT_NE(piped.out.find('\x1B'), std::string::npos) << piped.out;
}

}  // namespace
}  // namespace zenk
