#include <windows.h>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/windows_console.h"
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

TEST(RealConsole, AConsoleShowsNamesInTheOperatorsCharactersAndTextsAsCodePage437) {
  // A name as the messages give it, upper case, keeps its own letters: the
  // UTF-8 of Ä and of a CJK character, not their bytes read as code page 437.
  EXPECT_EQ(console_name("\xC3\x84RGER.PAR"), L"\u00C4RGER.PAR");
  EXPECT_EQ(console_name("C:\\\xE6\x97\xA5\\SCC.PAR"), L"C:\\\u65E5\\SCC.PAR");
  // The program's own texts and the operator's INI text are code page 437.
  EXPECT_EQ(console_text("Ger\x84usch \x81\xE1\x9B"), L"Ger\u00E4usch \u00FC\u00DF\u00A2");

  // A message hands the name apart from the rest, so each gets its own
  // conversion; redirected, the bytes are those of the Linux program.
  TempDir dir;
  {
    OutputInto redirected(dir / "out.txt", GENERIC_WRITE);
    RealConsole console;
    EXPECT_FALSE(console.cp437_screen());
    console.print("Parameterfile %s nicht gefunden\n", FileName{"\xC3\x84RGER.PAR"});
  }
  EXPECT_EQ(zenk::testing::read_file(dir / "out.txt"),
            "Parameterfile \xC3\x84RGER.PAR nicht gefunden\r\n");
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
