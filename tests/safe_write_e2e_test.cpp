// The built program against a failing or hostile machine: kills at every
// write-like system call and at random moments, links planted by another
// user, devices and FIFOs as input and output, read-only files, and the
// permissions of a parameter file that holds passwords. CI runs these as
// root, which is where root's powers must be held back.
//
// Every run goes through `timeout -s KILL`: a run that hangs is killed and
// its status (137) fails the test.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::file_exists;
using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

constexpr int kKilled = 137;  // 128 + SIGKILL, as the shell reports it

const std::string kExampleIni = std::string(ZENK_SOURCE_DIR) + "/examples/SCC.INI";

bool is_root() { return ::geteuid() == 0; }

// Runs a command line with a watchdog; returns the exit status and output.
zenk::testing::RunResult run_bounded(const std::string& command, int seconds = 5) {
  auto r = run_command("timeout -s KILL " + std::to_string(seconds) + " sh -c " +
                       shell_quote(command) + " 2>&1; echo \"<$?>\"");
  std::size_t mark = r.out.rfind('<');
  zenk::testing::RunResult result;
  result.out = r.out.substr(0, mark);
  result.status = std::atoi(r.out.c_str() + mark + 1);
  return result;
}

std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

// A help file with room for a new index, many topics and a long text, so
// that the new file is written in several pieces.
std::string large_help_file(int topics, std::size_t text_bytes) {
  std::string file;
  for (int i = 0; i < topics + 40; ++i) file += std::string(60, ' ') + "\r\n";
  for (int i = 0; i < topics; ++i) {
    file += "\\\\Topic" + std::to_string(i) + "\r\nSee ^Topic" + std::to_string((i * 7) % topics) +
            "^.\r\n";
    file += std::string(40, 'x') + "\r\n";
  }
  while (file.size() < text_bytes) file += std::string(70, 'y') + "\r\n";
  return file;
}

// One folder with the program and its data files, put back to the old
// state before every run.
struct JobFolder {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  std::map<std::string, std::string> old_files;
  std::string target;     // the file the job writes
  std::string new_bytes;  // what it holds after an undisturbed run
  std::string arguments;

  // Puts the target back; the inputs are written once, so that the INI
  // file's time stamp, which goes into the block, stays the same.
  void reset() {
    for (const auto& [name, data] : old_files) {
      if (name == target || !file_exists(home / name)) write_file(home / name, data);
    }
    for (const auto& name : names_in(home.path())) {
      if (name != "zenk" && !old_files.count(name)) std::filesystem::remove(home / name);
    }
  }

  std::string invocation() const { return shell_quote(program) + arguments; }
  std::string command() const { return "cd / && ZENK_PORTS=none " + invocation(); }

  // The target holds its old bytes or the new ones, and nothing else lies
  // in the folder; a left temporary file is counted in leftovers.
  void expect_old_or_new(const std::string& trace, int& leftovers) {
    SCOPED_TRACE(trace);
    std::string now = read_file(home / target);
    EXPECT_TRUE(now == old_files[target] || now == new_bytes)
        << "mixed file, " << now.size() << " bytes";
    for (const auto& name : names_in(home.path())) {
      if (name == "zenk" || old_files.count(name)) continue;
      EXPECT_EQ(name.rfind("." + target + ".", 0), 0u) << "unexpected file " << name;
      ++leftovers;
    }
  }
};

void prepare_compile(JobFolder& s) {
  s.old_files["SCC.INI"] = read_file(kExampleIni);
  s.old_files["SCC.PWD"] = "secret one\r\nsecret two\r\n";
  s.old_files["SCC.PAR"] = std::string(5688, 'o');
  s.target = "SCC.PAR";
  s.reset();
  EXPECT_EQ(run_bounded(s.command()).status, 0);
  s.new_bytes = read_file(s.home / "SCC.PAR");
  EXPECT_EQ(s.new_bytes.size(), 5688u);
  s.reset();
}

void prepare_help(JobFolder& s, std::size_t text_bytes) {
  s.old_files["TERMHELP.SCC"] = large_help_file(400 - 1, text_bytes);
  s.target = "TERMHELP.SCC";
  s.arguments = " -h";
  s.reset();
  auto r = run_bounded(s.command());
  EXPECT_EQ(r.status, 0) << r.out;
  s.new_bytes = read_file(s.home / "TERMHELP.SCC");
  EXPECT_NE(s.new_bytes, s.old_files["TERMHELP.SCC"]);
  s.reset();
}

// A kill at the n-th call of each write-like system call, for every n up
// to the run's last call. The only leftover allowed is a kill at the
// rename that would have put the finished file in place. syncs: the file,
// and for the parameter file its folder as well.
void kill_at_every_call(JobFolder& s, int syncs) {
  std::map<std::string, int> kills;
  for (std::string call :
       {"write", "pwrite64", "copy_file_range", "fsync", "fdatasync", "fchmod", "fchown", "linkat",
        "rename", "renameat", "renameat2", "unlink", "unlinkat"}) {
    for (int n = 1;; ++n) {
      s.reset();
      auto r = run_bounded("cd / && ZENK_PORTS=none strace -o /dev/null -f -e trace=" + call +
                               " -e inject=" + call + ":signal=KILL:when=" + std::to_string(n) +
                               " " + s.invocation(),
                           20);
      int leftovers = 0;
      s.expect_old_or_new(call + " #" + std::to_string(n), leftovers);
      bool killed_at_rename = call.rfind("rename", 0) == 0 && r.status == kKilled;
      if (!killed_at_rename) {
        EXPECT_EQ(leftovers, 0) << call << " #" << n;
      }
      if (r.status != kKilled) break;  // the run got past its last such call
      ++kills[call];
      ASSERT_LT(n, 400) << call;
    }
  }
  // The run was stopped while writing, syncing and renaming.
  EXPECT_GE(kills["write"], 2);
  EXPECT_GE(kills["fsync"], syncs);
  EXPECT_GE(kills["rename"] + kills["renameat"] + kills["renameat2"], 1);
}

