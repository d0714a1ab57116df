/*
 * Checks the home folder rules with fixed inputs, and same_folder against a real temporary tree of
 * folders, a link and a file.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

TEST(HomeDirectory, FromTheInvokedPath) {
  EXPECT_EQ(find_home_directory("/opt/radio/zenk", "/tmp", "", "/x/zenk"), "/opt/radio/");
  // A relative path with a slash is joined to cwd.
  EXPECT_EQ(find_home_directory("cfg/zenk", "/home/op", "", "/x/zenk"), "/home/op/cfg/");
  // cwd already ends in a slash, so no second one is added, and "./" is kept.
  EXPECT_EQ(find_home_directory("./zenk", "/home/op/", "", "/x/zenk"), "/home/op/./");
  // An empty name skips the PATH search and uses the folder of self_exe.
  EXPECT_EQ(find_home_directory("", "/home/op", "", "/x/zenk"), "/x/");
}

TEST(HomeDirectory, BareNameIsSearchedOnPath) {
  TempDir dir;
  std::string program = dir / "zenk";
  zenk::testing::write_file(program, "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  EXPECT_EQ(find_home_directory("zenk", "/", "/nonexistent:" + dir.path(), "/x/zenk"),
            dir.path() + "/");
  // Not found on the path, so the folder of self_exe is used.
  EXPECT_EQ(find_home_directory("zenk", "/", "/nonexistent", "/x/zenk"), "/x/");
}

// The install folder is recognised by its identity: under another spelling
// or through a link to it; a folder beside it, a file or nothing are not it.
TEST(HomeDirectory, SameFolderByIdentity) {
  TempDir dir;
  ::mkdir((dir / "bin").c_str(), 0755);
  ::mkdir((dir / "radio").c_str(), 0755);
  // The link is relative, so it points to the "bin" beside it.
  ASSERT_EQ(::symlink("bin", (dir / "linked").c_str()), 0);
  zenk::testing::write_file(dir / "file", "");
  EXPECT_TRUE(same_folder(dir / "bin", dir / "bin/"));
  EXPECT_TRUE(same_folder(dir / "radio/../bin/", dir / "bin"));
  EXPECT_TRUE(same_folder(dir / "linked/", dir / "bin"));
  EXPECT_FALSE(same_folder(dir / "radio/", dir / "bin"));
  EXPECT_FALSE(same_folder(dir / "file", dir / "file"));
  EXPECT_FALSE(same_folder(dir / "missing", dir / "missing"));
}

}  // namespace
}  // namespace zenk::platform
