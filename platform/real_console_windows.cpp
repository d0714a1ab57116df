// Standard output and standard error on Windows. On a console the program's
// code page 437 texts (and the operator's, from the INI and help files) are
// written as UTF-16, so that umlauts show right whatever the console's code
// page; file names, UTF-8 like every name the program keeps, are converted
// from UTF-8 apart from them. Into a file or a pipe the bytes are those of
// the Linux program, each line end written as CR LF like the DOS program's
// text-mode output.

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/windows_console.h"
#include "platform/windows_text.h"

namespace zenk::platform {

namespace {

constexpr int kOutput = 1;
constexpr int kError = 2;

HANDLE handle_of(int stream) {
  return ::GetStdHandle(stream == kError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

bool is_console(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

}  // namespace

RealConsole::RealConsole(ConsoleStream stream)
    : fd_(stream == ConsoleStream::Error ? kError : kOutput) {
  HANDLE h = handle_of(fd_);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) {
    error_ = ERROR_INVALID_HANDLE;  // no such stream: nothing can be written
    return;
  }
  bool terminal = is_console(h);
  interactive_ = terminal || stream == ConsoleStream::Error;
  set_terminal(terminal);
  set_cp437_screen(terminal);
}

namespace {

// A reader gone: zenk-par ends at once when this happens.
bool end_on_broken_pipe = false;

bool broken_pipe(int error) { return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA; }

// Writes UTF-16 to a console; 0, or the error that stopped it.
int write_console(HANDLE console, std::wstring_view wide) {
  const wchar_t* p = wide.data();
  DWORD left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD n = 0;
    if (!::WriteConsoleW(console, p, left, &n, nullptr) || n == 0) {
      int error = static_cast<int>(::GetLastError());
      return error != 0 ? error : ERROR_WRITE_FAULT;
    }
    p += n;
    left -= n;
  }
  return 0;
}

}  // namespace

void keep_running_when_reader_leaves() {}  // a write to a closed pipe only fails here

void end_when_reader_leaves() { end_on_broken_pipe = true; }

void RealConsole::write_name(std::string_view shown_name) {
  if (interactive_ && error_ == 0 && is_console(handle_of(fd_))) {
    error_ = write_console(handle_of(fd_), console_name(shown_name));
  } else {
    write(shown_name);
  }
}

RealConsole::~RealConsole() { flush(); }

void RealConsole::write(std::string_view bytes) {
  if (!interactive_) {
    for (char c : bytes) {
      if (used_ + 2 > sizeof buffer_) flush();
      if (c == '\n') buffer_[used_++] = '\r';
      buffer_[used_++] = c;
    }
    return;
  }
  if (is_console(handle_of(fd_))) {
    if (error_ == 0) error_ = write_console(handle_of(fd_), console_text(bytes));
    return;
  }
  // Standard error redirected: at once, with CR LF line ends.
  std::string text;
  text.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\n') text.push_back('\r');
    text.push_back(c);
  }
  write_all(text);
}

void RealConsole::flush() {
  std::string_view pending(buffer_, used_);
  used_ = 0;
  write_all(pending);
}

// The words of the Linux program for the same faults.
std::string RealConsole::failure() const {
  switch (error_) {
    case 0: return "";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "Broken pipe";
    case ERROR_INVALID_HANDLE: return "Bad file descriptor";
    default: return "Input/output error";
  }
}

void RealConsole::write_all(std::string_view bytes) {
  HANDLE out = handle_of(fd_);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && error_ == 0) {
    DWORD n = 0;
    DWORD chunk = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    if (!::WriteFile(out, p, chunk, &n, nullptr) || n == 0) {
      // Kept, not retried: the run goes on to its end and then says that
      // its output is incomplete.
      error_ = static_cast<int>(::GetLastError());
      if (error_ == 0) error_ = ERROR_WRITE_FAULT;
      if (end_on_broken_pipe && broken_pipe(error_)) std::_Exit(1);
      return;
    }
    p += n;
    left -= n;
  }
}

std::wstring console_text(std::string_view cp437) {
  std::wstring wide;
  wide.reserve(cp437.size());
  for (unsigned char c : cp437) wide.push_back(static_cast<wchar_t>(cp437_to_unicode(c)));
  return wide;
}

std::wstring console_name(std::string_view utf8) { return widen(utf8); }

}  // namespace zenk::platform