// strace comes from a CI step of its own (.ci/steps/safe-write-tools.sh),
// which runs these tests again with ZENK_REQUIRE_STRACE set.
bool have_strace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

#define REQUIRE_STRACE()                                                   \
  do {                                                                     \
    if (!have_strace()) {                                                  \
      if (std::getenv("ZENK_REQUIRE_STRACE")) GTEST_FAIL() << "no strace"; \
      GTEST_SKIP() << "strace is not installed";                           \
    }                                                                      \
  } while (false)

TEST(SafeWriteEndToEnd, KillAtEveryWriteLikeCallOfACompile) {
  REQUIRE_STRACE();
  JobFolder s;
  prepare_compile(s);
  kill_at_every_call(s, 2);
}

TEST(SafeWriteEndToEnd, KillAtEveryWriteLikeCallOfTheHelpIndex) {
  REQUIRE_STRACE();
  JobFolder s;
  prepare_help(s, 300'000);
  kill_at_every_call(s, 1);
}

// A file-size limit makes the write fail part-way: the "Fatal:" line, exit
// status 1, the old file as it was and nothing beside it.
TEST(SafeWriteEndToEnd, FileSizeLimitLeavesTheOldFile) {
  JobFolder help;
  prepare_help(help, 300'000);
  JobFolder compile;
  prepare_compile(compile);
  for (JobFolder* s : {&help, &compile}) {
    SCOPED_TRACE(s->target);
    auto r = run_bounded("trap '' XFSZ; ulimit -f 4; " + s->command());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("kann nicht geschrieben werden!\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Fatal:"), r.out.rfind("Fatal:"));
    int leftovers = 0;
    s->expect_old_or_new("ulimit", leftovers);
    EXPECT_EQ(leftovers, 0);
    EXPECT_TRUE(read_file(s->home / s->target) == s->old_files[s->target]);
  }
}

// Kills at random moments of a run: SIGKILL may leave a temporary file in
// a rare case, a stop by INT, TERM, HUP or QUIT never does.
void kill_at_random_moments(JobFolder& s, int kills) {
  const char* argument = s.arguments.empty() ? nullptr : "-h";
  auto start = [&]() {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("ZENK_PORTS", "none", 1);
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);  // QUIT would leave a core file
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(s.program.c_str(), s.program.c_str(), argument, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  // How long an undisturbed run takes, to spread the kills over it.
  s.reset();
  auto begin = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start(), &status, 0);
  auto took = std::chrono::steady_clock::now() - begin;
  ASSERT_TRUE(WIFEXITED(status));

  std::mt19937 random(20261213);
  int sigkill_leftovers = 0;
  const int signals[] = {SIGKILL, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int i = 0; i < kills; ++i) {
    int signal = signals[i % 5 == 0 ? 1 + (i / 5) % 4 : 0];
    s.reset();
    auto delay = std::chrono::duration_cast<std::chrono::microseconds>(took) *
                 std::uniform_real_distribution<double>(0.0, 1.2)(random);
    pid_t pid = start();
    std::this_thread::sleep_for(delay);
    ::kill(pid, signal);
    ::waitpid(pid, &status, 0);
    int leftovers = 0;
    s.expect_old_or_new("kill " + std::to_string(i) + " signal " + std::to_string(signal),
                        leftovers);
    if (signal == SIGKILL) {
      sigkill_leftovers += leftovers;
      // A kill can leave a temporary file only in the instant between
      // naming the finished new file and the rename: it then holds all of
      // the new bytes, and the old file is still in place. How often a
      // random kill meets that instant depends on the machine's load, so
      // this, not a count, is what tells the instant from a longer one.
      for (const auto& name : names_in(s.home.path())) {
        if (name == "zenk" || s.old_files.count(name)) continue;
        EXPECT_TRUE(read_file(s.home / name) == s.new_bytes) << "incomplete leftover " << name;
        EXPECT_TRUE(read_file(s.home / s.target) == s.old_files[s.target]);
      }
    } else {
      EXPECT_EQ(leftovers, 0) << "signal " << signal;
    }
  }
  // A name that lived longer than that instant would be met far more often.
  EXPECT_LE(sigkill_leftovers * 20, kills);
}

TEST(SafeWriteEndToEnd, KillsAtRandomMoments) {
  JobFolder help;
  prepare_help(help, 3'000'000);
  kill_at_random_moments(help, 200);
  JobFolder compile;
  prepare_compile(compile);
  kill_at_random_moments(compile, 200);
}

TEST(SafeWriteEndToEnd, LinkPlantedByAnotherUserIsNotWrittenThrough) {
  if (!is_root()) GTEST_SKIP() << "planting a link as another user needs root";
  TempDir root;
  ::chmod(root.path().c_str(), 0755);
  write_file(root / "precious", "root's own file");
  ::chmod((root / "precious").c_str(), 0644);
  std::string shared = root / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
  std::string program = zenk::testing::install_program(shared);
  write_file(shared + "/SCC.INI", read_file(kExampleIni));
  for (const char* name : {"SCC.PAR", "TERMHELP.SCC"}) {
    auto plant =
        run_bounded("setpriv --reuid=65534 --regid=65534 --clear-groups ln -s " +
                    shell_quote(root / "precious") + " " + shell_quote(shared + "/" + name));
    ASSERT_EQ(plant.status, 0) << plant.out;
  }

  auto compile = run_bounded("cd / && ZENK_PORTS=none " + shell_quote(program));
  EXPECT_EQ(compile.status, 1);
  EXPECT_NE(compile.out.find("\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n"),
            std::string::npos)
      << compile.out;
  auto help = run_bounded("cd / && " + shell_quote(program) + " -h");
  EXPECT_EQ(help.status, 1);
  EXPECT_NE(help.out.find("\aFatal: Helpfile TERMHELP.SCC kann nicht geschrieben werden!\n"),
            std::string::npos)
      << help.out;
  EXPECT_EQ(read_file(root / "precious"), "root's own file");
  EXPECT_EQ(names_in(shared),
            (std::set<std::string>{"SCC.INI", "SCC.PAR", "TERMHELP.SCC", "zenk"}));

  // The operator's own link is written through, to the file it names.
  std::filesystem::remove(shared + "/SCC.PAR");
  ::symlink((root / "precious").c_str(), (shared + "/SCC.PAR").c_str());
  EXPECT_EQ(run_bounded("cd / && ZENK_PORTS=none " + shell_quote(program)).status, 0);
  EXPECT_EQ(read_file(root / "precious").size(), 5688u);
  EXPECT_TRUE(S_ISLNK(mode_of(shared + "/SCC.PAR")));
}

TEST(SafeWriteEndToEnd, DevicesAndFifosAsOutputAreWrittenInto) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  auto run = [&](const std::string& out) {
    return run_bounded("cd / && ZENK_PORTS=none " + shell_quote(program) + " -o" + out);
  };

  auto null = run("/dev/null");
  EXPECT_EQ(null.status, 0) << null.out;
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));

  if (::mknod((home / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    EXPECT_EQ(run(home / "null").status, 0);
    EXPECT_TRUE(S_ISCHR(mode_of(home / "null")));
  } else if (is_root()) {
    ADD_FAILURE() << "mknod failed as root";
  }

  ASSERT_EQ(::mkfifo((home / "fifo").c_str(), 0644), 0);
  auto unread = run(home / "fifo");  // nobody reads: refused at once
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.out.find("kann nicht geschrieben werden!"), std::string::npos);
  auto read =
      run_bounded("cat " + shell_quote(home / "fifo") + " > " + shell_quote(home / "from-fifo") +
                  " & sleep 0.2; cd / && " + "ZENK_PORTS=none " + shell_quote(program) + " -o" +
                  home / "fifo" + "; status=$?; wait; exit $status");
  EXPECT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read_file(home / "from-fifo").size(), 5688u);
  EXPECT_TRUE(S_ISFIFO(mode_of(home / "fifo")));

  std::filesystem::create_directory(home / "dir");
  auto dir = run(home / "dir");
  EXPECT_EQ(dir.status, 1);
  EXPECT_NE(dir.out.find("\aFatal: Parameterfile "), std::string::npos);
}

