// The disk as the program writes it: whole-file replacement, links, devices,
// FIFOs and read-only files. Runs as root in CI, where root's own powers
// (writing read-only files, following any link) are what must be held back.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/file_system.h"
#include "platform/ports.h"
#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::file_exists;
using zenk::testing::read_file;
using zenk::testing::TempDir;
using zenk::testing::write_file;

const std::uint8_t kNew[] = {'n', 'e', 'w'};

std::size_t entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                std::filesystem::directory_iterator()));
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

TEST(RealFileSystem, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Cfg");
  zenk::testing::write_file(dir / "Cfg/scc.ini", "x");
  RealFileSystem fs;
  EXPECT_EQ(RealFileSystem::find_on_disk(dir / "CFG/SCC.INI"), dir / "Cfg/scc.ini");
  EXPECT_NE(fs.open(dir / "CFG/SCC.INI", OpenMode::Read), nullptr);
  EXPECT_EQ(fs.open(dir / "CFG/MISSING.INI", OpenMode::Read), nullptr);

  // An exact match wins over a folded one.
  zenk::testing::write_file(dir / "Cfg/SCC.INI", "y");
  EXPECT_EQ(RealFileSystem::find_on_disk(dir / "Cfg/SCC.INI"), dir / "Cfg/SCC.INI");
}

