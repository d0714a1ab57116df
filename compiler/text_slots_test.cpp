/*
 * Feeds single text lines to compile_text_line through ValueLineFixture and reads the slots back
 * by offset. slot and write_slot repeat the offset arithmetic of the code under test, and the
 * literal offsets in comments and bytes_at calls pin that arithmetic to numbers. padded fills an
 * expected text with NULs up to the slot size, because the tests expect untouched bytes behind the
 * terminator to read as 0.
 */
#include "compiler/text_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/handlers.h"
#include "compiler/value_line_fixture.h"

namespace zenk {
namespace {

using testing_support::ValueLineFixture;

class TextLines : public ::testing::Test, public ValueLineFixture {
 protected:
  // run prefixes the keyword name, so messages quote the line as "WRITE 3 x".
  void line(std::uint16_t type, std::string_view value) { run(compile_text_line, type, value); }
  std::string slot(std::size_t n) const {
    return bytes_at(off::TEXT_LINES + off::TEXT_LINE_SIZE * n, off::TEXT_LINE_SIZE);
  }
  std::string write_slot(std::size_t n) const {
    return bytes_at(off::WRITE + off::WRITE_SLOT_SIZE * n, off::WRITE_SLOT_SIZE);
  }
  // resize pads with NULs: "HELLO" becomes 40 bytes for a WRITE slot.
  static std::string padded(std::string text, std::size_t size) {
    text.resize(size, '\0');
    return text;
  }
};

TEST_F(TextLines, WriteStoresUpperCasedTextInItsSlot) {
  struct Case {
    const char* value;
    std::size_t slot;
    const char* text;
  };
  // "12 ab" shows that only the first digit selects the slot; the third case shows separators
  // skipped and byte 0x84 left as it is.
  const Case cases[] = {
      {"3 hello", 3, "HELLO"},                 // at 198
      {"12 ab", 1, "2 AB"},                    // at 118: the second digit is text
      {"0,,  \x84rger ok", 0, "\x84RGER OK"},  // only a to z change
      {"9xy", 9, "XY"},
  };
  for (const Case& c : cases) {
    line(kw::WRITE, c.value);
    EXPECT_EQ(write_slot(c.slot), padded(c.text, 40)) << c.value;
  }
  // WRITE slots start at 78 and are 40 bytes apart: 78 + 40 × 3 = 198, with a NUL behind the five
  // letters.
  EXPECT_EQ(bytes_at(198, 6), std::string("HELLO\0", 6));
  EXPECT_EQ(bytes_at(118, 5), std::string("2 AB\0", 5));
  EXPECT_EQ(console.text(), "");
}

TEST_F(TextLines, WriteRefusesMissingDigitOrShortText) {
  // The whole block is kept so that any byte written by a refused line would show.
  const std::string before = bytes_at(0, kBlockSize);
  // "3 x" has one text character, "3  " has none once blanks are skipped, "hello" has no digit and
  // "" has neither.
  for (const char* value : {"3 x", "3", "3  ", "hello", ""}) line(kw::WRITE, value);
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
  // Line numbers count run calls from 1, and each refused line is quoted as the fixture built it.
  EXPECT_EQ(console.text(),
            "Zeile 1 falsch: WRITE 3 x\n"
            "Zeile 2 falsch: WRITE 3\n"
            "Zeile 3 falsch: WRITE 3  \n"
            "Zeile 4 falsch: WRITE hello\n"
            "Zeile 5 falsch: WRITE \n");
}

TEST_F(TextLines, LongWriteTextIsCutToItsSlot) {
  line(kw::WRITE, "4 " + std::string(60, 'a'));
  line(kw::WRITE, "9 " + std::string(60, 'b'));
  // 60 characters against a room of 39 keep 39 upper-cased letters, and the terminator NUL fills
  // byte 40.
  EXPECT_EQ(write_slot(4), std::string(39, 'A') + '\0');
  // The neighbouring slot stays empty: a long text never spills past its own slot.
  EXPECT_EQ(write_slot(5), std::string(40, '\0'));
  EXPECT_EQ(write_slot(9), std::string(39, 'B') + '\0');
  // 78 + 40 × 10 = 478 is the first byte behind slot 9.
  EXPECT_EQ(block.byte(478), 0);  // behind the last slot
}

TEST_F(TextLines, BeaconNumberSelectsTheSlot) {
  // A stored beacon is 0xF0, the text, CR, then NULs to the slot size of 80.
  const std::string hello = padded("\xF0Hello\r", 80);
  line(kw::BTEXT, "0 Hello");
  EXPECT_EQ(slot(2), hello);  // at 1085
  // Clearing the first text byte forces the next line to write it again before the same comparison
  // can pass.
  block.set_byte(1085 + 1, 0);
  line(kw::BTEXT, "Hello");
  EXPECT_EQ(slot(2), hello);
  line(kw::BTEXT, "4,Bye");
  EXPECT_EQ(slot(6), padded("\xF0"
                            "Bye\r",
                            80));  // at 1405
  // Only the first number picks the beacon; "7 MHz" is the text.
  line(kw::BTEXT, "2 7 MHz");
  EXPECT_EQ(slot(4), padded("\xF0"
                            "7 MHz\r",
                            80));
  EXPECT_EQ(console.text(), "");
}

TEST_F(TextLines, BeaconNumberAboveFourIsIgnored) {
  const std::string before = bytes_at(0, kBlockSize);
  // Each of these numbers is 5 or larger, so none of the lines writes a byte or prints a message.
  for (const char* value :
       {"5 Hello", "73 de everybody", "4294967300 Hello", "99999999999999999999 x"}) {
    line(kw::BTEXT, value);
  }
  // An empty BTEXT or L2CTEXT leaves the slot as it was.
  line(kw::BTEXT, "");
  line(kw::L2CTEXT, "");
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
  EXPECT_EQ(console.text(), "");
}

TEST_F(TextLines, LongLinesAreCutToTheSlot) {
  const std::string hundred(100, 'q');
  line(kw::BTEXT, "1 " + hundred);
  // A beacon keeps 75 characters behind its 0xF0 and L2CTEXT keeps 76, each followed by CR and the
  // untouched NULs.
  EXPECT_EQ(slot(3), '\xF0' + std::string(75, 'q') + "\r" + std::string(3, '\0'));
  line(kw::L2CTEXT, hundred);
  EXPECT_EQ(slot(0), std::string(76, 'q') + "\r" + std::string(3, '\0'));
  EXPECT_EQ(slot(1), std::string(80, '\0'));

  // Only the first six bytes are rewritten; the tail of the earlier 76 q's stays behind the new
  // NUL.
  line(kw::L2CTEXT, "short");  // a shorter text leaves the old bytes behind its NUL
  EXPECT_EQ(slot(0),
            "short\r" + std::string(1, '\0') + std::string(69, 'q') + "\r" + std::string(3, '\0'));
}

TEST_F(TextLines, L2cTextIsStoredAsWritten) {
  // L2CTEXT keeps lower case and byte 0x94 as written.
  line(kw::L2CTEXT, "Hallo, hier ist \x94sterreich!");
  EXPECT_EQ(slot(0), padded("Hallo, hier ist \x94sterreich!\r", 80));
}

TEST_F(TextLines, RcmdFollowsALeadingBlank) {
  line(kw::RCMD, "ab cd");
  // RCMD puts a blank in front and upper-cases the rest.
  EXPECT_EQ(bytes_at(off::RCMD, 7), std::string(" AB CD\0", 7));
  line(kw::RCMD, "");
  // The third byte still holds the 'B' of the earlier "AB CD".
  EXPECT_EQ(bytes_at(off::RCMD, 3), std::string(" \0B", 3));

  // MONITOR follows RCMD; 200 characters end with a NUL at 2328, one byte before the mask, which
  // must stay as it was.
  const std::uint32_t monitor = block.dword(off::MONITOR);
  line(kw::RCMD, std::string(200, 'z'));
  EXPECT_EQ(bytes_at(off::RCMD, 90), " " + std::string(88, 'Z') + '\0');  // NUL at 2328
  EXPECT_EQ(block.dword(off::MONITOR), monitor);
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace zenk
