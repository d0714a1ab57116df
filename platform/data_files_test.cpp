#include "platform/data_files.h"
#include "platform/virtual_file_system.h"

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

TEST(DataFiles, NameWithADriveLetterOpensNothing) {
  platform::VirtualFileSystem fs;
  fs.add("/home:op/A:X.INI", "x");
  fs.add("/home:op/X.INI", "x");
  DataFiles files(fs, "/home:op/");
  const std::uint8_t data[] = {1};
  for (const char* name : {"A:X.INI", "C:\\X.INI", ":", "X.INI:"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.open_data_file(name, platform::OpenMode::Read), nullptr);
    EXPECT_NE(files.replace_data_file(name, data, std::nullopt), platform::FileError::None);
  }
  // The home directory may hold colons.
  EXPECT_NE(files.open_data_file("X.INI", platform::OpenMode::Read), nullptr);
  EXPECT_EQ(files.replace_data_file("Y.PAR", data, std::nullopt), platform::FileError::None);
  EXPECT_EQ(fs.files.size(), 3u);
}

}  // namespace
}  // namespace zenk
