/*
 * Tests DataFiles over a VirtualFileSystem: names resolve against the home directory with their
 * separators turned into the system's own, and a name holding a colon neither opens nor is
 * replaced, while a home directory with colons still works. Each test builds its own file system
 * and DataFiles, so nothing is shared between them.
 */
#include "platform/data_files.h"
#include "platform/virtual_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zenk {
namespace {

// Either separator in a name becomes the system's own; the home directory
// is kept as it is.
TEST(DataFiles, ResolvesNamesAgainstHome) {
  platform::VirtualFileSystem fs;
  DataFiles files(fs, "/home/op/");
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  struct Case {
    const char* name;
    const char* path;  // with '|' for the system's separator
  };
  // Resolving does not look at colons: "A:X.INI" still becomes a path under home, and only
  // open_data_file and replace_data_file refuse it.
  for (const Case& c :
       {Case{"SCC.INI", "/home/op/SCC.INI"}, Case{"\\CFG\\A.INI", "|CFG|A.INI"},
        Case{"/etc/A.INI", "|etc|A.INI"}, Case{"SUB\\X.INI", "/home/op/SUB|X.INI"},
        Case{"SUB/X.INI", "/home/op/SUB|X.INI"}, Case{"A:X.INI", "/home/op/A:X.INI"}}) {
    // '|' lets one table serve both platforms; "\\CFG\\A.INI" expects "\CFG\A.INI" on Windows and
    // "/CFG/A.INI" on POSIX, while home's own '/' is kept.
    std::string expected = c.path;
    std::replace(expected.begin(), expected.end(), '|', separator);
    EXPECT_EQ(files.resolve_data_path(c.name), expected) << c.name;
  }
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
  // Two files added plus Y.PAR: none of the refused names created a file.
  EXPECT_EQ(fs.files.size(), 3u);
}

}  // namespace
}  // namespace zenk
