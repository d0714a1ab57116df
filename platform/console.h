#pragma once
// The console: every message goes out when it arises.

#include <cstdarg>
#include <string>
#include <string_view>

namespace zenk::platform {

class Console {
 public:
  virtual ~Console() = default;

  // Writes bytes exactly as given (the program's own texts with their BEL
  // and CR, or text already passed through shown()).
  virtual void write(std::string_view bytes) = 0;

  // Prints one of the program's own texts through a printf format. The format
  // is code page 437; in UTF-8 mode only the format is converted, never the
  // arguments, so the user's own bytes pass unchanged. Every %s argument is
  // the operator's own text (an INI line, a file name, a help keyword): on a
  // terminal it goes through shown(). %c and numbers pass as they are.
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprint(const char* format, va_list args);

  // Prints one of the program's own texts without formatting.
  void say(std::string_view own_text);

  // The operator's text as this console shows it: on a terminal every
  // control character is made visible (^[ for ESC, ^? for DEL; a tab
  // stays), so that no byte of a file can drive the terminal; elsewhere the
  // bytes unchanged. Code page 437 letters stay as they are.
  std::string shown(std::string_view user_text) const;

  // Hands everything written so far to the console itself; called before
  // the program waits (the tune) and when it ends.
  virtual void flush() {}

  // True once a write could not be done (a full disk, a closed descriptor);
  // everything written after that is dropped. failure() says why, for the
  // one line on standard error with which the program then ends.
  virtual bool failed() const { return false; }
  virtual std::string failure() const { return {}; }

  void set_utf8(bool on) { utf8_ = on; }
  bool utf8() const { return utf8_; }

  // Set when the console is a terminal: the operator's text is shown with
  // visible control characters.
  void set_terminal(bool on) { terminal_ = on; }
  bool terminal() const { return terminal_; }

 private:
  bool utf8_ = false;
  bool terminal_ = false;
};

// Code page 437 to UTF-8, for the program's own texts on a UTF-8 terminal.
std::string cp437_to_utf8(std::string_view text);

// The Unicode code point of a code page 437 byte.
char16_t cp437_to_unicode(unsigned char c);

// Control characters made visible: 0x00 to 0x1F as ^@ to ^_, DEL as ^?;
// a tab and every other byte unchanged.
std::string visible_controls(std::string_view text);

// The exit status of a program whose run gave status: status itself when
// every write to out succeeded, else 1 after one line on err,
// "<program>: <what>: <failure>".
int finish_output(int status, Console& out, Console& err, std::string_view program,
                  std::string_view what);

// True where a console takes code page 437 text and shows it itself (the
// Windows console); elsewhere a program's text in other letters goes out as
// UTF-8.
bool console_shows_cp437(const Console& console);

enum class ConsoleStream { Output, Error };

// Standard output (or standard error). On a terminal every message appears
// as it arises; into a file or a pipe the messages are collected in a small
// buffer, in the same order, and written when it fills, before the tune and
// at the end. Standard error is never held back. Switches to UTF-8 only when
// the stream is a terminal and the locale's character set is UTF-8.
class RealConsole final : public Console {
 public:
  explicit RealConsole(ConsoleStream stream = ConsoleStream::Output);
  ~RealConsole() override;
  void write(std::string_view bytes) override;
  void flush() override;
  bool failed() const override { return error_ != 0; }
  std::string failure() const override;

 private:
  void write_all(std::string_view bytes);

  int fd_;
  bool interactive_ = false;
  int error_ = 0;
  std::size_t used_ = 0;
  char buffer_[8192];
};

// Collects everything written, for tests. fail_writes() makes it behave as
// a full disk: from then on nothing is taken and failed() is true.
class StringConsole final : public Console {
 public:
  void write(std::string_view bytes) override {
    if (!failing_) text_.append(bytes);
  }
  bool failed() const override { return failing_; }
  std::string failure() const override { return failing_ ? "No space left on device" : ""; }
  void fail_writes() { failing_ = true; }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
  bool failing_ = false;
};

}  // namespace zenk::platform
