/*
 * Tests RealFileSystem against a real temporary folder: names found whatever their case,
 * whole-file replacement that keeps the existing file's name and permission bits, and refusal to
 * open a read-only file for update. Each test builds its files in its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

TEST(RealFileSystem, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Cfg");
  zenk::testing::write_file(dir / "Cfg/scc.ini", "x");
  RealFileSystem fs;
  // Both the folder and the file name are folded, so CFG/SCC.INI resolves to the spelling on disk.
  EXPECT_EQ(RealFileSystem::find_on_disk(dir / "CFG/SCC.INI"), dir / "Cfg/scc.ini");
  EXPECT_NE(fs.open(dir / "CFG/SCC.INI", OpenMode::Read), nullptr);
  EXPECT_EQ(fs.open(dir / "CFG/MISSING.INI", OpenMode::Read), nullptr);

  // An exact match wins over a folded one.
  zenk::testing::write_file(dir / "Cfg/SCC.INI", "y");
  // With scc.ini and SCC.INI both present, the exact spelling is returned, not the first folded
  // one.
  EXPECT_EQ(RealFileSystem::find_on_disk(dir / "Cfg/SCC.INI"), dir / "Cfg/SCC.INI");
}

TEST(RealFileSystem, ReplaceKeepsTheExistingNameAndPermissions) {
  TempDir dir;
  zenk::testing::write_file(dir / "scc.par", "old");
  ::chmod((dir / "scc.par").c_str(), 0640);
  RealFileSystem fs;
  const std::uint8_t data[] = {1, 2, 3};
  ASSERT_TRUE(fs.replace_file(dir / "SCC.PAR", data, true));
  EXPECT_EQ(zenk::testing::read_file(dir / "scc.par"), "\x01\x02\x03");
  EXPECT_FALSE(zenk::testing::file_exists(dir / "SCC.PAR"));
  struct stat st;
  ::stat((dir / "scc.par").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // Here NEW.PAR does not exist yet, so the same true argument yields 0600, whereas the existing
  // scc.par kept its 0640.
  ASSERT_TRUE(fs.replace_file(dir / "NEW.PAR", data, true));
  ::stat((dir / "NEW.PAR").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_FALSE(fs.replace_file(dir / "missing/NEW.PAR", data, false));
  // Two entries are the folder Cfg is absent here: only scc.par and NEW.PAR, so the failed replace
  // left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary left behind
}

TEST(RealFileSystem, UpdateModeRefusesReadOnlyFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  TempDir dir;
  zenk::testing::write_file(dir / "RO.INI", "x");
  ::chmod((dir / "RO.INI").c_str(), 0444);
  RealFileSystem fs;
  EXPECT_EQ(fs.open(dir / "RO.INI", OpenMode::Update), nullptr);
  EXPECT_NE(fs.open(dir / "RO.INI", OpenMode::Read), nullptr);
}

}  // namespace
}  // namespace zenk::platform
