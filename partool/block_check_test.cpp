/*
 * Tests the parameter file check in three ways. A freshly compiled block gives no finding. A file
 * of the wrong size gives one size finding. Each single damage to the default bytes gives exactly
 * the one expected line. Every case expects only its own finding, so the default bytes must
 * themselves give none.
 */
#include "partool/block_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/partool/compile_for_tests.h"

namespace zenk::par {
namespace {

using Lines = std::vector<std::string>;

TEST(BlockCheck, ACompiledBlockIsSound) {
  // The input fills lists, standard texts, a link, the SCC port count and an overlong WRITE text,
  // so the check sees fields a compile wrote rather than defaults.
  testing::Compiled compiled = testing::compile_ini(
      "MYCALL A B C D E F\nMCALLS A B C D E F G H I J K L\nST A1 x\nST A1\nLINKS N 3\n"
      "SCCPORTS 2\nWRITE 9 a text longer than thirty-nine characters to cut\n");
  EXPECT_EQ(check_parameter_bytes(compiled.bytes), Lines{});
}

TEST(BlockCheck, ReportsAWrongSize) {
  std::vector<std::uint8_t> short_file(100);
  EXPECT_EQ(check_parameter_bytes(short_file),
            Lines{"size: the file is 100 bytes long, a parameter file has 5688"});
  // One byte past kBlockSize gives the "longer than" wording, which carries no byte count, unlike
  // the short file case.
  std::vector<std::uint8_t> long_file(kBlockSize + 1);
  EXPECT_EQ(check_parameter_bytes(long_file),
            Lines{"size: the file is longer than 5688 bytes, a parameter file has 5688"});
}

TEST(BlockCheck, ReportsEachFaultOnALine) {
  struct Case {
    std::function<void(BlockView)> damage;
    const char* finding;
  };
  // Each case damages one spot and names the single line it must produce.
  const Case cases[] = {
      {[](BlockView b) { b.set_byte(off::SIGNATURE + 1, 0); },
       "signature: the last two bytes are 55 00, not 55 AA"},
      {[](BlockView b) { b.set_byte(1500, 7); },
       "reserved 1485: bytes 1485 to 1644 are not all zero (first at 1500)"},
      {[](BlockView b) { b.set_byte(off::STANDARD_TEXTS, 'A'); },
       "standard_texts: the store does not begin with a CR"},
      {[](BlockView b) {
         // Starts at 1 so the leading CR stays; the only fault left is that no NUL remains in the
         // store.
         for (std::size_t i = 1; i < off::STANDARD_TEXTS_SIZE; ++i)
           b.set_byte(off::STANDARD_TEXTS + i, 'A');
       },
       "standard_texts: the store has no NUL within its 3000 bytes"},
      {[](BlockView b) {
         // sizeof counts the string's closing NUL, so the store is ended properly and only the
         // order B before A is wrong.
         const char text[] = "\rB x\rA y\r";
         for (std::size_t i = 0; i < sizeof text; ++i) b.set_byte(off::STANDARD_TEXTS + i, text[i]);
       },
       "standard_texts: the store entry A stands out of order after B"},
      {[](BlockView b) { b.set_byte(off::MYCALL + 6, 0x60); },
       "MYCALL: the list has no end mark within its 4 records"},
      {[](BlockView b) { b.set_word(off::PACLEN, 0); }, "PACLEN: 0 is outside 1 to 256"},
      {[](BlockView b) { b.set_word(off::TINFO, 300); },
       "TINFO: 300 is outside 0 to 100 (ITIME 1 to 200)"},
      {[](BlockView b) { b.set_word(off::SCCPORTS, 3); },
       "SCCPORTS: 3 is not a channel count (an even number up to 12)"},
      {[](BlockView b) {
         // TPORTS is lowered to 3 so that SAVEPORTS 5 lies above it; the finding names both
         // values.
         b.set_word(off::TPORTS, 3);
         b.set_word(off::SAVEPORTS, 5);
       },
       "SAVEPORTS: 5 is above TPORTS 3"},
      {[](BlockView b) { b.set_byte(off::KNAX, 12); }, "KNAX: 12 is not a switch value (0 to 9)"},
      {[](BlockView b) { b.set_byte(off::ATTRIBUTES, 1); },
       "SATTRIB 0: the low byte of the attribute word is not zero"},
      {[](BlockView b) {
         // A nonzero call byte keeps link entry 0 from being all zero, and 129 is a route byte the
         // finding rejects.
         b.set_byte(off::LINK_CALL, 0x9C);
         b.set_byte(off::LINK_ROUTE, 129);
       },
       "LINKS 0: the route byte 129 is neither a digit nor a station of the table"},
      {[](BlockView b) {
         // Leaves the first RCMD byte as it was and fills the rest, so no NUL remains in the text.
         for (std::size_t i = 1; i < off::RCMD_SIZE; ++i) b.set_byte(off::RCMD + i, 'X');
       },
       "RCMD: the text has no NUL"},
      {[](BlockView b) { b.set_byte(off::TEXT_LINES, 'x'); },
       "L2CTEXT: the text is not ended by CR and NUL"},
  };
  // Each case takes a fresh copy of the default bytes, so damage from one case never reaches the
  // next.
  for (const Case& c : cases) {
    testing::Bytes bytes = testing::default_bytes();
    c.damage(BlockView(bytes));
    EXPECT_EQ(check_parameter_bytes(bytes), Lines{c.finding});
  }
}

}  // namespace
}  // namespace zenk::par
