#include "platform/console.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace zenk::platform {

namespace {

// Unicode code points of code page 437 bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void append_utf8(std::string& out, char16_t cp) {
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

bool has_high_bytes(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return true;
  }
  return false;
}

// The program's own code page 437 text for a terminal that is neither UTF-8
// nor code page 437: there the bytes 0x80 to 0x9F are C1 controls (0x84,
// the program's ä, is IND). The German letters are spelled out as German
// does without them, any other such byte is made visible as M-^D is; the
// program's own BEL, CR and colours stay.
std::string spelled_out(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    switch (c) {
      case 0x84: out += "ae"; break;
      case 0x94: out += "oe"; break;
      case 0x81: out += "ue"; break;
      case 0x8E: out += "Ae"; break;
      case 0x99: out += "Oe"; break;
      case 0x9A: out += "Ue"; break;
      case 0xE1: out += "ss"; break;
      default:
        if (c >= 0x80 && c <= 0x9F) {
          out += "M-^";
          out.push_back(static_cast<char>((c & 0x7F) + 0x40));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

}  // namespace

char16_t cp437_to_unicode(unsigned char c) {
  return c < 0x80 ? static_cast<char16_t>(c) : kCp437High[c - 0x80];
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  // Runs of ASCII, most of any text, are copied whole; they are found
  // eight bytes at a time.
  std::size_t ascii = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    out.append(text.data() + ascii, i - ascii);
    append_utf8(out, kCp437High[c - 0x80]);
    ascii = i + 1;
  }
  out.append(text.data() + ascii, text.size() - ascii);
  return out;
}

namespace {

// The visible form of a control character: ^@ to ^_ for 0x00 to 0x1F, ^?
// for DEL.
void append_caret(std::string& out, unsigned char c) {
  out.push_back('^');
  out.push_back(c == 0x7F ? '?' : static_cast<char>(c + 0x40));
}

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// The visible form of a byte or code point from 0x80 up that may not reach a
// terminal as it is: M- and the form of its low seven bits, as cat -v writes
// it (M-^[ for the C1 control 0x9B).
void append_meta(std::string& out, unsigned c) {
  out += "M-";
  unsigned char low = static_cast<unsigned char>(c & 0x7F);
  if (is_control(low) || low == '\t') {
    append_caret(out, low);
  } else {
    out.push_back(static_cast<char>(low));
  }
}

// The length of the UTF-8 character at the start of text and its code
// point, or 0 when the bytes there are no UTF-8 character (a stray or
// missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t utf8_character(std::string_view text, unsigned& code_point) {
  unsigned char lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  unsigned min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
    code_point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (c & 0x3F);
  }
  if (code_point < min || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Bytes shown on a terminal that takes them one by one: control characters
// and 0x80 to 0x9F (C1 controls there) made visible, every other byte kept.
std::string visible_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (is_control(c)) {
      append_caret(out, c);
    } else if (c >= 0x80 && c <= 0x9F) {
      append_meta(out, c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// How many characters a terminal shows for text: UTF-8 counts its
// characters, every other form its bytes.
std::size_t shown_width(std::string_view text, bool utf8) {
  if (!utf8) return text.size();
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// A conversion of the format, as printf reads it: flags, width, precision
// (-1 when none is given) and the letter.
struct Conversion {
  std::string_view flags;
  int width = -1;
  int precision = -1;
  char letter = '\0';
  bool left() const { return flags.find('-') != std::string_view::npos; }
  bool plain() const { return flags.empty() && width < 0 && precision < 0; }
};

void pad(std::string& out, std::string_view text, std::size_t shown, const Conversion& c) {
  std::size_t fill = c.width > 0 && static_cast<std::size_t>(c.width) > shown
                         ? static_cast<std::size_t>(c.width) - shown
                         : 0;
  if (!c.left()) out.append(fill, ' ');
  out.append(text);
  if (c.left()) out.append(fill, ' ');
}

// Formats one number with the standard formatter: the conversion rebuilt
// around the length modifier of the type the value is held in.
template <typename T>
void append_number(std::string& out, const Conversion& c, std::string_view length, T value) {
  std::string form = "%";
  form += c.flags;
  if (c.width >= 0) form += std::to_string(c.width);
  if (c.precision >= 0) {
    form += '.';
    form += std::to_string(c.precision);
  }
  form += length;
  form += c.letter;
  char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int n = std::snprintf(buffer, sizeof buffer, form.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), form.c_str(), value);
#pragma GCC diagnostic pop
  big.pop_back();
  out += big;
}

// A whole number by its own type: signed ones as signed, unsigned ones as
// unsigned; %o, %x and %X of a negative number give its bits in the width of
// its type, as printf does.
void append_whole(std::string& out, Conversion c, const ConsoleArg& arg) {
  const bool is_signed = arg.kind() == ConsoleArg::Kind::Signed;
  if (c.letter == 'c') {
    char byte = static_cast<char>(is_signed ? arg.as_signed() : arg.as_unsigned());
    pad(out, std::string_view(&byte, 1), 1, c);
    return;
  }
  const bool decimal = c.letter == 'd' || c.letter == 'i' || c.letter == 'u';
  if (decimal) c.letter = is_signed ? 'd' : 'u';
  if (c.plain() && decimal) {
    char buffer[24];
    std::to_chars_result r = is_signed ? std::to_chars(buffer, buffer + 24, arg.as_signed())
                                       : std::to_chars(buffer, buffer + 24, arg.as_unsigned());
    out.append(buffer, r.ptr);
    return;
  }
  if (is_signed && c.letter == 'd') {
    append_number(out, c, "ll", arg.as_signed());
    return;
  }
  unsigned long long bits = arg.as_unsigned();
  if (is_signed && arg.bytes() < sizeof bits) bits &= (1ull << (8 * arg.bytes())) - 1;
  append_number(out, c, "ll", bits);
}

}  // namespace

std::string visible_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (is_control(c)) {
        append_caret(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    unsigned code_point = 0;
    std::size_t length = utf8_character(text.substr(i), code_point);
    if (length == 0) {
      append_meta(out, c);
      ++i;
    } else if (code_point <= 0x9F) {
      append_meta(out, code_point);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string Console::shown(std::string_view name) const {
  if (!terminal_) return std::string(name);
  return utf8_ || cp437_screen_ ? visible_controls(name) : visible_bytes(name);
}

std::string Console::shown_text(std::string_view cp437_text) const {
  if (!terminal_) return std::string(cp437_text);
  if (!utf8_ && !cp437_screen_) return visible_bytes(cp437_text);
  std::string out;
  out.reserve(cp437_text.size() + 8);
  for (unsigned char c : cp437_text) {
    if (is_control(c)) {
      append_caret(out, c);
    } else if (c < 0x80 || !utf8_) {
      out.push_back(static_cast<char>(c));
    } else {
      append_utf8(out, kCp437High[c - 0x80]);
    }
  }
  return out;
}

// The format piece by piece: its own text (converted on a UTF-8 terminal),
// each argument formatted by its kind. The types were checked against the
// format when the program was compiled; an argument missing here (which that
// check rules out) ends the message.
void Console::print_arguments(const char* format, const ConsoleArg* args, std::size_t count) {
  if (failed()) return;  // everything written now would be dropped
  std::string out;
  std::size_t next = 0;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      const char* end = std::strchr(p, '%');
      std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
      out += own_form(std::string_view(p, n));
      p += n;
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    ++p;
    Conversion c;
    const char* flags = p;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    c.flags = std::string_view(flags, static_cast<std::size_t>(p - flags));
    std::string negative_width;  // a '*' width below zero means '-' and its size
    if (*p == '*') {
      if (next >= count) break;
      long long width = args[next++].as_whole();
      if (width < 0) {
        negative_width = std::string(c.flags) + "-";
        c.flags = negative_width;
        width = -width;
      }
      c.width = static_cast<int>(width);
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      c.width = 0;
      while (*p >= '0' && *p <= '9') c.width = c.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        if (next >= count) break;
        long long precision = args[next++].as_whole();
        c.precision = precision < 0 ? -1 : static_cast<int>(precision);
        ++p;
      } else {
        c.precision = 0;
        while (*p >= '0' && *p <= '9') c.precision = c.precision * 10 + (*p++ - '0');
      }
    }
    while (*p != '\0' && std::strchr("hlzjtL", *p) != nullptr) ++p;
    if (*p == '\0' || next >= count) break;
    c.letter = *p++;
    const ConsoleArg& arg = args[next++];
    switch (arg.kind()) {
      case ConsoleArg::Kind::Signed:
      case ConsoleArg::Kind::Unsigned: append_whole(out, c, arg); break;
      case ConsoleArg::Kind::Floating: append_number(out, c, "", arg.as_double()); break;
      case ConsoleArg::Kind::Pointer: append_number(out, c, "", arg.as_pointer()); break;
      case ConsoleArg::Kind::CString:
      case ConsoleArg::Kind::Text:
      case ConsoleArg::Kind::Name: {
        std::string_view text;
        if (arg.kind() == ConsoleArg::Kind::CString) {
          const char* s = arg.as_c_string();
          text = c.precision >= 0
                     ? std::string_view(s, ::strnlen(s, static_cast<std::size_t>(c.precision)))
                     : std::string_view(s);
        } else {
          text = arg.as_text().substr(
              0, c.precision >= 0 ? static_cast<std::size_t>(c.precision) : std::string_view::npos);
        }
        const bool name = arg.kind() == ConsoleArg::Kind::Name;
        std::string shown_form = name ? shown(text) : shown_text(text);
        std::size_t width =
            shown_width(shown_form, terminal_ && (utf8_ || (name && cp437_screen_)));
        if (name && cp437_screen_ && terminal_) {
          // The name goes apart, so that the console converts it from UTF-8.
          if (!out.empty()) write(out);
          out.clear();
          std::string padded;
          pad(padded, shown_form, width, c);
          write_name(padded);
        } else {
          pad(out, shown_form, width, c);
        }
        break;
      }
    }
  }
  if (!out.empty()) write(out);
}

void Console::say(std::string_view own_text) { write(own_form(own_text)); }

std::string Console::own_form(std::string_view own_text) const {
  if (!has_high_bytes(own_text)) return std::string(own_text);
  if (utf8_) return cp437_to_utf8(own_text);
  if (terminal_ && !cp437_screen_) return spelled_out(own_text);
  return std::string(own_text);
}

int finish_output(int status, Console& out, Console& err, std::string_view program,
                  std::string_view what) {
  out.flush();
  if (!out.failed()) return status;
  std::string line(program);
  line += ": ";
  line += what;
  line += ": ";
  line += out.failure();
  line += "\n";
  err.write(line);
  err.flush();
  return 1;
}

}  // namespace zenk::platform
