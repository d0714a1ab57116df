#pragma once
// A document an editor has open: its text as the editor holds it (UTF-8),
// the code page 437 bytes zenk reads for it, and the places between the two
// and the editor's positions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zenk::par {

// How a position counts the characters of a line, as agreed with the
// editor: UTF-8 bytes, UTF-16 code units (the protocol's default) or code
// points.
enum class PositionEncoding { Utf8, Utf16, Utf32 };

struct TextPosition {
  unsigned line = 0;       // from 0
  unsigned character = 0;  // from 0, in the agreed units
};

// A character of the editor's text that code page 437 cannot hold.
struct UnmappedChar {
  std::size_t offset = 0;  // in the text
  char32_t code = 0;
};

// The byte of code page 437 a character stands for, or -1 for none: the
// characters of the code page, the control characters as such, and the
// screen glyphs a PC shows for the control bytes (as the page maps them).
int cp437_byte_of(char32_t code);

class Document {
 public:
  // The editor's text; its characters are mapped to code page 437, each
  // line end to CR LF (a CR LF stays one), a character without a byte to
  // '?'.
  explicit Document(std::string text);

  // Takes bytes as the ones zenk reads instead of the mapped text, when
  // they hold the same text but for CRs: the file on disk of a document
  // opened unchanged. False (and nothing changed) when they differ.
  bool use_bytes_if_same(std::string disk);

  const std::string& text() const { return text_; }
  const std::string& bytes() const { return bytes_; }
  const std::vector<UnmappedChar>& unmapped() const { return unmapped_; }

  // Text offset of a byte (bytes().size() gives the text's end).
  std::size_t text_offset_of_byte(std::size_t byte) const {
    return byte_to_text_[byte < byte_to_text_.size() ? byte : byte_to_text_.size() - 1];
  }
  // The first byte at or behind a text offset.
  std::size_t byte_of_text_offset(std::size_t text_offset) const;
  // The byte of lint's line (from 1, counted by LF) and column (bytes from
  // 1, CRs not counted), kept within the line.
  std::size_t byte_of_column(unsigned line, unsigned column) const;
  // The bytes of lint's line, its line end left out.
  std::size_t line_begin_byte(unsigned line) const;
  std::size_t line_end_byte(unsigned line) const;

  TextPosition position_of(std::size_t text_offset, PositionEncoding encoding) const;
  std::size_t offset_of(TextPosition position, PositionEncoding encoding) const;
  std::size_t line_count() const { return line_starts_.size(); }

 private:
  void index_lines();
  void index_byte_lines();

  std::string text_;
  std::string bytes_;
  std::vector<std::uint32_t> byte_to_text_;  // one more than bytes_
  std::vector<UnmappedChar> unmapped_;
  std::vector<std::size_t> line_starts_;       // the editor's lines (LF, CR LF, CR)
  std::vector<std::size_t> byte_line_starts_;  // lint's lines (LF)
};

// Appends the UTF-8 of a code point.
void append_utf8_char(std::string& out, char32_t code);

}  // namespace zenk::par
