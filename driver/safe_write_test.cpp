// A compile stopped at any write-like operation, by a failure or a kill:
// the parameter file is old or new, nothing else is left, and the failure
// is reported.

#include <gtest/gtest.h>

#include <optional>

#include "driver/run_doubles.h"
#include "platform/virtual_file_system.h"

namespace zenk {
namespace {

using Fixture = zenk::testing::RunDoubles;
using Stop = platform::VirtualFileSystem::Stop;

void add_inputs(Fixture& f) {
  f.fs.add("/home/SCC.INI", "PACLEN 128\nMYCALL DB0XYZ\n");
  f.fs.add("/home/SCC.PWD", "secret one\nsecret two\n");
  f.fs.add("/home/SCC.PAR", std::string(5688, 'o'));
  f.fs.add("SCC.VID", "video");
}

TEST(SafeWrite, StopAtAnyWriteLeavesTheOldParameterFileOrTheNew) {
  Fixture clean;
  add_inputs(clean);
  ASSERT_EQ(clean.run({}), 0);
  const std::string fresh = clean.fs.find("/home/SCC.PAR")->data;
  const std::size_t operations = clean.fs.write_operations();
  ASSERT_GE(operations, 3u);  // the write, the commit, the removal of SCC.VID

  for (Stop how : {Stop::Fail, Stop::Kill}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(n);
      Fixture f;
      add_inputs(f);
      f.fs.stop_at(n, how);
      int status = f.run({});
      const std::string& par = f.fs.find("/home/SCC.PAR")->data;
      EXPECT_TRUE(par == fresh || par == std::string(5688, 'o'));
      EXPECT_LE(f.fs.files.size(), 4u);
      bool par_failed = n < operations;  // the last one removes SCC.VID
      if (how == Stop::Fail && par_failed) {
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(par == std::string(5688, 'o'));
        EXPECT_NE(f.console.text().find(
                      "\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n"),
                  std::string::npos);
      }
    }
  }
}

TEST(SafeWrite, PasswordsMakeTheParameterFileOwnerOnly) {
  Fixture f;
  add_inputs(f);
  f.fs.find("/home/SCC.PWD")->owner = "operator";
  f.fs.find("/home/SCC.PAR")->owner = "planter";
  ASSERT_EQ(f.run({}), 0);
  EXPECT_TRUE(f.fs.find("/home/SCC.PAR")->owner_only);
  EXPECT_EQ(f.fs.find("/home/SCC.PAR")->owner, "operator");
}

// A replace the file system refuses (a link of another user on the way, an
// attribute that cannot be carried over, a denied access) leaves the old
// file and says so; a -p block that cannot be written leaves the memory.
TEST(SafeWrite, RefusedReplacesLeaveTheOldFile) {
  using platform::FileError;
  const std::string fatal = "\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n";
  struct Case {
    std::optional<FileError> refuse;
    bool metadata_unkeepable;
  } cases[] = {
      {FileError::UntrustedLink, false},
      {FileError::Denied, false},
      {std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metadata_unkeepable);
    Fixture f;
    add_inputs(f);
    f.fs.find("/home/SCC.PAR")->refuse = c.refuse;
    f.fs.find("/home/SCC.PAR")->metadata_unkeepable = c.metadata_unkeepable;
    EXPECT_EQ(f.run({}), 1);
    EXPECT_NE(f.console.text().find(fatal), std::string::npos) << f.console.text();
    EXPECT_EQ(f.fs.find("/home/SCC.PAR")->data, std::string(5688, 'o'));

    // The help file the same way.
    std::string help = std::string(400, ' ') + "\r\n\\\\Topic\r\ntext\r\n";
    f.fs.add("/home/TERMHELP.SCC", help);
    f.fs.find("/home/TERMHELP.SCC")->refuse = c.refuse;
    f.fs.find("/home/TERMHELP.SCC")->metadata_unkeepable = c.metadata_unkeepable;
    f.console.clear();
    EXPECT_EQ(f.run({"-h"}), 1);
    EXPECT_NE(
        f.console.text().find("\aFatal: Helpfile TERMHELP.SCC kann nicht geschrieben werden!\n"),
        std::string::npos)
        << f.console.text();
    EXPECT_EQ(f.fs.find("/home/TERMHELP.SCC")->data, help);
  }

  for (const char* job : {"", "-r"}) {
    SCOPED_TRACE(job);
    Fixture f;
    add_inputs(f);
    f.memory.fail_writes = true;
    const std::vector<std::uint8_t> before = f.memory.bytes;
    std::vector<std::string> args{"-p4196"};
    if (*job) args.push_back(job);
    EXPECT_EQ(f.run(args), 1);
    EXPECT_NE(
        f.console.text().find("\aFatal: Speicherabbild test kann nicht geschrieben werden!\n"),
        std::string::npos)
        << f.console.text();
    EXPECT_TRUE(f.memory.bytes == before);
  }
}

// Inputs that are no regular files, read-only files and names with a drive
// letter, as the compile and the line echo meet them.
TEST(SafeWrite, InputsAndOutputsThatOpenNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* special;    // a file made a device, or null
    const char* read_only;  // a file made read-only, or null
    int status;
    const char* message;
    bool par_kept;  // SCC.PAR unchanged (a compile without INI writes the defaults)
  } cases[] = {
      {{"-iA:X.INI"}, nullptr, nullptr, 1, "Parameterfile A:X.INI nicht gefunden\n", false},
      {{"-iA:X.INI", "-r"}, nullptr, nullptr, 1, "Parameterfile A:X.INI nicht gefunden\n", true},
      {{"-oA:X.PAR"},
       nullptr,
       nullptr,
       1,
       "\aFatal: Parameterfile A:X.PAR kann nicht geschrieben werden!\n",
       true},
      {{}, "/home/SCC.INI", nullptr, 1, "Parameterfile SCC.INI nicht gefunden\n", false},
      {{"-r"}, "/home/SCC.INI", nullptr, 1, "Parameterfile SCC.INI nicht gefunden\n", true},
      {{"-r"}, nullptr, "/home/SCC.INI", 1, "Parameterfile SCC.INI nicht gefunden\n", true},
      {{},
       nullptr,
       "/home/SCC.PAR",
       1,
       "\aFatal: Parameterfile SCC.PAR kann nicht geschrieben werden!\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Fixture f;
    add_inputs(f);
    f.fs.add("/home/A:X.INI", "PACLEN 100\n");
    if (c.special) f.fs.find(c.special)->special = true;
    if (c.read_only) f.fs.find(c.read_only)->read_only = true;
    EXPECT_EQ(f.run(c.args), c.status);
    EXPECT_NE(f.console.text().find(c.message), std::string::npos) << f.console.text();
    EXPECT_EQ(f.fs.find("/home/SCC.PAR")->data == std::string(5688, 'o'), c.par_kept);
    EXPECT_EQ(f.fs.find("/home/A:X.PAR"), nullptr);
  }
}

}  // namespace
}  // namespace zenk