TEST(SafeWriteEndToEnd, InputsThatAreNoRegularFilesEndAtOnce) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  ASSERT_EQ(::mkfifo((home / "fifo").c_str(), 0644), 0);
  const std::string run = "cd / && ZENK_PORTS=none " + shell_quote(program);
  struct Case {
    std::string arguments;
    std::string help_link;  // what TERMHELP.SCC links to, if anything
    std::string message;
  } cases[] = {
      {" -i/dev/zero", "", "Parameterfile /DEV/ZERO nicht gefunden\n"},
      {" -i" + home / "fifo", "", " nicht gefunden\n"},
      {" -i" + home / "fifo" + " -r", "", " nicht gefunden\n"},
      {" -h", "/dev/zero", "Helpfile TERMHELP.SCC nicht gefunden\n"},
      {" -h", home / "fifo", "Helpfile TERMHELP.SCC nicht gefunden\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + " " + c.help_link);
    std::filesystem::remove(home / "TERMHELP.SCC");
    if (!c.help_link.empty()) ::symlink(c.help_link.c_str(), (home / "TERMHELP.SCC").c_str());
    auto r = run_bounded(run + c.arguments, 2);
    EXPECT_NE(r.status, kKilled) << "the run did not end";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(SafeWriteEndToEnd, PasswordsMakeTheParameterFileOwnerOnly) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string run = "cd / && umask 022 && ZENK_PORTS=none " + shell_quote(program);
  ASSERT_EQ(run_bounded(run).status, 0);
  EXPECT_EQ(mode_of(home / "SCC.PAR") & 07777, 0644u);

  write_file(home / "SCC.PWD", "secret one\r\nsecret two\r\n");
  ASSERT_EQ(run_bounded(run).status, 0);
  EXPECT_EQ(mode_of(home / "SCC.PAR") & 07777, 0600u);

  // Also when SCC.PAR is the operator's link to a wider file.
  write_file(home / "elsewhere.par", "");
  ::chmod((home / "elsewhere.par").c_str(), 0664);
  std::filesystem::remove(home / "SCC.PAR");
  ::symlink("elsewhere.par", (home / "SCC.PAR").c_str());
  ASSERT_EQ(run_bounded(run).status, 0);
  EXPECT_EQ(mode_of(home / "elsewhere.par") & 07777, 0600u);
  EXPECT_EQ(read_file(home / "elsewhere.par").size(), 5688u);
}

TEST(SafeWriteEndToEnd, ReadOnlyFilesAreLeftAloneEvenByRoot) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  const std::string run = "cd / && ZENK_PORTS=none " + shell_quote(program);
  const std::string help = large_help_file(20, 4000);
  write_file(home / "TERMHELP.SCC", help);
  write_file(home / "SCC.INI", read_file(kExampleIni));
  write_file(home / "SCC.PAR", "old parameters");
  for (const char* name : {"TERMHELP.SCC", "SCC.INI", "SCC.PAR"}) {
    ::chmod((home / name).c_str(), 0444);
  }

  auto indexed = run_bounded(run + " -h");
  EXPECT_EQ(indexed.status, 1);
  EXPECT_EQ(indexed.out, "Helpfile TERMHELP.SCC nicht gefunden\n");
  EXPECT_EQ(read_file(home / "TERMHELP.SCC"), help);

  auto echoed = run_bounded(run + " -r");
  EXPECT_EQ(echoed.status, 1);
  EXPECT_EQ(echoed.out, "Parameterfile SCC.INI nicht gefunden\n");

  auto compiled = run_bounded(run);
  EXPECT_EQ(compiled.status, 1);
  EXPECT_NE(compiled.out.find("\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n"),
            std::string::npos)
      << compiled.out;
  EXPECT_EQ(read_file(home / "SCC.PAR"), "old parameters");
  EXPECT_EQ(mode_of(home / "SCC.PAR") & 07777, 0444u);
}

