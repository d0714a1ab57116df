/*
 * Keeps an editor's UTF-8 text beside the code page 437 bytes zenk reads, with maps between the
 * two. The constructor keeps ASCII as it is, turns every other character into its byte through
 * cp437_byte_of and puts a CR before a bare LF. It records characters without a byte and gives
 * byte_to_text_ one text offset per byte, plus one for the end. index_lines then indexes the
 * text's lines (LF, CR LF, lone CR) and index_byte_lines the bytes' lines (LF only).
 * use_bytes_if_same can later swap in the file's own bytes and rebuild the byte map and the byte
 * lines. position_of and offset_of convert between text offsets and editor positions, while the
 * byte methods serve lint's 1-based lines and columns.
 */
#include "partool/lsp_document.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/console.h"

namespace zenk::par {

namespace {

// The glyphs a PC shows for the control bytes 0x01 to 0x1F (none for the
// tab, the line end and CR, which stay what they are), NUL and DEL.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0,      0,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kDelGlyph = 0x2302;

// Built once on first use and never freed. The bytes 0x80 to 0xFF go in first, then the control
// glyphs, then DEL. emplace keeps the first byte entered for a code point, so an upper byte wins
// over a control glyph for any code point both give.
const std::unordered_map<char32_t, unsigned char>& glyph_bytes() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, unsigned char>;
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      map->emplace(platform::cp437_to_unicode(static_cast<unsigned char>(b)),
                   static_cast<unsigned char>(b));
    }
    for (unsigned b = 0; b < kControlGlyphs.size(); ++b) {
      if (kControlGlyphs[b] != 0) map->emplace(kControlGlyphs[b], static_cast<unsigned char>(b));
    }
    map->emplace(kDelGlyph, 0x7F);
    return map;
  }();
  return *table;
}

// The code point at text[i] and its length; a malformed byte stands for
// itself as one character.
char32_t decode_at(std::string_view text, std::size_t i, std::size_t& length) {
  const auto c = static_cast<unsigned char>(text[i]);
  length = 1;
  if (c < 0x80) return c;
  // The lead byte sets the length: 0xF0 and up gives 4, 0xE0 gives 3, 0xC0 gives 2. A continuation
  // byte used as a lead gives 0 and stands for itself.
  std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n == 0 || i + n > text.size()) return c;
  // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. C3 A9 gives
  // (0x03 << 6) | 0x29 = 0xE9. A truncated or broken sequence leaves length at 1 and returns the
  // lead byte.
  char32_t code = c & (0x3F >> (n - 1));
  for (std::size_t k = 1; k < n; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return c;
    code = (code << 6) | (next & 0x3F);
  }
  length = n;
  return code;
}

unsigned units_of(char32_t code, std::size_t utf8_length, PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::Utf8: return static_cast<unsigned>(utf8_length);
    // Code points above 0xFFFF take a surrogate pair in UTF-16.
    case PositionEncoding::Utf16: return code >= 0x10000 ? 2 : 1;
    case PositionEncoding::Utf32: return 1;
  }
  return 1;
}

}  // namespace

// 0xE9 is below 0x800, so it becomes C3 A9.
void append_utf8_char(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int cp437_byte_of(char32_t code) {
  // ASCII, the control characters included, maps to itself; only code points from 0x80 up are
  // looked up.
  if (code < 0x80) return static_cast<int>(code);
  const auto& table = glyph_bytes();
  const auto it = table.find(code);
  return it == table.end() ? -1 : it->second;
}

Document::Document(std::string text) : text_(std::move(text)) {
  bytes_.reserve(text_.size() + text_.size() / 16);
  byte_to_text_.reserve(text_.size() + text_.size() / 16 + 1);
  for (std::size_t i = 0; i < text_.size();) {
    const auto c = static_cast<unsigned char>(text_[i]);
    if (c < 0x80) {
      // A line end without its CR gets one, as the file is saved.
      if (c == '\n' && (i == 0 || text_[i - 1] != '\r')) {
        bytes_ += '\r';
        byte_to_text_.push_back(static_cast<std::uint32_t>(i));
      }
      bytes_ += static_cast<char>(c);
      byte_to_text_.push_back(static_cast<std::uint32_t>(i));
      ++i;
      continue;
    }
    std::size_t length = 1;
    const char32_t code = decode_at(text_, i, length);
    int byte = cp437_byte_of(code);
    // A character without a byte becomes '?' and is recorded with its text offset and code point.
    if (byte < 0) {
      unmapped_.push_back(UnmappedChar{i, code});
      byte = '?';
    }
    bytes_ += static_cast<char>(byte);
    byte_to_text_.push_back(static_cast<std::uint32_t>(i));
    i += length;
  }
  // The end entry lets text_offset_of_byte(bytes().size()) give the text's end.
  byte_to_text_.push_back(static_cast<std::uint32_t>(text_.size()));
  index_lines();
  index_byte_lines();
}

bool Document::use_bytes_if_same(std::string disk) {
  // Any unmapped character refuses outright; the bytes are compared only with all CRs skipped.
  if (!unmapped_.empty()) return false;
  // Both without their CRs must agree byte for byte.
  std::size_t a = 0, b = 0;
  for (;;) {
    while (a < disk.size() && disk[a] == '\r') ++a;
    while (b < bytes_.size() && bytes_[b] == '\r') ++b;
    if (a == disk.size() || b == bytes_.size()) break;
    if (disk[a] != bytes_[b]) return false;
    ++a;
    ++b;
  }
  if (a != disk.size() || b != bytes_.size()) return false;
  // Each byte of the disk takes the text place of its equal; a CR the text
  // lacks takes the place of what follows it.
  std::vector<std::uint32_t> map;
  map.reserve(disk.size() + 1);
  b = 0;
  // For text "A\nB", the mapped bytes "A\r\nB" map to [0, 1, 1, 2, 3]. A disk copy "A\nB" yields
  // [0, 1, 2, 3]. A disk CR takes the offset of the next mapped byte, and consumes it only when
  // that byte is a CR as well.
  for (std::size_t i = 0; i < disk.size(); ++i) {
    if (disk[i] == '\r') {
      map.push_back(byte_to_text_[b]);
      if (b < bytes_.size() && bytes_[b] == '\r') ++b;
      continue;
    }
    while (b < bytes_.size() && bytes_[b] == '\r') ++b;
    map.push_back(byte_to_text_[b]);
    ++b;
  }
  map.push_back(static_cast<std::uint32_t>(text_.size()));
  bytes_ = std::move(disk);
  byte_to_text_ = std::move(map);
  index_byte_lines();
  return true;
}

void Document::index_lines() {
  line_starts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      line_starts_.push_back(i + 1);
    } else if (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')) {
      line_starts_.push_back(i + 1);
    }
  }
}

