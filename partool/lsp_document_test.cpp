#include "partool/lsp_document.h"

#include <gtest/gtest.h>

#include <string>

namespace zenk::par {
namespace {

TEST(LspDocument, TextBecomesTheBytesZenkReads) {
  // Code page 437 letters, a screen glyph for a control byte, the control
  // byte itself, LF and CR LF line ends, and a character the code page lacks.
  const Document doc("A\xC3\xA4\xE2\x98\xBA\x01\n\xE2\x96\x91\r\nx\xE2\x82\xAC");
  EXPECT_EQ(doc.bytes(), std::string("A\x84\x01\x01\r\n\xB0\r\nx?"));
  ASSERT_EQ(doc.unmapped().size(), 1u);
  EXPECT_EQ(doc.unmapped()[0].code, U'\u20AC');
  // Every byte leads back to its character; the CR that was added to the
  // bare line end leads to that line end.
  EXPECT_EQ(doc.text_offset_of_byte(1), 1u);
  EXPECT_EQ(doc.text_offset_of_byte(2), 3u);
  EXPECT_EQ(doc.text_offset_of_byte(4), 7u);
  EXPECT_EQ(doc.text_offset_of_byte(5), 7u);
  EXPECT_EQ(doc.byte_of_text_offset(7), 4u);
  // lint's line 2, column 1 and the line's end.
  EXPECT_EQ(doc.byte_of_column(2, 1), 6u);
  EXPECT_EQ(doc.line_end_byte(2), 7u);
  EXPECT_EQ(doc.byte_of_column(3, 2), 10u);
}

TEST(LspDocument, PositionsCountInTheAgreedUnits) {
  // "ä" is 2 bytes of UTF-8 and 1 unit of UTF-16; U+1F600 4 and 2; a lone CR
  // ends a line for the editor.
  const Document doc("\xC3\xA4\xF0\x9F\x98\x80z\rsecond");
  const std::size_t z = 6;
  struct Case {
    PositionEncoding encoding;
    unsigned character;
  } cases[] = {
      {PositionEncoding::Utf8, 6}, {PositionEncoding::Utf16, 3}, {PositionEncoding::Utf32, 2}};
  for (const Case& c : cases) {
    const TextPosition p = doc.position_of(z, c.encoding);
    EXPECT_EQ(p.line, 0u);
    EXPECT_EQ(p.character, c.character);
    EXPECT_EQ(doc.offset_of(p, c.encoding), z);
    EXPECT_EQ(doc.position_of(8, c.encoding).line, 1u);
    // Beyond the line's end: its end, not the next line.
    EXPECT_EQ(doc.offset_of(TextPosition{0, 99}, c.encoding), 7u);
  }
}

TEST(LspDocument, TheFileOnDiskIsTakenWhenItHoldsTheSameText) {
  Document doc("PACLEN 1\nMYCALL \xC3\xA4\n");
  // The same text with CR LF and a CR of its own: taken, byte for byte.
  EXPECT_TRUE(doc.use_bytes_if_same("PACLEN 1\r\nMYCALL \x84\r\r\n"));
  EXPECT_EQ(doc.bytes(), "PACLEN 1\r\nMYCALL \x84\r\r\n");
  EXPECT_EQ(doc.text_offset_of_byte(17), 16u);  // the ä
  EXPECT_EQ(doc.text_offset_of_byte(19), 18u);  // the second CR: at the line end
  EXPECT_EQ(doc.byte_of_column(2, 8), 17u);
  // Another text is not taken.
  Document other("PACLEN 1\n");
  EXPECT_FALSE(other.use_bytes_if_same("PACLEN 2\r\n"));
  EXPECT_EQ(other.bytes(), "PACLEN 1\r\n");
}

}  // namespace
}  // namespace zenk::par