TEST(SafeWriteEndToEnd, NamesWithADriveLetterOpenNothing) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "A:X.INI", "PACLEN 100\r\n");
  const std::string run = "cd / && ZENK_PORTS=none " + shell_quote(program);
  auto in = run_bounded(run + " -iA:X.INI -oOUT.PAR");
  EXPECT_EQ(in.status, 1);
  EXPECT_EQ(in.out.rfind("Parameterfile A:X.INI nicht gefunden\n", 0), 0u) << in.out;
  auto out = run_bounded(run + " -oA:X.PAR");
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.out.find("\aFatal: Parameterfile A:X.PAR kann nicht geschrieben werden!\n"),
            std::string::npos);
  EXPECT_EQ(names_in(home.path()), (std::set<std::string>{"A:X.INI", "OUT.PAR", "zenk"}));
}

}  // namespace
}  // namespace zenk

namespace zenk {
namespace {

constexpr uid_t kNobody = 65534;

// A link of another user anywhere on the path, a folder's as much as the
// file's, is refused: the file behind it stays as it was.
TEST(SafeWriteEndToEnd, FolderLinkOfAnotherUserOnThePathIsRefused) {
  if (!is_root()) GTEST_SKIP() << "giving a link to another user needs root";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  std::filesystem::create_directory(home / "v");
  write_file(home / "v/real.PAR", "precious");
  write_file(home / "v/TERMHELP.SCC", large_help_file(20, 4000));
  ASSERT_EQ(::symlink("v", (home / "sub").c_str()), 0);
  ASSERT_EQ(::lchown((home / "sub").c_str(), kNobody, kNobody), 0);
  const std::string run = "cd / && ZENK_PORTS=none " + shell_quote(program);

  auto compile = run_bounded(run + " -osub/real.PAR");
  EXPECT_EQ(compile.status, 1);
  EXPECT_NE(
      compile.out.find("\aFatal: Parameterfile SUB/REAL.PAR kann nicht geschrieben werden!\n"),
      std::string::npos)
      << compile.out;
  EXPECT_EQ(read_file(home / "v/real.PAR"), "precious");

  // The same link reached through a link of the file's own.
  ASSERT_EQ(::symlink("sub/real.PAR", (home / "SCC.PAR").c_str()), 0);
  EXPECT_EQ(run_bounded(run).status, 1);
  EXPECT_EQ(read_file(home / "v/real.PAR"), "precious");

  // A memory image behind that link is refused the same way.
  write_file(home / "v/mem.img", std::string(0x20000, 'm'));
  auto image =
      run_bounded("cd / && ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(home / "sub/mem.img") + " " +
                  shell_quote(program) + " -p4196");
  EXPECT_EQ(image.status, 1);
  EXPECT_NE(image.out.find("Speicherabbild"), std::string::npos) << image.out;
  EXPECT_EQ(read_file(home / "v/mem.img"), std::string(0x20000, 'm'));

  // Once the folder link is root's own, it is followed.
  ASSERT_EQ(::lchown((home / "sub").c_str(), 0, 0), 0);
  EXPECT_EQ(run_bounded(run).status, 0);
  EXPECT_EQ(read_file(home / "v/real.PAR").size(), 5688u);
}

bool have_acl_tools() {
  return std::system("setfacl --version >/dev/null 2>&1 && setfattr --version >/dev/null 2>&1") ==
         0;
}

// A replaced file keeps its access list and its user attributes: the group
// gains no write, the other user loses no access.
TEST(SafeWriteEndToEnd, AccessListAndAttributesAreKept) {
  if (!have_acl_tools()) GTEST_SKIP() << "setfacl and setfattr are not installed";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  write_file(home / "SCC.PAR", std::string(5688, 'o'));
  write_file(home / "TERMHELP.SCC", large_help_file(20, 4000));
  const std::string acl = "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---";
  for (const char* name : {"SCC.PAR", "TERMHELP.SCC"}) {
    std::string file = shell_quote(home / name);
    auto set = run_bounded("setfacl -m " + acl + " " + file +
                           " && setfattr -n user.origin -v kept " + file);
    if (set.status != 0) GTEST_SKIP() << "no access lists here: " << set.out;
  }
  const std::string run = "cd / && ZENK_PORTS=none " + shell_quote(program);
  ASSERT_EQ(run_bounded(run).status, 0);
  auto help = run_bounded(run + " -h");
  ASSERT_EQ(help.status, 0) << help.out;
  for (const char* name : {"SCC.PAR", "TERMHELP.SCC"}) {
    SCOPED_TRACE(name);
    std::string file = shell_quote(home / name);
    auto got = run_bounded("getfacl -pcn " + file +
                           " | grep -v '^$'; getfattr --absolute-names --only-values -n "
                           "user.origin " +
                           file);
    EXPECT_EQ(got.out, "user::rw-\nuser:65534:rw-\ngroup::r--\nmask::rw-\nother::---\nkept");
  }
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);

