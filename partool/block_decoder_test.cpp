/*
 * Tests the region table and the decoder. The first test shows that every byte of the block
 * belongs to exactly one region, which region_of and diff_blocks rely on. The decoder tests check
 * the default values and the field order, compiled values with hidden passwords, and the notes
 * added for bytes a compile never writes.
 */
#include "partool/block_decoder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "partool/block_regions.h"
#include "tests/partool/compile_for_tests.h"

namespace zenk::par {
namespace {

// Gives "<missing>" for an absent name, so a failed lookup shows up as a value mismatch.
std::string value_of(const std::vector<Field>& fields, const std::string& name) {
  for (const Field& field : fields) {
    if (field.name == name) return field.value;
  }
  return "<missing>";
}

TEST(BlockRegions, CoverEveryByteOnce) {
  // Counts the owners of each byte; a gap leaves 0 and an overlap gives 2 or more.
  std::vector<int> owners(kBlockSize, 0);
  for (const Region& region : block_regions()) {
    for (std::size_t i = 0; i < region.size; ++i) ++owners[region.offset + i];
  }
  for (std::size_t i = 0; i < kBlockSize; ++i) EXPECT_EQ(owners[i], 1) << "offset " << i;
}

TEST(BlockDecoder, ShowsTheDefaultsByName) {
  testing::Bytes bytes = testing::default_bytes();
  std::vector<Field> fields = describe_block(BlockView(bytes));
  std::set<std::string> names;
  // insert returns false as its second value for a repeated name, which breaks the uniqueness that
  // the by-name maps in block_diff depend on.
  for (const Field& field : fields) EXPECT_TRUE(names.insert(field.name).second) << field.name;
  struct Expect {
    const char* name;
    const char* value;
  };
  for (const Expect& e : std::vector<Expect>{{"SATTRIB 0", "07"},
                                             {"SATTRIB 38", "04"},
                                             {"WRITE 9", "(empty)"},
                                             {"BLINK", "1"},
                                             {"RS232", "1 (COM1)"},
                                             {"COMBASE", "0x0000"},
                                             {"scc_card_type", "0 (none)"},
                                             {"MYCALL", "(none)"},
                                             {"CONNECT", "(none)"},
                                             {"BTEXT 4", "(empty)"},
                                             {"BADRESS 0", "(none)"},
                                             {"LINKS 7", "(free)"},
                                             {"pwd_line1", "absent"},
                                             {"RCMD", "\"*\""},
                                             {"MONITOR", "0-15"},
                                             {"CTEXT", "off"},
                                             {"XMITOK", "1 1 1 7 1 1"},
                                             {"TCHAN", "0 1 2 3 4 5"},
                                             {"TINFO", "2"},
                                             {"DISCTIME", "360"},
                                             {"standard_texts", "0 entries, 2998 bytes free"},
                                             {"ini_date", "none"},
                                             {"ini_time", "none"},
                                             {"signature", "0xAA55"}}) {
    EXPECT_EQ(value_of(fields, e.name), e.value) << e.name;
  }
  // In block order: the colours first, the signature last.
  EXPECT_EQ(fields.front().name, "SATTRIB 0");
  EXPECT_EQ(fields.back().name, "signature");
}

TEST(BlockDecoder, DecodesCompiledValues) {
  // The second text fills the password lines, which are checked below only by their length.
  testing::Compiled compiled = testing::compile_ini(
      "MYCALL N0CALL N0CALL-7\nLINKS N0NODE 3 S\nLINKS RELAY N0NODE\nMONITOR 0 2 3 4 31\n"
      "BTEXT 1 Hello\nST A1 one\nST B hello\nCOMBASE 1016\nRS232 0\n",
      "secret-password\nxy\n");
  std::vector<Field> fields = describe_block(compiled.view());
  EXPECT_EQ(value_of(fields, "MYCALL"), "N0CALL, N0CALL-7");
  EXPECT_EQ(value_of(fields, "LINKS 0"), "N0NODE route 3 mode \"S\"");
  // "LINKS RELAY N0NODE" routes through entry 0, so the route shows that entry's call.
  EXPECT_EQ(value_of(fields, "LINKS 1"), "RELAY route N0NODE (entry 0) mode none");
  EXPECT_EQ(value_of(fields, "MONITOR"), "0 2-4 31");
  EXPECT_EQ(value_of(fields, "BTEXT 1"), "\"Hello\"");
  // The blank kept before "one" shows the value starts at the entry's third byte.
  EXPECT_EQ(value_of(fields, "ST A1"), "\" one\"");
  EXPECT_EQ(value_of(fields, "ST B"), "\"hello\"");
  EXPECT_EQ(value_of(fields, "COMBASE"), "0x03F8");
  EXPECT_EQ(value_of(fields, "RS232"), "0 (no serial port)");
  // These fixed values hold only if the test compile writes the same date and time stamp on every
  // run.
  EXPECT_EQ(value_of(fields, "ini_date"), "2024-03-01");
  EXPECT_EQ(value_of(fields, "ini_time"), "12:30:20");
  // The password lines show their presence and length, never their text.
  EXPECT_EQ(value_of(fields, "pwd_line1"), "present, 16 bytes");
  EXPECT_EQ(value_of(fields, "pwd_line2"), "present, 3 bytes");
  std::string shown = format_fields(fields);
  // No part of the password text may appear anywhere in the formatted output.
  EXPECT_EQ(shown.find("secret"), std::string::npos);
  // "MYCALL" is padded with ten blanks to the 16-column name width.
  EXPECT_NE(shown.find("MYCALL          N0CALL, N0CALL-7\n"), std::string::npos);
}

TEST(BlockDecoder, MarksWhatACompileNeverLeaves) {
  testing::Bytes bytes = testing::default_bytes();
  BlockView block(bytes);
  // Fills the first WRITE slot with no NUL at all, so c_text covers the whole slot.
  block.set_byte(off::WRITE, 'A');
  for (std::size_t i = 1; i < off::WRITE_SLOT_SIZE; ++i) block.set_byte(off::WRITE + i, 'B');
  // Slot 2 is BTEXT 0; a 'Q' without a kNoLayer3 byte in front brings the "no 0xF0 in front" note.
  block.set_byte(off::TEXT_LINES + 2 * off::TEXT_LINE_SIZE, 'Q');
  // Route 42 shows as hex 2A, not a route; the nonzero call byte below keeps the entry from
  // showing as free.
  block.set_byte(off::LINK_ROUTE, 42);
  block.set_byte(off::LINK_CALL, 0x9C);
  // Zeroing the low byte turns the little-endian word into 0xAA00.
  block.set_byte(off::SIGNATURE, 0);
  // 0xFFFF decodes to month 15, which is flagged.
  block.set_word(off::INI_DATE, 0xFFFF);
  std::vector<Field> fields = describe_block(block);
  EXPECT_NE(value_of(fields, "WRITE 0").find("(no NUL)"), std::string::npos);
  EXPECT_NE(value_of(fields, "BTEXT 0").find("(no 0xF0 in front)"), std::string::npos);
  EXPECT_NE(value_of(fields, "LINKS 0").find("route byte 2A (not a route)"), std::string::npos);
  EXPECT_EQ(value_of(fields, "signature"), "0xAA00 (should be 0xAA55)");
  EXPECT_NE(value_of(fields, "ini_date").find("not a valid date"), std::string::npos);
}

}  // namespace
}  // namespace zenk::par
