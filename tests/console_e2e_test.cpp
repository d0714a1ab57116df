// What the built program does with its console: a console that cannot take
// the output, a terminal that must not be driven by the operator's text, and
// a resident block that a failed -p run leaves alone.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace zenk
