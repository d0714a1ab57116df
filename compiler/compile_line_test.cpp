/*
 * Tests keyword lookup and single-line compiling. find_keyword is checked on its own for the type
 * it picks and where it leaves the cursor. Whole lines then go through compile_line on the
 * fixture's default-filled block, which checks the bytes changed and the console text. Within one
 * console test the block is shared across calls, so ENGLISH 1 keeps its effect for the lines
 * compiled after it.
 */
#include "compiler/compile_line.h"

#include <gtest/gtest.h>

#include "compiler/compile_test_fixture.h"

namespace zenk {
namespace {

using testing::byte_at;
using testing::CompilerTest;
using testing::diagnostic;
using testing::word_at;

// Table order, not length, decides: S and ST both give type 1, LO gives 27 and only the full LOG
// gives 32. A word longer than every keyword it starts with, as PACLENS, matches nothing, and a
// comma or equals sign stays inside the word.
TEST(FindKeyword, AbbreviationsResolveToTheFirstEntryInTableOrder) {
  struct Case {
    const char* word;
    std::uint16_t type;
  };
  const Case cases[] = {
      {"M", 8},          {"C", 7},       {"CN", 17},  {"LINK", 12},      {"T", 54},
      {"ST", 1},         {"S", 1},       {"E", 38},   {"SCCBASE", 102},  {"SCCINT", 103},
      {"SCCBASE2", 104}, {"D", 15},      {"X", 3},    {"MAX", 61},       {"LO", 27},
      {"LOG", 32},       {"PACLEN", 92}, {"pac", 92}, {"PaClEn", 92},    {"COMINT", 107},
      {"PACLENS", 0},    {"O", 0},       {"OTTO", 0}, {"PACLEN,128", 0}, {"PACLEN=128", 0},
      {"\x8e", 0},       {"", 0},
  };
  for (const Case& c : cases) {
    const char* cursor = c.word;
    EXPECT_EQ(find_keyword(cursor), c.type) << c.word;
  }
}

TEST(FindKeyword, MovesPastTheWordAndItsSeparatorsOnlyOnAMatch) {
  const char* text = "pac ,\r, 128 x";
  const char* cursor = text;
  EXPECT_EQ(find_keyword(cursor), 92);
  EXPECT_STREQ(cursor, "128 x");

  const char* tail = "MONITOR";
  cursor = tail;
  EXPECT_EQ(find_keyword(cursor), 8);
  EXPECT_STREQ(cursor, "");

  const char* wrong = "PACLENS 128";
  cursor = wrong;
  EXPECT_EQ(find_keyword(cursor), 0);
  EXPECT_EQ(cursor, wrong);
}

using CompileLineTest = testing::LineCaseTest;

TEST_F(CompileLineTest, KeywordsAndSeparators) {
  check({
      {"PACLEN 128", {word_at(2603, 128)}},
      {"pac 128", {word_at(2603, 128)}},
      {" ,\r,PACLEN ,, 128", {word_at(2603, 128)}},
      {"PACLEN,128", {}, "falsch"},
      {"PACLEN=128", {}, "falsch"},
      {"PACLENS 128", {}, "falsch"},
      {"OTTO 1", {}, "falsch"},
      {"LOG 1", {byte_at(2483, 1)}},
      {"LO 1", {}},
      {"D 1", {}},
      {"X 5", {}},
      {"XMEMORY anything at all", {}},
      {"BOXCALLS", {}},
      {" , , ", {}},
  });
}

// 70005 is 13 times 5385, so the progress line still appears for counts above 65535; a line of
// separators alone prints nothing even on a multiple of 13.
TEST_F(CompileLineTest, ProgressLineOnMultiplesOfThirteenOnceAWordIsThere) {
  EXPECT_EQ(compile("PACLEN 128", 26), "Zeile 26\r");
  EXPECT_EQ(compile("XMEMORY 1", 26), "Zeile 26\r");
  EXPECT_EQ(compile("XYZ 12", 13), "Zeile 13\rZeile 13 falsch: XYZ 12\n");
  EXPECT_EQ(compile(" ,, ", 13), "");
  EXPECT_EQ(compile("PACLEN 128", 25), "");
  EXPECT_EQ(compile("PACLEN 128", 70005), "Zeile 70005\r");
}

// These counted lines avoid multiples of 13 so no progress line mixes in; ENGLISH changes only the
// head word, and the reason word stays German.
TEST_F(CompileLineTest, DiagnosticShowsTheWholeLineInTheLanguageOfTheMoment) {
  EXPECT_EQ(compile("XYZ 12", 7), "Zeile 7 falsch: XYZ 12\n");
  EXPECT_EQ(compile("  ,XYZ \x84\xE1", 8), "Zeile 8 falsch:   ,XYZ \x84\xE1\n");
  EXPECT_EQ(compile("PACLEN 300", 9), "Zeile 9 zu hoch: PACLEN 300\n");
  EXPECT_EQ(compile("ENGLISH 1", 10), "");
  EXPECT_EQ(compile("XYZ 12", 11), "Line 11 falsch: XYZ 12\n");
  EXPECT_EQ(compile("PACLEN 0", 12), "Line 12 zu niedrig: PACLEN 0\n");
  EXPECT_EQ(compile("ENGLISH 0", 14), "");
  EXPECT_EQ(compile("XYZ 12", 15), "Zeile 15 falsch: XYZ 12\n");
}

}  // namespace
}  // namespace zenk
