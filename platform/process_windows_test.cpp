#include <windows.h>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/windows_text.h"

namespace zenk::platform {
namespace {

TEST(HomeDirectory, IsTheFolderOfTheProgramsOwnFile) {
  wchar_t own[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, own, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::string path = narrow(std::wstring_view(own, n));
  // Whatever the program was started as.
  std::string home = find_home_directory("elsewhere/zenk");
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.back(), '\\');
  EXPECT_EQ(path.rfind(home, 0), 0u) << path;
  EXPECT_EQ(path.find_first_of("\\/", home.size()), std::string::npos) << path;
}

TEST(ProgramArguments, ComeFromTheCommandLineWithoutTheProgramName) {
  // The test runner's own command line: its name is left out.
  std::vector<std::string> args = program_arguments(0, nullptr);
  for (const std::string& arg : args) EXPECT_EQ(arg.find(".exe"), std::string::npos) << arg;
}

}  // namespace
}  // namespace zenk::platform
