// The lines of a file: byte offsets and character columns of the columns
// the compiler counts (CRs left out), with and without CRs inside a line.

#include "partool/file_lines.h"

#include <gtest/gtest.h>

namespace zenk::par {
namespace {

TEST(FileLines, ColumnsToOffsetsAndCharacters) {
  // Line 2 holds a CR inside it, which the compiler drops; line 3 a UTF-8 é.
  const FileLines lines("AB\r\nC\rDE\r\n\xC3\xA9X\n\x1Alost");
  ASSERT_EQ(lines.size(), 4u);
  const struct {
    std::size_t line, column, offset;
  } offsets[] = {
      {1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {1, 0, 2},  {1, 9, 2},  {2, 1, 4},  {2, 2, 6},
      {2, 3, 7}, {2, 4, 8}, {2, 0, 8}, {3, 1, 10}, {3, 3, 12}, {3, 4, 13},
  };
  for (const auto& row : offsets) {
    EXPECT_EQ(lines.offset(row.line, row.column), row.offset) << row.line << ":" << row.column;
  }
  EXPECT_EQ(lines.line(2), "CDE");
  // Columns asked out of order still count from the line's start.
  EXPECT_EQ(lines.char_column(3, 3), 2u);
  EXPECT_EQ(lines.char_column(3, 1), 1u);
  EXPECT_EQ(lines.char_column(3, 2), 1u);  // inside é
  EXPECT_EQ(lines.char_column(3, 4), 3u);  // behind the end
  EXPECT_EQ(lines.char_column(2, 3), 3u);
}

}  // namespace
}  // namespace zenk::par
