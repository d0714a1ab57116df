/*
 * Checks read_number on digits behind text and on separators after a number. It also covers a text
 * with no digits, an empty text, and a number above the cap.
 */
#include <gtest/gtest.h>

#include "compiler/handlers.h"

namespace zenk {
namespace {

TEST(ReadNumber, StepsOverTextAndSeparators) {
  const char* text = "ab12, 7";
  const char* cursor = text;
  EXPECT_EQ(read_number(cursor), 12);
  EXPECT_EQ(*cursor, '7');
  EXPECT_EQ(read_number(cursor), 7);
  EXPECT_EQ(*cursor, '\0');

  const char* none = "abc";
  cursor = none;
  EXPECT_EQ(read_number(cursor), -1);
  // Even without a digit, the cursor has moved to the NUL.
  EXPECT_EQ(cursor, none + 3);

  const char* empty = "";
  cursor = empty;
  EXPECT_EQ(read_number(cursor), -1);
  EXPECT_EQ(cursor, empty);

  const char* huge = "99999999999999999999 3";
  cursor = huge;
  EXPECT_EQ(read_number(cursor), kNumberTooLarge);
  // All of the overlong digits were consumed, so the next read finds 3.
  EXPECT_EQ(read_number(cursor), 3);
}

}  // namespace
}  // namespace zenk
