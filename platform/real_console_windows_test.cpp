#include <windows.h>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/windows_text.h"
#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

// Points standard output at a file for as long as it lives.
class OutputInto {
 public:
  OutputInto(const std::string& path, DWORD access)
      : file_(::CreateFileW(widen(path).c_str(), access, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)),
        before_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
    ::SetStdHandle(STD_OUTPUT_HANDLE, file_.get());
  }
  ~OutputInto() { ::SetStdHandle(STD_OUTPUT_HANDLE, before_); }
  OutputInto(const OutputInto&) = delete;
  OutputInto& operator=(const OutputInto&) = delete;

 private:
  Handle file_;
  HANDLE before_;
};

TEST(RealConsole, RedirectedOutputIsTheBytesWithCrLfLineEnds) {
  TempDir dir;
  {
    OutputInto redirected(dir / "out.txt", GENERIC_WRITE);
    RealConsole console;
    EXPECT_FALSE(console.terminal());
    console.say("Ger\x84usch\n");
    console.write("Zeile 26\rZeile 26 fertig.\n\a\r\n");
    console.write(std::string(20000, 'x') + "\n");  // more than the buffer holds
    EXPECT_FALSE(console.failed());
  }
  EXPECT_EQ(
      zenk::testing::read_file(dir / "out.txt"),
      "Ger\x84usch\r\nZeile 26\rZeile 26 fertig.\r\n\a\r\r\n" + std::string(20000, 'x') + "\r\n");
}

TEST(RealConsole, AFailedWriteIsKeptAndNamed) {
  TempDir dir;
  zenk::testing::write_file(dir / "out.txt", "");
  std::string failure;
  {
    OutputInto read_only(dir / "out.txt", GENERIC_READ);
    RealConsole console;
    console.say("Zeile 1\n");
    console.flush();
    EXPECT_TRUE(console.failed());
    failure = console.failure();
  }
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(zenk::testing::read_file(dir / "out.txt"), "");
}

}  // namespace
}  // namespace zenk::platform
