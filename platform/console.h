#pragma once
// The console: every message goes out when it arises.

#include <cstdarg>
#include <string>
#include <string_view>

namespace zenk::platform {

class Console {
 public:
  virtual ~Console() = default;

  // Writes bytes exactly as given (user lines, file names, BEL, CR).
  virtual void write(std::string_view bytes) = 0;

  // Prints one of the program's own texts through a printf format. The format
  // is code page 437; in UTF-8 mode only the format is converted, never the
  // arguments, so the user's own bytes pass unchanged.
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprint(const char* format, va_list args);

  // Prints one of the program's own texts without formatting.
  void say(std::string_view own_text);

  // Hands everything written so far to the console itself; called before
  // the program waits (the tune) and when it ends.
  virtual void flush() {}

  void set_utf8(bool on) { utf8_ = on; }
  bool utf8() const { return utf8_; }

 private:
  bool utf8_ = false;
};

// Code page 437 to UTF-8, for the program's own texts on a UTF-8 terminal.
std::string cp437_to_utf8(std::string_view text);

// The Unicode code point of a code page 437 byte.
char16_t cp437_to_unicode(unsigned char c);

// Standard output. On a terminal every message appears as it arises; into a
// file or a pipe the messages are collected in a small buffer, in the same
// order, and written when it fills, before the tune and at the end. Switches
// to UTF-8 only when standard output is a terminal and the locale's
// character set is UTF-8.
class RealConsole final : public Console {
 public:
  RealConsole();
  ~RealConsole() override;
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  static void write_all(std::string_view bytes);

  bool interactive_ = false;
  std::size_t used_ = 0;
  char buffer_[8192];
};

// Collects everything written, for tests.
class StringConsole final : public Console {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace zenk::platform