TEST(RealFileSystem, ReplaceKeepsTheExistingNameAndPermissions) {
  TempDir dir;
  zenk::testing::write_file(dir / "scc.par", "old");
  ::chmod((dir / "scc.par").c_str(), 0640);
  RealFileSystem fs;
  const std::uint8_t data[] = {1, 2, 3};
  ASSERT_EQ(fs.replace_file(dir / "SCC.PAR", data, {}), FileError::None);
  EXPECT_EQ(zenk::testing::read_file(dir / "scc.par"), "\x01\x02\x03");
  EXPECT_FALSE(zenk::testing::file_exists(dir / "SCC.PAR"));
  struct stat st;
  ::stat((dir / "scc.par").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_EQ(fs.replace_file(dir / "NEW.PAR", data, NewFileAccess{true, {}}), FileError::None);
  ::stat((dir / "NEW.PAR").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_EQ(fs.replace_file(dir / "missing/NEW.PAR", data, {}), FileError::NotFound);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary left behind
}

TEST(RealFileSystem, UpdateModeRefusesReadOnlyFiles) {
  TempDir dir;
  zenk::testing::write_file(dir / "RO.INI", "x");
  ::chmod((dir / "RO.INI").c_str(), 0444);
  RealFileSystem fs;
  EXPECT_EQ(fs.open(dir / "RO.INI", OpenMode::Update), nullptr);
  EXPECT_NE(fs.open(dir / "RO.INI", OpenMode::Read), nullptr);
}

TEST(RealFileSystem, PasswordBearingFileBecomesOwnerOnly) {
  TempDir dir;
  write_file(dir / "SCC.PAR", "old");
  ::chmod((dir / "SCC.PAR").c_str(), 0644);
  RealFileSystem fs;
  ASSERT_EQ(fs.replace_file(dir / "SCC.PAR", kNew, NewFileAccess{true, {}}), FileError::None);
  EXPECT_EQ(mode_of(dir / "SCC.PAR") & 07777, 0600u);
  EXPECT_EQ(read_file(dir / "SCC.PAR"), "new");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(RealFileSystem, ReplacementIsInvisibleUntilCommitAndReadsBack) {
  TempDir dir;
  write_file(dir / "F", "old");
  RealFileSystem fs;
  {
    auto r = fs.begin_replace(dir / "F", false, RenameSync::Folder);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->write("new bytes", 9));
    EXPECT_EQ(read_file(dir / "F"), "old");
    EXPECT_EQ(entries(dir.path()), 1u);  // nothing named beside the old file
    ASSERT_TRUE(r->commit());
    char back[9];
    ASSERT_TRUE(r->seek(0));
    ASSERT_EQ(r->read(back, sizeof back), 9);
    EXPECT_EQ(std::string(back, 9), "new bytes");
  }
  EXPECT_EQ(read_file(dir / "F"), "new bytes");
  {
    auto dropped = fs.begin_replace(dir / "F", false, RenameSync::Folder);
    ASSERT_TRUE(dropped->write("x", 1));
  }
  EXPECT_EQ(read_file(dir / "F"), "new bytes");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(RealFileSystem, FileWithoutWriteBitIsNeitherUpdatedNorReplaced) {
  TempDir dir;
  write_file(dir / "RO", "old");
  ::chmod((dir / "RO").c_str(), 0444);
  RealFileSystem fs;
  EXPECT_EQ(fs.open(dir / "RO", OpenMode::Update), nullptr);
  EXPECT_NE(fs.open(dir / "RO", OpenMode::Read), nullptr);
  EXPECT_EQ(fs.replace_file(dir / "RO", kNew, {}), FileError::ReadOnly);
  EXPECT_EQ(read_file(dir / "RO"), "old");
  EXPECT_EQ(mode_of(dir / "RO") & 07777, 0444u);
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(RealFileSystem, OnlyRegularFilesOpenAndNoneBlocks) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0666), 0);
  std::filesystem::create_directory(dir / "DIR");
  write_file(dir / "REAL", "x");
  ::symlink("/dev/zero", (dir / "ZERO").c_str());
  ::symlink((dir / "FIFO").c_str(), (dir / "TOFIFO").c_str());
  ::symlink((dir / "REAL").c_str(), (dir / "TOREAL").c_str());
  RealFileSystem fs;
  // A FIFO without a writer would block a plain open for ever; the test
  // fails by its own timeout then.
  for (const char* name : {"FIFO", "DIR", "ZERO", "TOFIFO"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs.open(dir / name, OpenMode::Read), nullptr);
    EXPECT_EQ(fs.open(dir / name, OpenMode::Update), nullptr);
  }
  EXPECT_EQ(fs.open("/dev/null", OpenMode::Read), nullptr);
  EXPECT_NE(fs.open(dir / "TOREAL", OpenMode::Read), nullptr);  // any link is read through
}

TEST(RealFileSystem, DevicesAndFifosAreWrittenIntoNeverReplaced) {
  TempDir dir;
  RealFileSystem fs;
  // A device of its own, a copy of /dev/null (needs root, as CI runs).
  if (::mknod((dir / "NULL").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    ::chmod((dir / "NULL").c_str(), 0666);
    EXPECT_EQ(fs.replace_file(dir / "NULL", kNew, NewFileAccess{true, {}}), FileError::None);
    EXPECT_TRUE(S_ISCHR(mode_of(dir / "NULL")));
    EXPECT_EQ(mode_of(dir / "NULL") & 07777, 0666u);
  } else if (::geteuid() == 0) {
    ADD_FAILURE() << "mknod failed as root";
  }

  ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0600), 0);
  // Nobody reads: refused at once rather than waiting.
  EXPECT_NE(fs.replace_file(dir / "FIFO", kNew, {}), FileError::None);
  std::string got;
  std::thread reader([&] { got = read_file(dir / "FIFO"); });
  // The reader's open may come after ours; try until it is there.
  bool written = false;
  for (int i = 0; i < 500 && !written; ++i) {
    written = fs.replace_file(dir / "FIFO", kNew, {}) == FileError::None;
    if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!written) {
    // Unblock the reader before failing.
    int fd = ::open((dir / "FIFO").c_str(), O_WRONLY);
    ::close(fd);
  }
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(got, "new");
  EXPECT_TRUE(S_ISFIFO(mode_of(dir / "FIFO")));

  std::filesystem::create_directory(dir / "DIR");
  EXPECT_EQ(fs.replace_file(dir / "DIR", kNew, {}), FileError::NotRegular);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "DIR"));
}

