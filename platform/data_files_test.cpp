#include "platform/data_files.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::TempDir;

TEST(HomeDirectory, FromTheInvokedPath) {
  EXPECT_EQ(find_home_directory("/opt/radio/zenk", "/tmp", "", "/x/zenk"), "/opt/radio/");
  EXPECT_EQ(find_home_directory("cfg/zenk", "/home/op", "", "/x/zenk"), "/home/op/cfg/");
  EXPECT_EQ(find_home_directory("./zenk", "/home/op/", "", "/x/zenk"), "/home/op/./");
  EXPECT_EQ(find_home_directory("", "/home/op", "", "/x/zenk"), "/x/");
}

TEST(HomeDirectory, BareNameIsSearchedOnPath) {
  TempDir dir;
  std::string program = dir / "zenk";
  zenk::testing::write_file(program, "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  EXPECT_EQ(find_home_directory("zenk", "/", "/nonexistent:" + dir.path(), "/x/zenk"),
            dir.path() + "/");
  EXPECT_EQ(find_home_directory("zenk", "/", "/nonexistent", "/x/zenk"), "/x/");
}

TEST(DataFiles, ResolvesNamesAgainstHome) {
  platform::VirtualFileSystem fs;
  DataFiles files(fs, "/home/op/");
  EXPECT_EQ(files.resolve_data_path("SCC.INI"), "/home/op/SCC.INI");
  EXPECT_EQ(files.resolve_data_path("\\CFG\\A.INI"), "/CFG/A.INI");
  EXPECT_EQ(files.resolve_data_path("/etc/A.INI"), "/etc/A.INI");
  EXPECT_EQ(files.resolve_data_path("SUB\\X.INI"), "/home/op/SUB/X.INI");
  EXPECT_EQ(files.resolve_data_path("A:X.INI"), "/home/op/A:X.INI");
}

TEST(DataFiles, NameWithADriveLetterOpensNothing) {
  platform::VirtualFileSystem fs;
  fs.add("/home:op/A:X.INI", "x");
  fs.add("/home:op/X.INI", "x");
  DataFiles files(fs, "/home:op/");
  const std::uint8_t data[] = {1};
  for (const char* name : {"A:X.INI", "C:\\X.INI", ":", "X.INI:"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.open_data_file(name, platform::OpenMode::Read), nullptr);
    EXPECT_FALSE(files.replace_data_file(name, data, false));
  }
  // The home directory may hold colons.
  EXPECT_NE(files.open_data_file("X.INI", platform::OpenMode::Read), nullptr);
  EXPECT_TRUE(files.replace_data_file("Y.PAR", data, false));
  EXPECT_EQ(fs.files.size(), 3u);
}

TEST(RealFileSystem, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Cfg");
  zenk::testing::write_file(dir / "Cfg/scc.ini", "x");
  platform::RealFileSystem fs;
  EXPECT_EQ(platform::RealFileSystem::find_on_disk(dir / "CFG/SCC.INI"), dir / "Cfg/scc.ini");
  EXPECT_NE(fs.open(dir / "CFG/SCC.INI", platform::OpenMode::Read), nullptr);
  EXPECT_EQ(fs.open(dir / "CFG/MISSING.INI", platform::OpenMode::Read), nullptr);

  // An exact match wins over a folded one.
  zenk::testing::write_file(dir / "Cfg/SCC.INI", "y");
  EXPECT_EQ(platform::RealFileSystem::find_on_disk(dir / "Cfg/SCC.INI"), dir / "Cfg/SCC.INI");
}

TEST(RealFileSystem, ReplaceKeepsTheExistingNameAndPermissions) {
  TempDir dir;
  zenk::testing::write_file(dir / "scc.par", "old");
  ::chmod((dir / "scc.par").c_str(), 0640);
  platform::RealFileSystem fs;
  const std::uint8_t data[] = {1, 2, 3};
  ASSERT_TRUE(fs.replace_file(dir / "SCC.PAR", data, false));
  EXPECT_EQ(zenk::testing::read_file(dir / "scc.par"), "\x01\x02\x03");
  EXPECT_FALSE(zenk::testing::file_exists(dir / "SCC.PAR"));
  struct stat st;
  ::stat((dir / "scc.par").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_TRUE(fs.replace_file(dir / "NEW.PAR", data, true));
  ::stat((dir / "NEW.PAR").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_FALSE(fs.replace_file(dir / "missing/NEW.PAR", data, false));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary left behind
}

TEST(RealFileSystem, UpdateModeRefusesReadOnlyFiles) {
  TempDir dir;
  zenk::testing::write_file(dir / "RO.INI", "x");
  ::chmod((dir / "RO.INI").c_str(), 0444);
  platform::RealFileSystem fs;
  EXPECT_EQ(fs.open(dir / "RO.INI", platform::OpenMode::Update), nullptr);
  EXPECT_NE(fs.open(dir / "RO.INI", platform::OpenMode::Read), nullptr);
}

}  // namespace
}  // namespace zenk
