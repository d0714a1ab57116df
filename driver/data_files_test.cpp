/*
 * Checks resolve_data_path. A plain or relative name is joined to the home directory, backslashes
 * become slashes, a leading slash or backslash keeps the name absolute, and "A:" is kept as part
 * of an ordinary name.
 */
#include "driver/data_files.h"

#include <gtest/gtest.h>

namespace zenk {
namespace {

TEST(DataFiles, ResolvesNamesAgainstHome) {
  platform::VirtualFileSystem fs;
  DataFiles files(fs, "/home/op/");
  EXPECT_EQ(files.resolve_data_path("SCC.INI"), "/home/op/SCC.INI");
  EXPECT_EQ(files.resolve_data_path("\\CFG\\A.INI"), "/CFG/A.INI");
  EXPECT_EQ(files.resolve_data_path("/etc/A.INI"), "/etc/A.INI");
  EXPECT_EQ(files.resolve_data_path("SUB\\X.INI"), "/home/op/SUB/X.INI");
  EXPECT_EQ(files.resolve_data_path("A:X.INI"), "/home/op/A:X.INI");
}

}  // namespace
}  // namespace zenk
