// Standard output on Windows. On a console the program's code page 437
// texts are written as UTF-16, so that umlauts show right whatever the
// console's code page. Into a file or a pipe the bytes are those of the
// Linux program, each line end written as CR LF like the DOS program's
// text-mode output.

#include <windows.h>

#include <string>

#include "platform/console.h"

namespace zenk::platform {

namespace {

HANDLE standard_output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

void write_to_console(HANDLE out, std::string_view bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (unsigned char c : bytes) wide.push_back(static_cast<wchar_t>(cp437_to_unicode(c)));
  const wchar_t* p = wide.data();
  DWORD left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD n = 0;
    if (!::WriteConsoleW(out, p, left, &n, nullptr) || n == 0) return;
    p += n;
    left -= n;
  }
}

}  // namespace

RealConsole::RealConsole() {
  DWORD mode;
  HANDLE out = standard_output();
  interactive_ = out != nullptr && out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode);
}

RealConsole::~RealConsole() { flush(); }

void RealConsole::write(std::string_view bytes) {
  if (interactive_) {
    write_to_console(standard_output(), bytes);
    return;
  }
  for (char c : bytes) {
    if (used_ + 2 > sizeof buffer_) flush();
    if (c == '\n') buffer_[used_++] = '\r';
    buffer_[used_++] = c;
  }
}

void RealConsole::flush() {
  std::string_view pending(buffer_, used_);
  used_ = 0;
  write_all(pending);
}

void RealConsole::write_all(std::string_view bytes) {
  HANDLE out = standard_output();
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD n = 0;
    DWORD chunk = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    // A closed or full output cannot be reported anywhere.
    if (!::WriteFile(out, p, chunk, &n, nullptr) || n == 0) return;
    p += n;
    left -= n;
  }
}

}  // namespace zenk::platform