// A device or FIFO without a write bit is read-only like a file, for root
// too: refused before it is opened, so a FIFO's reader sees no writer.
TEST(RealFileSystem, DevicesAndFifosWithoutWriteBitAreRefused) {
  TempDir dir;
  RealFileSystem fs;
  ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0444), 0);
  ::chmod((dir / "FIFO").c_str(), 0444);
  std::string got = "unread";
  std::thread reader([&] { got = read_file(dir / "FIFO"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(fs.replace_file(dir / "FIFO", kNew, {}), FileError::ReadOnly);
  ::chmod((dir / "FIFO").c_str(), 0644);
  int fd = ::open((dir / "FIFO").c_str(), O_WRONLY);  // lets the reader end
  ::close(fd);
  reader.join();
  EXPECT_EQ(got, "");
  if (::mknod((dir / "NULL").c_str(), S_IFCHR | 0444, ::makedev(1, 3)) == 0) {
    ::chmod((dir / "NULL").c_str(), 0444);
    EXPECT_EQ(fs.replace_file(dir / "NULL", kNew, {}), FileError::ReadOnly);
  } else if (::geteuid() == 0) {
    ADD_FAILURE() << "mknod failed as root";
  }
}

// Bytes for their owner alone go into no FIFO or device of another user,
// whatever its bits allow; other bytes do, and a file edited in place goes
// into none at all. The runs as another user are in
// tests/safe_write_e2e_test.cpp.
TEST(RealFileSystem, FifosAndDevicesOfAnotherUserGetNoOwnerOnlyBytes) {
  if (::geteuid() != 0) GTEST_SKIP() << "a FIFO of another user needs root";
  TempDir dir;
  RealFileSystem fs;
  const std::string fifo = dir / "FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ::chmod(fifo.c_str(), 0666);
  ASSERT_EQ(::chown(fifo.c_str(), 65534, 65534), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(fs.begin_replace(fifo, NewFileAccess{true, {}}, RenameSync::Folder).error(),
            FileError::ForeignOwner);
  NewFileAccess in_place;
  in_place.regular_only = true;
  EXPECT_EQ(fs.begin_replace(fifo, in_place, RenameSync::Folder).error(), FileError::NotRegular);
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 0);  // nothing came, no writer holds it
  EXPECT_EQ(fs.replace_file(fifo, kNew, {}), FileError::None);
  EXPECT_EQ(::read(reader, got, sizeof got), 3);
  ASSERT_EQ(::chown(fifo.c_str(), 0, 0), 0);
  EXPECT_EQ(fs.replace_file(fifo, kNew, NewFileAccess{true, {}}), FileError::None);
  ::close(reader);
}

// ZENK_PORT_TRACE is appended to under the rules of a written file: nothing
// read-only, no FIFO that nobody reads (refused, not waited for), no folder,
// no link of another user; a FIFO with a reader gets the lines.
TEST(RealFileSystem, PortTraceIsAppendedUnderTheRulesOfWrittenFiles) {
  TempDir dir;
  std::string error;
  auto trace = [&](const std::string& file) { return make_ports("none", file.c_str(), error); };
  write_file(dir / "RO.LOG", "old\n");
  ::chmod((dir / "RO.LOG").c_str(), 0444);
  EXPECT_FALSE(trace(dir / "RO.LOG"));
  EXPECT_EQ(read_file(dir / "RO.LOG"), "old\n");
  EXPECT_FALSE(trace(dir.path()));
  const std::string fifo = dir / "FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(trace(fifo));
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    auto ports = trace(fifo);
    ASSERT_TRUE(ports) << error;
    ports->out(0x300, 0xAA);
  }
  char got[32] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 12);
  EXPECT_STREQ(got, "OUT 0300 AA\n");
  ::close(reader);

  if (::geteuid() != 0) return;  // only root can give a link to another user
  write_file(dir / "precious", "root's own\n");
  ASSERT_EQ(::symlink("precious", (dir / "LINK").c_str()), 0);
  ASSERT_EQ(::lchown((dir / "LINK").c_str(), 65534, 65534), 0);
  EXPECT_FALSE(trace(dir / "LINK"));
  ASSERT_EQ(::lchown((dir / "LINK").c_str(), 0, 0), 0);
  EXPECT_TRUE(trace(dir / "LINK"));
  EXPECT_EQ(read_file(dir / "precious"), "root's own\n");  // appended to, nothing yet
}

// Every link on the path is judged, a folder's as much as the file's, and
// the cause of a refusal reaches the caller.
TEST(RealFileSystem, FolderLinksOnThePathAreJudged) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  TempDir dir;
  std::filesystem::create_directory(dir / "v");
  write_file(dir / "v/F", "old");
  ASSERT_EQ(::symlink("v", (dir / "sub").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "up").c_str()), 0);
  ASSERT_EQ(::lchown((dir / "sub").c_str(), 65534, 65534), 0);
  RealFileSystem fs;
  for (const char* path : {"sub/F", "up/sub/F", "up/v/../sub/F"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fs.replace_file(dir / path, kNew, {}), FileError::UntrustedLink);
  }
  EXPECT_EQ(read_file(dir / "v/F"), "old");
  EXPECT_EQ(fs.replace_file(dir / "up/v/F", kNew, {}), FileError::None);
  EXPECT_EQ(read_file(dir / "v/F"), "new");
}

