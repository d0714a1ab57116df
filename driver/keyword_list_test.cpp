/*
 * Runs list_keywords into a StringConsole and checks its layout: fields ten characters wide, eight
 * to a line, giving thirteen full lines and a last line of three names.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "driver/side_jobs.h"
#include "platform/string_console.h"

namespace zenk {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  // Text after the final newline fails the test, because every line written by list_keywords must
  // be closed.
  EXPECT_EQ(start, text.size()) << "text after the last newline";
  return lines;
}

TEST(KeywordList, FourteenLinesOfNineColumnFields) {
  platform::StringConsole console;
  list_keywords(console);
  std::vector<std::string> lines = lines_of(console.text());
  ASSERT_EQ(lines.size(), 14u);

  EXPECT_EQ(lines[0],
            "ST        WRITE     XMEMORY   STBEACON  USERPORTS RCMD      CONNECT   MONITOR  ");
  // Eight fields of ten characters make 80, but the eighth field's separator is the newline
  // itself, so each full line is 79 characters.
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(lines[i].size(), 79u) << "line " << i + 1;
  // 13 × 8 + 3 = 107 names. The short last line keeps the blanks after each name and gets its own
  // newline.
  EXPECT_EQ(lines[13], "SCCINT2   COMBASE   COMINT    ");

  // CMDPROMPT is the 52nd name, fourth on line 7; SAVEPORTS the 91st, third on line 12.
  EXPECT_EQ(lines[6].substr(30, 10), "CMDPROMPT ");
  // The third field starts at column 20, after two fields of ten.
  EXPECT_EQ(lines[11].substr(20, 10), "SAVEPORTS ");
  EXPECT_EQ(lines[12].substr(70), "SCCBASE2 ");
}

}  // namespace
}  // namespace zenk