  // The password-bearing file keeps its attributes but no access list.
  write_file(home / "SCC.PWD", "secret one\r\nsecret two\r\n");
  ASSERT_EQ(run_bounded(run).status, 0);
  auto got =
      run_bounded("getfacl -pcn " + shell_quote(home / "SCC.PAR") +
                  " | grep -v '^$'; getfattr --absolute-names --only-values -n user.origin " +
                  shell_quote(home / "SCC.PAR"));
  EXPECT_EQ(got.out, "user::rw-\ngroup::---\nother::---\nkept");
}

// Whoever owns the passwords owns their compiled copy: a parameter file
// that another user planted does not receive them.
TEST(SafeWriteEndToEnd, PasswordsGoToTheOwnerOfThePasswordFile) {
  if (!is_root()) GTEST_SKIP() << "files of another user need root";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  write_file(home / "SCC.PWD", "secret one\r\nsecret two\r\n");
  ::chmod((home / "SCC.PWD").c_str(), 0600);
  write_file(home / "SCC.PAR", std::string(5688, 'o'));
  ::chmod((home / "SCC.PAR").c_str(), 0644);
  ASSERT_EQ(::chown((home / "SCC.PAR").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(run_bounded("cd / && ZENK_PORTS=none " + shell_quote(program)).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat((home / "SCC.PAR").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // An operator's SCC.PWD makes the file the operator's, root's run or not.
  ASSERT_EQ(::chown((home / "SCC.PWD").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(run_bounded("cd / && ZENK_PORTS=none " + shell_quote(program)).status, 0);
  ASSERT_EQ(::stat((home / "SCC.PAR").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// -p writes the image by checked writes: a hole that a full disk cannot
// fill gives the "Fatal:" line and leaves every byte of the image.
TEST(SafeWriteEndToEnd, MemoryImageOnAFullDiskStaysAsItWas) {
  if (!is_root()) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string mount = home / "m";
  std::filesystem::create_directory(mount);
  if (std::system(
          ("mount -t tmpfs -o size=256k tmpfs " + shell_quote(mount) + " 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  const std::string image = mount + "/mem.img";
  auto filled = run_bounded(
      "truncate -s 1M " + shell_quote(image) + " && dd if=/dev/zero of=" + shell_quote(image) +
      " bs=4096 seek=1 count=1 conv=notrunc 2>/dev/null; dd if=/dev/zero of=" +
      shell_quote(mount + "/fill") + " bs=4k 2>/dev/null; true");
  std::string before = read_file(image);
  auto r = run_bounded("cd / && ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(image) + " " +
                       shell_quote(program) + " -p4196");
  std::string after = read_file(image);
  std::system(("umount " + shell_quote(mount)).c_str());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("\aFatal: Speicherabbild " + image + " kann nicht geschrieben werden!\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(after.size(), std::size_t{1} << 20);
  EXPECT_TRUE(after == before) << "the image changed";
}

// The image obeys the data files' rules: read-only and foreign links refused.
TEST(SafeWriteEndToEnd, ReadOnlyAndForeignLinkedImagesAreRefused) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string blank(0x20000, 'm');
  write_file(home / "ro.img", blank);
  ::chmod((home / "ro.img").c_str(), 0444);
  write_file(home / "real.img", blank);
  ::symlink("real.img", (home / "link.img").c_str());
  if (is_root()) ::lchown((home / "link.img").c_str(), kNobody, kNobody);
  for (const char* name : {"ro.img", "link.img"}) {
    if (std::string(name) == "link.img" && !is_root()) continue;
    SCOPED_TRACE(name);
    auto r = run_bounded("cd / && ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(home / name) + " " +
                         shell_quote(program) + " -p4196");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\aFatal: Speicherabbild " + home / name +
                         " kann nicht ge\x94"
                         "ffnet werden!\n");
  }
  EXPECT_EQ(read_file(home / "ro.img"), blank);
  EXPECT_EQ(read_file(home / "real.img"), blank);
}

// No file without a write bit is opened for update, even for a moment.
TEST(SafeWriteEndToEnd, ReadOnlyFilesAreNeverOpenedForUpdate) {
  REQUIRE_STRACE();
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "TERMHELP.SCC", large_help_file(20, 4000));
  write_file(home / "SCC.INI", read_file(kExampleIni));
  ::chmod((home / "TERMHELP.SCC").c_str(), 0444);
  ::chmod((home / "SCC.INI").c_str(), 0444);
  for (const char* option : {" -h", " -r"}) {
    SCOPED_TRACE(option);
    // The leak check cannot run under a tracer.
    auto r = run_bounded(
        "cd / && ZENK_PORTS=none ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
        "strace -f -e "
        "trace=open,openat -o " +
        shell_quote(home / "trace") + " " + shell_quote(program) + option);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("nicht gefunden"), std::string::npos) << r.out;
    std::string trace = read_file(home / "trace");
    for (const char* name : {"TERMHELP.SCC", "SCC.INI"}) {
      std::size_t at = 0;
      while ((at = trace.find(name, at)) != std::string::npos) {
        std::size_t end = trace.find('\n', at);
        EXPECT_EQ(trace.substr(at, end - at).find("O_RDWR"), std::string::npos)
            << trace.substr(at, end - at);
        at = end;
      }
    }
  }
}

}  // namespace
}  // namespace zenk

namespace zenk {
namespace {

// When the unnamed new file cannot be given a name (no /proc, and linking
// the descriptor refused, as older kernels refuse it to all but root), the
// bytes go into a named temporary file instead and the compile succeeds.
// strace makes every link fail.
TEST(SafeWriteEndToEnd, NamedTemporaryFileWhenTheUnnamedOneCannotBeLinked) {
  REQUIRE_STRACE();
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  write_file(home / "SCC.PAR", std::string(5688, 'o'));
  // A sanitizer build's leak check does not work under strace.
  auto r =
      run_bounded("cd / && ZENK_PORTS=none ASAN_OPTIONS=detect_leaks=0 strace -f -o " +
                  shell_quote(home / "trace") +
                  " -e trace=linkat,openat -e inject=linkat:error=EPERM " + shell_quote(program));
  EXPECT_EQ(r.status, 0) << r.out;
  std::string trace = read_file(home / "trace");
  std::filesystem::remove(home / "trace");
  EXPECT_NE(trace.find("O_TMPFILE"), std::string::npos);
  EXPECT_NE(trace.find("O_CREAT|O_EXCL"), std::string::npos) << trace;
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);
  EXPECT_NE(read_file(home / "SCC.PAR"), std::string(5688, 'o'));
  EXPECT_EQ(names_in(home.path()), (std::set<std::string>{"SCC.INI", "SCC.PAR", "zenk"}));
}

}  // namespace
}  // namespace zenk

namespace zenk {
namespace {

// A run stopped for a moment by strace: SIGSTOP injected at the program's
// n-th call of one system call takes effect as that call returns; the test
// then changes the files (as another program would in that instant) and
// lets the program go on. The window is held open, not hoped for.
struct StoppedRun {
  int status = -1;
  std::string out;
  std::string trace;     // every traced call, with -y's file names
  bool stopped = false;  // the run got as far as the n-th call
};

StoppedRun run_stopped(const std::string& environment, const std::string& invocation,
                       const std::string& call, int n, const std::function<void()>& meanwhile,
                       const std::string& also_traced = "") {
  TempDir scratch;
  const std::string trace = scratch / "trace";
  const std::string out = scratch / "out";
  // The sanitizers' leak check cannot run under a tracer.
  const std::string command =
      "cd / && exec env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " + environment +
      " strace -f -y -o " + shell_quote(trace) + " -e trace=" + call +
      (also_traced.empty() ? "" : "," + also_traced) + " -e inject=" + call +
      ":signal=STOP:when=" + std::to_string(n) + " " + invocation + " >" + shell_quote(out) +
      " 2>&1";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  StoppedRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool ended = false;
  while (!ended) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (ended) break;
    std::string lines = read_file(trace);
    std::size_t at = lines.find(" --- stopped by SIGSTOP ---");
    if (at != std::string::npos) {
      std::size_t line = lines.rfind('\n', at);
      pid_t program = std::atoi(lines.c_str() + (line == std::string::npos ? 0 : line + 1));
      run.stopped = true;
      meanwhile();
      ::kill(program, SIGCONT);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the run neither stopped nor ended";
      ::kill(pid, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended) ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = read_file(out);
  run.trace = read_file(trace);
  return run;
}

const std::string kChanged =
    "\aFatal: Helpfile TERMHELP.SCC wurde w\x84hrend der Indizierung ge\x84ndert!\n";

// A write to the help file while the new file is synced, the slowest step
// on a real disk: an append, and a store through a shared mapping that was
// dirty before the run, which changes neither the size nor the times. The
// write is seen at the last look before the rename and kept.
TEST(SafeWriteEndToEnd, HelpFileWrittenDuringTheSyncKeepsTheWrite) {
  REQUIRE_STRACE();
  const std::string help = large_help_file(40, 200'000);
  for (const char* writer : {"append", "mapping"}) {
    SCOPED_TRACE(writer);
    TempDir home;
    std::string program = zenk::testing::install_program(home.path());
    const std::string file = home / "TERMHELP.SCC";
    write_file(file, help);
    std::string expected = help;
    int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    char* map =
        static_cast<char*>(::mmap(nullptr, help.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(map, MAP_FAILED);
    const std::size_t last = help.size() - 3;  // a 'y' of the last line
    map[last] = 'y';  // the page is written once before, so the next store changes no time
    std::function<void()> write;
    if (std::string(writer) == "append") {
      write = [&] {
        std::ofstream(file, std::ios::app | std::ios::binary) << "Neu\r\n";
        expected += "Neu\r\n";
      };
    } else {
      write = [&] {
        map[last] = 'z';
        expected[last] = 'z';
      };
    }
    auto r = run_stopped("ZENK_PORTS=none", shell_quote(program) + " -h", "fsync", 1, write);
    ::munmap(map, help.size());
    ::close(fd);
    EXPECT_TRUE(r.stopped) << r.trace;
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(kChanged), std::string::npos) << r.out;
    EXPECT_TRUE(read_file(file) == expected) << "the write was lost";
    EXPECT_EQ(names_in(home.path()), (std::set<std::string>{"TERMHELP.SCC", "zenk"}));
  }
}

// An image cut short between the look at its size and the write is not
// made long again: the run refuses, the image keeps the length the other
// program gave it. The stop is at the room-making call between the two.
TEST(SafeWriteEndToEnd, MemoryImageCutShortBeforeTheWriteStaysShort) {
  REQUIRE_STRACE();
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string image = home / "mem.img";
  write_file(image, std::string(0x20000, 'm'));
  auto r = run_stopped("ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(image),
                       shell_quote(program) + " -p268435456", "fallocate", 1,
                       [&] { ASSERT_EQ(::truncate(image.c_str(), 100), 0); });
  EXPECT_TRUE(r.stopped) << r.trace;
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("\aFatal: Speicherabbild " + image + " kann nicht geschrieben werden!\n"),
            std::string::npos)
      << r.out;
  const std::string after = read_file(image);
  EXPECT_EQ(after.size(), 100u);
  EXPECT_TRUE(after == std::string(100, 'm'));
}

// The program run as uid (with the given supplementary groups), or as root
// for uid 0.
std::string as_user(uid_t uid, const std::string& groups = "") {
  if (uid == 0) return "";
  std::string id = std::to_string(uid);
  return "setpriv --reuid=" + id + " --regid=" + id +
         (groups.empty() ? " --clear-groups " : " --groups=" + groups + " ");
}

// Whenever SCC.PWD was read, the output is a regular file, or a FIFO or
// device of the running user or of root: a FIFO that another user planted
// receives no byte. -o/dev/null, root's device, keeps working.
TEST(SafeWriteEndToEnd, PasswordsGoIntoNoFifoOfAnotherUser) {
  if (!is_root()) GTEST_SKIP() << "FIFOs of other users need root";
  struct Case {
    uid_t runner, fifo_owner;
    bool refused;
  } cases[] = {
      {0, kNobody, true},  {0, 0, false},      {kNobody, kNobody, false},
      {kNobody, 0, false}, {kNobody, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("run by " + std::to_string(c.runner) + ", FIFO of " +
                 std::to_string(c.fifo_owner));
    TempDir home;
    ::chmod(home.path().c_str(), 0777);
    std::string program = zenk::testing::install_program(home.path());
    write_file(home / "SCC.INI", read_file(kExampleIni));
    write_file(home / "SCC.PWD", "secret one\r\nsecret two\r\n");
    ::chmod((home / "SCC.PWD").c_str(), 0600);
    ASSERT_EQ(::chown((home / "SCC.PWD").c_str(), c.runner, c.runner), 0);
    const std::string fifo = home / "SCC.PAR";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ::chmod(fifo.c_str(), 0666);
    ASSERT_EQ(::chown(fifo.c_str(), c.fifo_owner, c.fifo_owner), 0);
    // The reader holds the FIFO open before the run (the shell's own open
    // for writing waits for it) and reads to the end after it.
    auto r =
        run_bounded("cat " + shell_quote(fifo) + " > " + shell_quote(home / "got") + " & exec 3>" +
                    shell_quote(fifo) + "; cd / && ZENK_PORTS=none " + as_user(c.runner) +
                    shell_quote(program) + "; status=$?; exec 3>&-; wait; exit $status");
    if (c.refused) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.out.find("\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(read_file(home / "got").size(), 0u);
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(read_file(home / "got").size(), 5688u);
    }
    auto null = run_bounded("cd / && ZENK_PORTS=none " + as_user(c.runner) + shell_quote(program) +
                            " -o/dev/null");
    EXPECT_EQ(null.status, 0) << null.out;
  }
}

// The memory image of -p follows the same rule: an image of another user
// never receives a block that holds passwords.
TEST(SafeWriteEndToEnd, PasswordsGoIntoNoMemoryImageOfAnotherUser) {
  if (!is_root()) GTEST_SKIP() << "files of another user need root";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string image = home / "mem.img";
  const std::string blank(0x20000, 'm');
  for (bool passwords : {true, false}) {
    for (uid_t owner : {kNobody, uid_t{0}}) {
      SCOPED_TRACE(std::string(passwords ? "passwords, " : "no passwords, ") + "image of " +
                   std::to_string(owner));
      std::filesystem::remove(home / "SCC.PWD");
      if (passwords) write_file(home / "SCC.PWD", "secret one\r\n");
      write_file(image, blank);
      ASSERT_EQ(::chown(image.c_str(), owner, owner), 0);
      auto r = run_bounded("cd / && ZENK_PORTS=none ZENK_MEMORY=" + shell_quote(image) + " " +
                           shell_quote(program) + " -p4196");
      const bool refused = passwords && owner != 0;
      EXPECT_EQ(r.status, refused ? 1 : 0) << r.out;
      EXPECT_EQ(read_file(image) == blank, refused);
    }
  }
}

gid_t group_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_gid;
}

uid_t owner_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_uid;
}

// A replaced file keeps its group where the user running the program may
// set it; where it cannot, and the group bits grant something, the replace
// is refused rather than hand those bits to the folder's group. Root keeps
// owner and group alike.
TEST(SafeWriteEndToEnd, ReplacedFileKeepsItsGroupOrIsNotReplaced) {
  if (!is_root()) GTEST_SKIP() << "files of other users and groups need root";
  constexpr gid_t kAdm = 4, kUsers = 100;
  struct Case {
    uid_t runner;
    std::string groups;  // the runner's supplementary groups
    uid_t owner;         // the old file's owner, group adm
    mode_t mode;
    bool refused;
    uid_t new_owner;
    gid_t new_group;
  } cases[] = {
      {kNobody, "4", kNobody, 0640, false, kNobody, kAdm},
      {kNobody, "", kNobody, 0640, true, kNobody, kAdm},
      {kNobody, "4", 0, 0660, false, kNobody, kAdm},
      {kNobody, "", kNobody, 0600, false, kNobody, kUsers},  // the group is granted nothing
      {0, "", kNobody, 0640, false, kNobody, kAdm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("run by " + std::to_string(c.runner) + " in groups '" + c.groups + "', file of " +
                 std::to_string(c.owner));
    TempDir home;
    std::string program = zenk::testing::install_program(home.path());
    write_file(home / "SCC.INI", read_file(kExampleIni));
    ASSERT_EQ(::chown(home.path().c_str(), 0, kUsers), 0);
    ASSERT_EQ(::chmod(home.path().c_str(), 02777), 0);  // new files take the group users
    const std::string par = home / "SCC.PAR";
    write_file(par, std::string(5688, 'o'));
    ASSERT_EQ(::chown(par.c_str(), c.owner, kAdm), 0);
    ASSERT_EQ(::chmod(par.c_str(), c.mode), 0);
    auto r = run_bounded("cd / && ZENK_PORTS=none " + as_user(c.runner, c.groups) +
                         shell_quote(program));
    EXPECT_EQ(group_of(par), c.new_group);
    EXPECT_EQ(mode_of(par) & 07777, c.mode);
    if (c.refused) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.out.find("\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(read_file(par), std::string(5688, 'o'));
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(owner_of(par), c.new_owner);
      EXPECT_NE(read_file(par), std::string(5688, 'o'));
    }
  }
}

// A parameter file that did not exist before gets what the folder's default
// access list gives any new file; with passwords the owner-only rule wins.
TEST(SafeWriteEndToEnd, NewFileTakesTheFoldersDefaultAccessList) {
  if (!have_acl_tools()) GTEST_SKIP() << "setfacl is not installed";
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  auto set = run_bounded("setfacl -d -m u::rw-,g::r--,o::--- " + shell_quote(home.path()));
  if (set.status != 0) GTEST_SKIP() << "no access lists here: " << set.out;
  const std::string run = "cd / && umask 022 && ZENK_PORTS=none " + shell_quote(program);
  ASSERT_EQ(run_bounded(run).status, 0);
  EXPECT_EQ(mode_of(home / "SCC.PAR") & 07777, 0640u);
  auto touch =
      run_bounded("cd " + shell_quote(home.path()) + " && touch other && stat -c %a other");
  EXPECT_EQ(touch.out, "640\n");

  std::filesystem::remove(home / "SCC.PAR");
  write_file(home / "SCC.PWD", "secret one\r\n");
  ASSERT_EQ(run_bounded(run).status, 0);
  auto got = run_bounded("getfacl -pcn " + shell_quote(home / "SCC.PAR") + " | grep -v '^$'");
  EXPECT_EQ(got.out, "user::rw-\ngroup::---\nother::---\n");
}

// A folder of the written path swapped for a link (a rename exchange)
// after the path was walked leads the write nowhere else: the new file is
// made, linked and renamed in the folder the walk found. In a sticky and
// in a plain world-writable folder.
TEST(SafeWriteEndToEnd, FolderSwappedForALinkAfterTheWalkChangesNothing) {
  REQUIRE_STRACE();
  if (!is_root()) GTEST_SKIP() << "a link of another user needs root";
  for (mode_t shared_mode : {01777, 0777}) {
    SCOPED_TRACE(shared_mode);
    TempDir base;
    ::chmod(base.path().c_str(), 0755);
    std::string program = zenk::testing::install_program(base.path());
    write_file(base / "SCC.INI", read_file(kExampleIni));
    const std::string shared = base / "shared", private_folder = base / "private";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), shared_mode);
    std::filesystem::create_directory(private_folder);
    ::chmod(private_folder.c_str(), 0700);
    std::filesystem::create_directory(shared + "/d");
    ASSERT_EQ(::chown((shared + "/d").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::symlink(private_folder.c_str(), (shared + "/L").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/L").c_str(), kNobody, kNobody), 0);
    auto r = run_stopped("ZENK_PORTS=none", shell_quote(program) + " -o" + shared + "/d/OUT.PAR",
                         "fsync", 1, [&] {
                           ASSERT_EQ(::renameat2(AT_FDCWD, (shared + "/d").c_str(), AT_FDCWD,
                                                 (shared + "/L").c_str(), RENAME_EXCHANGE),
                                     0);
                         });
    EXPECT_TRUE(r.stopped) << r.trace;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(private_folder), std::set<std::string>{});
    EXPECT_EQ(read_file(shared + "/L/OUT.PAR").size(), 5688u);  // the folder d, under its new name
  }
}

// The look at a file and its open are one: a name swapped for a link to a
// device after any look the program takes is never opened (only held
// without opening, O_PATH, to be judged), and -h writes its index into no
// device that took the help file's name. strace stops the run after each
// stat-like call in turn; the trace names every file that opened.
TEST(SafeWriteEndToEnd, NameSwappedForADeviceAfterTheLookIsNeverOpened) {
  REQUIRE_STRACE();
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  const std::string help = large_help_file(20, 4000);
  int stops = 0;
  for (int n = 1;; ++n) {
    ::unlink((home / "TERMHELP.SCC").c_str());
    write_file(home / "TERMHELP.SCC", help);
    ::unlink((home / "device").c_str());
    ASSERT_EQ(::symlink("/dev/null", (home / "device").c_str()), 0);
    auto r = run_stopped(
        "ZENK_PORTS=none", shell_quote(program) + " -h", "newfstatat", n,
        [&] { ::rename((home / "device").c_str(), (home / "TERMHELP.SCC").c_str()); }, "openat");
    SCOPED_TRACE("stop after newfstatat #" + std::to_string(n));
    EXPECT_NE(r.status, kKilled);
    std::size_t at = 0;
    while ((at = r.trace.find("</dev/null", at)) != std::string::npos) {
      std::size_t begin = r.trace.rfind('\n', at) + 1;
      std::string line = r.trace.substr(begin, r.trace.find('\n', at) - begin);
      at += 10;
      if (line.find("openat(") == std::string::npos || line.find("O_PATH") != std::string::npos) {
        continue;
      }
      ADD_FAILURE() << "a device was opened: " << line;
    }
    if (!r.stopped) break;
    ++stops;
    ASSERT_LT(n, 200);
  }
  EXPECT_GE(stops, 3);
}

// The owner of the passwords is the owner of the file they were read from,
// not of whatever has the name SCC.PWD when the parameter file is written:
// a link another user planted to a root-only file, swapped for that user's
// own file after the read, does not make the compiled copy theirs. strace
// stops the run after each read in turn.
TEST(SafeWriteEndToEnd, PasswordsKeepTheOwnerOfTheFileTheyWereReadFrom) {
  REQUIRE_STRACE();
  if (!is_root()) GTEST_SKIP() << "files of another user need root";
  TempDir home;
  ::chmod(home.path().c_str(), 0777);
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", read_file(kExampleIni));
  const std::string secret = home / "root-only";
  write_file(secret, "rootsecret\r\n");
  ::chmod(secret.c_str(), 0600);
  const std::string own = home / "own.pwd";
  int stops = 0;
  for (int n = 1;; ++n) {
    std::filesystem::remove(home / "SCC.PAR");
    std::filesystem::remove(home / "SCC.PWD");
    write_file(own, "nobodys\r\n");
    ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::symlink(secret.c_str(), (home / "SCC.PWD").c_str()), 0);
    ASSERT_EQ(::lchown((home / "SCC.PWD").c_str(), kNobody, kNobody), 0);
    auto r = run_stopped("ZENK_PORTS=none", shell_quote(program), "read", n,
                         [&] { ::rename(own.c_str(), (home / "SCC.PWD").c_str()); });
    SCOPED_TRACE("stop after read #" + std::to_string(n));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string par = read_file(home / "SCC.PAR");
    if (par.find("rootsecret") != std::string::npos) {
      EXPECT_EQ(owner_of(home / "SCC.PAR"), 0u);
      EXPECT_EQ(mode_of(home / "SCC.PAR") & 07777, 0600u);
    }
    if (!r.stopped) break;
    ++stops;
    ASSERT_LT(n, 200);
  }
  EXPECT_GE(stops, 3);
}

}  // namespace
}  // namespace zenk
