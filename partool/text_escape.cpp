/*
 * Renders block bytes as printable text. escape doubles backslashes and writes bytes below 0x20
 * and from 0x7F up as upper-case \xNN, so 0x1B becomes \x1B. It escapes double quotes only for
 * quote_text. The remaining helpers print hex and build labels such as "SATTRIB 3".
 */
#include "partool/text_escape.h"

#include <cstdio>

namespace zenk::par {

namespace {

void append_hex_escape(std::string& out, unsigned char c) {
  // "\xNN" and its terminator need five bytes.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  out += buffer;
}

std::string escape(std::string_view bytes, bool quoted) {
  std::string out;
  // Escapes can make the output longer than this reserve.
  out.reserve(bytes.size() + 2);
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (quoted && c == '"') {
      out += "\\\"";
    } else if (c < 0x20 || c >= 0x7F) {
      append_hex_escape(out, c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

std::string escape_bytes(std::string_view bytes) { return escape(bytes, false); }

std::string quote_text(std::string_view bytes) {
  std::string text(1, '"');
  text += escape(bytes, true);
  text += '"';
  return text;
}

std::string_view c_text(std::span<const std::uint8_t> bytes) {
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0) ++n;
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), n);
}

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  char buffer[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
    // Spaces go only between bytes, never at the end.
    if (i != 0) out.push_back(' ');
    out += buffer;
  }
  return out;
}

std::string hex_byte(std::uint8_t value) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

std::string numbered(const char* name, std::size_t n) {
  std::string text(name);
  text += ' ';
  text += std::to_string(n);
  return text;
}

}  // namespace zenk::par
