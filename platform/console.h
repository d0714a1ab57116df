#pragma once
// The console: every message goes out when it arises.

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/console_format.h"

namespace zenk::platform {

class Console {
 public:
  virtual ~Console() = default;

  // Writes bytes exactly as given (the program's own texts with their BEL
  // and CR, or text already passed through shown()).
  virtual void write(std::string_view bytes) = 0;

  // Prints one of the program's own texts through a printf format, checked
  // against the arguments' types when the program is compiled. The format
  // is code page 437; each argument is formatted by its own type: numbers
  // and %c as printf would, a string as the operator's code page 437 text
  // and a FileName as a name in the system's encoding, both shown on a
  // terminal so that they cannot drive it (see shown_text() and shown()).
  template <typename... Args>
  void print(ConsoleFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    const std::array<ConsoleArg, sizeof...(Args)> list{ConsoleArg(args)...};
    print_arguments(format.text(), list.data(), list.size());
  }

  // Prints one of the program's own texts without formatting.
  void say(std::string_view own_text);

  // One of the program's own code page 437 texts as this console shows it:
  // converted on a UTF-8 terminal; on a terminal that is neither UTF-8 nor
  // code page 437, its German letters spelled out (ae for ä) and any other
  // byte 0x80 to 0x9F, a C1 control there, made visible; elsewhere
  // unchanged. Its control characters (BEL, CR) stay: they are the
  // program's own.
  std::string own_form(std::string_view own_text) const;

  // A file name, or other text in the system's encoding (UTF-8), as this
  // console shows it: on a terminal every control character is made visible
  // (^[ for ESC, ^? for DEL, M-^[ for the C1 control U+009B; a tab stays) and
  // so is every byte that is not UTF-8 (M-X); on a terminal that is not UTF-8
  // the bytes 0x80 to 0x9F are made visible instead. Elsewhere the bytes
  // unchanged.
  std::string shown(std::string_view name) const;

  // The operator's code page 437 text (an INI line, a help keyword) as this
  // console shows it: on a UTF-8 terminal converted like the program's own
  // texts, with its control characters made visible; on another terminal
  // its control characters and its bytes 0x80 to 0x9F made visible (a
  // console that shows code page 437 itself keeps those). Elsewhere the
  // bytes unchanged.
  std::string shown_text(std::string_view cp437_text) const;

  // Hands everything written so far to the console itself; called before
  // the program waits (the tune) and when it ends.
  virtual void flush() {}

  // True once a write could not be done (a full disk, a closed descriptor,
  // a reader gone); everything written after that is dropped. failure() says
  // why, for the one line on standard error with which the program then ends.
  virtual bool failed() const { return false; }
  virtual std::string failure() const { return {}; }

  void set_utf8(bool on) { utf8_ = on; }
  bool utf8() const { return utf8_; }

  // Set when the console is a terminal: the operator's text is shown with
  // visible control characters.
  void set_terminal(bool on) { terminal_ = on; }
  bool terminal() const { return terminal_; }

  // Set for a terminal that shows code page 437 bytes as the characters they
  // stand for and takes file names apart, through write_name() (a Windows
  // console).
  void set_cp437_screen(bool on) { cp437_screen_ = on; }
  bool cp437_screen() const { return cp437_screen_; }

  // Takes the form of other: messages collected here to be shown on other
  // later come out as other would show them.
  void show_like(const Console& other) {
    utf8_ = other.utf8_;
    terminal_ = other.terminal_;
    cp437_screen_ = other.cp437_screen_;
  }

 protected:
  // Writes a file name already passed through shown(), UTF-8. A console that
  // shows code page 437 converts it apart from the rest.
  virtual void write_name(std::string_view shown_name) { write(shown_name); }

 private:
  void print_arguments(const char* format, const ConsoleArg* args, std::size_t count);

  bool utf8_ = false;
  bool terminal_ = false;
  bool cp437_screen_ = false;
};

// Code page 437 to UTF-8, for the program's own texts on a UTF-8 terminal.
std::string cp437_to_utf8(std::string_view text);

// The Unicode code point of a code page 437 byte.
char16_t cp437_to_unicode(unsigned char c);

// Text in the system's encoding (UTF-8) made visible wherever it goes: the
// control characters 0x00 to 0x1F as ^@ to ^_, DEL as ^?, the C1 controls
// U+0080 to U+009F as M-^@ to M-^_ and every byte that is not part of a
// UTF-8 character as M- and the character of its low seven bits; a tab and
// every character else unchanged.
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

// A report that cannot be written to a pipe no longer ends the program: the
// write fails, the console keeps the failure and the program finishes its
// job. Called by zenk at its start.
void keep_running_when_reader_leaves();

// A program whose output is its whole job ends at once, silently, when the
// reader of its output goes away, as the standard tools do (on POSIX killed
// by SIGPIPE, also when it was started with the signal ignored). Called by
// zenk-par at its start.
void end_when_reader_leaves();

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

 protected:
  void write_name(std::string_view shown_name) override;

 private:
  void write_all(std::string_view bytes);

  int fd_;
  bool interactive_ = false;
  int error_ = 0;
  std::size_t used_ = 0;
  char buffer_[8192];
};

}  // namespace zenk::platform
