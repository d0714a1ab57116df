/*
 * Tests diff_blocks on four kinds of input. These are equal blocks, field lines with both values
 * in block order, byte-offset lines for stale slot bytes, and password lines that never show where
 * they differ.
 */
#include "partool/block_diff.h"

#include <gtest/gtest.h>

#include "tests/partool/compile_for_tests.h"

namespace zenk::par {
namespace {

using Lines = std::vector<std::string>;

TEST(BlockDiff, EqualBlocksHaveNoDifference) {
  testing::Bytes a = testing::default_bytes();
  testing::Bytes b = testing::default_bytes();
  EXPECT_TRUE(diff_blocks(BlockView(a), BlockView(b)).empty());
}

TEST(BlockDiff, NamesEachDifferingFieldWithBothValues) {
  testing::Compiled a = testing::compile_ini("PACLEN 128\nST A one\nST B two\nMYCALL N0CALL\n");
  testing::Compiled b = testing::compile_ini("PACLEN 200\nST B two\nST C three\nMYCALL N0CALL-1\n");
  // MYCALL comes before PACLEN in block order. ST A and ST C each show "(none)" on the side that
  // lacks them. Both stores hold two entries but differ in free bytes.
  Lines expected = {"MYCALL: N0CALL -> N0CALL-1", "PACLEN: 128 -> 200",
                    "standard_texts: 2 entries, 2986 bytes free -> 2 entries, 2984 bytes free",
                    "ST A: \"one\" -> (none)", "ST C: (none) -> \"three\""};
  EXPECT_EQ(diff_blocks(a.view(), b.view()), expected);
}

TEST(BlockDiff, BytesThatTheValuesDoNotShowAreNamedByOffset) {
  // The same text, but the slot of b keeps the end of a longer one.
  testing::Compiled a = testing::compile_ini("WRITE 3 HI\n", "secret\n");
  // WRITE 3 shows "HI" on both sides, so only its byte offsets are reported; the different
  // password adds a line of its own.
  testing::Compiled b = testing::compile_ini("WRITE 3 HELLO\nWRITE 3 HI\n", "sekret\n");
  Lines expected = {"WRITE 3: bytes 201 to 202 differ (not part of the shown value)",
                    "pwd_line1: differs (the text of a password line is not shown)"};
  EXPECT_EQ(diff_blocks(a.view(), b.view()), expected);
}

TEST(BlockDiff, PasswordLinesDifferButNeverTellWhere) {
  // Same lengths, so the shown values agree; one byte apart in each line.
  testing::Compiled a = testing::compile_ini("", "secret\nabc\n");
  // Passwords of equal length give equal shown values, so only the byte pass finds them.
  testing::Compiled b = testing::compile_ini("", "secreT\nabd\n");
  Lines expected = {"pwd_line1: differs (the text of a password line is not shown)",
                    "pwd_line2: differs (the text of a password line is not shown)"};
  EXPECT_EQ(diff_blocks(a.view(), b.view()), expected);
}

}  // namespace
}  // namespace zenk::par
