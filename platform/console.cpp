#include "platform/console.h"

#include <array>
#include <cstdio>
#include <cstring>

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

}  // namespace

char16_t cp437_to_unicode(unsigned char c) {
  return c < 0x80 ? static_cast<char16_t>(c) : kCp437High[c - 0x80];
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      append_utf8(out, kCp437High[c - 0x80]);
    }
  }
  return out;
}

namespace {

// Formats as vsnprintf would and hands the text to take. Messages are
// short: the stack buffer covers every line the compiler prints, so the
// per-line path does not allocate.
template <typename Take>
void format_into(const char* format, va_list args, Take take) {
  char buffer[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    take(std::string_view(buffer, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.pop_back();
  take(std::string_view(big));
}

// Formats into out, as vsnprintf would.
void append_formatted(std::string& out, const char* format, va_list args) {
  format_into(format, args, [&](std::string_view text) { out.append(text); });
}

void append_printf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append_printf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  append_formatted(out, format, args);
  va_end(args);
}

// The terminal's way of formatting: the format piece by piece, each %s
// argument through visible_controls before it is placed (its precision
// counts the argument's own bytes), every other conversion as printf does it.
std::string format_for_terminal(const char* format, va_list args) {
  std::string out;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      std::size_t n = next ? static_cast<std::size_t>(next - p) : std::strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    // One conversion: %, flags, width, precision, length, letter. A '*'
    // becomes the number it takes, so the piece needs one argument at most.
    std::string conversion = "%";
    ++p;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) conversion.push_back(*p++);
    if (*p == '*') {
      conversion += std::to_string(va_arg(args, int));
      ++p;
    }
    while (*p >= '0' && *p <= '9') conversion.push_back(*p++);
    int precision = -1;
    std::string precision_text;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        precision = va_arg(args, int);
        ++p;
      } else {
        precision = 0;
        while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
      }
      if (precision >= 0) {
        precision_text.push_back('.');
        precision_text += std::to_string(precision);
      }
    }
    std::string length;
    while (*p != '\0' && std::strchr("hlzjtL", *p) != nullptr) length.push_back(*p++);
    char letter = *p;
    if (letter == '\0') break;
    ++p;
    if (letter == 's') {
      const char* text = va_arg(args, const char*);
      std::size_t size =
          precision >= 0 ? ::strnlen(text, static_cast<std::size_t>(precision)) : std::strlen(text);
      std::string escaped = visible_controls(std::string_view(text, size));
      conversion += "s";
      append_printf(out, conversion.c_str(), escaped.c_str());
      continue;
    }
    conversion += precision_text + length + letter;
    const char* s = conversion.c_str();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    switch (letter) {
      case 'd':
      case 'i':
        if (length == "ll") {
          append_printf(out, s, va_arg(args, long long));
        } else if (length == "l" || length == "z" || length == "j" || length == "t") {
          append_printf(out, s, va_arg(args, long));
        } else {
          append_printf(out, s, va_arg(args, int));
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (length == "ll") {
          append_printf(out, s, va_arg(args, unsigned long long));
        } else if (length == "l" || length == "z" || length == "j" || length == "t") {
          append_printf(out, s, va_arg(args, unsigned long));
        } else {
          append_printf(out, s, va_arg(args, unsigned));
        }
        break;
      case 'c': append_printf(out, s, va_arg(args, int)); break;
      case 'p': append_printf(out, s, va_arg(args, void*)); break;
      default:  // floating point
        if (length == "L") {
          append_printf(out, s, va_arg(args, long double));
        } else {
          append_printf(out, s, va_arg(args, double));
        }
        break;
    }
#pragma GCC diagnostic pop
  }
  return out;
}

}  // namespace

std::string visible_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '\t' || (b >= 0x20 && b != 0x7F)) {
      out.push_back(c);
    } else {
      out.push_back('^');
      out.push_back(b == 0x7F ? '?' : static_cast<char>(b + 0x40));
    }
  }
  return out;
}

std::string Console::shown(std::string_view user_text) const {
  return terminal_ ? visible_controls(user_text) : std::string(user_text);
}

void Console::vprint(const char* format, va_list args) {
  std::string converted;
  if (utf8_ && has_high_bytes(format)) {
    converted = cp437_to_utf8(format);
    format = converted.c_str();
  }
  if (terminal_) {
    write(format_for_terminal(format, args));
    return;
  }
  format_into(format, args, [&](std::string_view text) { write(text); });
}

void Console::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint(format, args);
  va_end(args);
}

void Console::say(std::string_view own_text) {
  if (utf8_ && has_high_bytes(own_text)) {
    write(cp437_to_utf8(own_text));
  } else {
    write(own_text);
  }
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