void Document::index_byte_lines() {
  byte_line_starts_.assign(1, 0);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (bytes_[i] == '\n') byte_line_starts_.push_back(i + 1);
  }
}

// byte_to_text_ never decreases, so lower_bound gives the first byte whose text offset is at or
// past the one asked for. An offset inside a multibyte character lands on the next character's
// byte.
std::size_t Document::byte_of_text_offset(std::size_t text_offset) const {
  const auto it = std::lower_bound(byte_to_text_.begin(), byte_to_text_.end(),
                                   static_cast<std::uint32_t>(std::min(text_offset, text_.size())));
  return std::min(static_cast<std::size_t>(it - byte_to_text_.begin()), bytes_.size());
}

std::size_t Document::line_begin_byte(unsigned line) const {
  if (line == 0) return 0;
  return line <= byte_line_starts_.size() ? byte_line_starts_[line - 1] : bytes_.size();
}

std::size_t Document::line_end_byte(unsigned line) const {
  // The end is the byte before the next line's start, which is this line's LF, and any CRs in
  // front of it are trimmed.
  std::size_t end = line == 0                         ? 0
                    : line < byte_line_starts_.size() ? byte_line_starts_[line] - 1
                                                      : bytes_.size();
  const std::size_t begin = line_begin_byte(line);
  while (end > begin && bytes_[end - 1] == '\r') --end;
  return end;
}

std::size_t Document::byte_of_column(unsigned line, unsigned column) const {
  std::size_t at = line_begin_byte(line);
  const std::size_t end = line_end_byte(line);
  // Columns count bytes other than CR, so column 0 or 1 gives the line's start and a column past
  // the end stops there. Skipping CRs afterwards keeps the result off a CR.
  for (unsigned k = 1; k < column && at < end;) {
    if (bytes_[at] != '\r') ++k;
    ++at;
  }
  while (at < end && bytes_[at] == '\r') ++at;
  return at;
}

TextPosition Document::position_of(std::size_t offset, PositionEncoding encoding) const {
  offset = std::min(offset, text_.size());
  // upper_bound minus one gives the last line start at or before the offset. An ASCII byte counts
  // one unit in every encoding.
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  const std::size_t line = static_cast<std::size_t>(it - line_starts_.begin()) - 1;
  unsigned character = 0;
  for (std::size_t i = line_starts_[line]; i < offset;) {
    const auto c = static_cast<unsigned char>(text_[i]);
    if (c < 0x80) {
      ++character;
      ++i;
      continue;
    }
    std::size_t length = 1;
    const char32_t code = decode_at(text_, i, length);
    character += units_of(code, length, encoding);
    i += length;
  }
  return TextPosition{static_cast<unsigned>(line), character};
}

std::size_t Document::offset_of(TextPosition position, PositionEncoding encoding) const {
  // A line past the last gives the text's end, and a character past the line's end stops there.
  if (position.line >= line_starts_.size()) return text_.size();
  std::size_t i = line_starts_[position.line];
  std::size_t end =
      position.line + 1 < line_starts_.size() ? line_starts_[position.line + 1] : text_.size();
  // The line's own end is no character of it.
  if (end > i && text_[end - 1] == '\n') --end;
  if (end > i && text_[end - 1] == '\r') --end;
  for (unsigned character = 0; i < end;) {
    std::size_t length = 1;
    const char32_t code = decode_at(text_, i, length);
    const unsigned units = units_of(code, length, encoding);
    // A position inside a multi-unit character, such as the second half of a UTF-16 surrogate
    // pair, stays at that character's start.
    if (character + units > position.character) break;
    character += units;
    i += length;
  }
  return i;
}

}  // namespace zenk::par
