#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/test_support.h"

namespace zenk::platform {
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

}  // namespace
}  // namespace zenk::platform