TEST(RealFileSystem, LinksAreFollowedOnlyWhenTheyBelongToThisUserOrRoot) {
  TempDir dir;
  write_file(dir / "TARGET", "old");
  ::chmod((dir / "TARGET").c_str(), 0644);
  ASSERT_EQ(::symlink("TARGET", (dir / "OWN").c_str()), 0);
  RealFileSystem fs;
  ASSERT_EQ(fs.replace_file(dir / "OWN", kNew, NewFileAccess{true, {}}), FileError::None);
  EXPECT_TRUE(S_ISLNK(mode_of(dir / "OWN")));
  EXPECT_EQ(read_file(dir / "TARGET"), "new");
  EXPECT_EQ(mode_of(dir / "TARGET") & 07777, 0600u);  // the password rule holds through links

  ASSERT_EQ(::symlink("TARGET", (dir / "FOREIGN").c_str()), 0);
  if (::lchown((dir / "FOREIGN").c_str(), 65534, 65534) != 0) {
    GTEST_SKIP() << "only root can give a link to another user";
  }
  write_file(dir / "TARGET", "kept");
  EXPECT_EQ(fs.replace_file(dir / "FOREIGN", kNew, {}), FileError::UntrustedLink);
  EXPECT_EQ(fs.begin_replace(dir / "FOREIGN", false, RenameSync::Folder), nullptr);
  EXPECT_EQ(read_file(dir / "TARGET"), "kept");
  EXPECT_TRUE(S_ISLNK(mode_of(dir / "FOREIGN")));
  // A trusted link to the foreign one does not get round it.
  ASSERT_EQ(::symlink("FOREIGN", (dir / "CHAIN").c_str()), 0);
  EXPECT_NE(fs.replace_file(dir / "CHAIN", kNew, {}), FileError::None);
  // Reading goes through any link.
  EXPECT_NE(fs.open(dir / "FOREIGN", OpenMode::Read), nullptr);
  EXPECT_EQ(entries(dir.path()), 4u);
}

// Where a file system cannot hold an unnamed file, the new file has a hidden
// name beside the target until the rename; a stop by INT, TERM, HUP or QUIT
// meanwhile waits until the name is gone, so no temporary file stays.
TEST(RealFileSystem, NamedTemporaryFileIsNeverLeftByAStopSignal) {
  TempDir dir;
  write_file(dir / "F", "old");
  RealFileSystem fs(false);
  {
    auto dropped = fs.begin_replace(dir / "F", false, RenameSync::Folder);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(entries(dir.path()), 2u);  // the hidden name
  }
  EXPECT_EQ(entries(dir.path()), 1u);
  ASSERT_EQ(fs.replace_file(dir / "F", kNew, NewFileAccess{true, {}}), FileError::None);
  EXPECT_EQ(read_file(dir / "F"), "new");
  EXPECT_EQ(mode_of(dir / "F") & 07777, 0600u);
  EXPECT_EQ(entries(dir.path()), 1u);

  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (bool commit : {false, true}) {
      SCOPED_TRACE(signal);
      pid_t child = ::fork();
      if (child == 0) {
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        // A signal ignored by whoever started the tests (nohup) would never
        // stop the child.
        ::signal(signal, SIG_DFL);
        RealFileSystem child_fs(false);
        auto r = child_fs.begin_replace(dir / "F", false, RenameSync::Folder);
        if (!r || !r->write("stopped", 7)) ::_exit(3);
        ::raise(signal);  // held until the temporary name is gone
        if (commit) r->commit();
        r.take().reset();
        ::_exit(4);  // never reached: the signal takes effect first
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      EXPECT_EQ(entries(dir.path()), 1u);
      EXPECT_EQ(read_file(dir / "F"), commit ? "stopped" : "new");
      write_file(dir / "F", "new");
    }
  }
}

}  // namespace
}  // namespace zenk::platform
