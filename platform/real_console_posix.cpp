// Standard output and standard error on POSIX systems.

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/console.h"

namespace zenk::platform {

RealConsole::RealConsole(ConsoleStream stream)
    : fd_(stream == ConsoleStream::Error ? STDERR_FILENO : STDOUT_FILENO) {
  if (::fcntl(fd_, F_GETFD) < 0 && errno == EBADF) {
    // A closed descriptor: nothing can be written, and its number is taken
    // by /dev/null, read only, so that a file or device the program opens
    // later (the speaker's console device) cannot receive the messages.
    error_ = EBADF;
    int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0 && null != fd_) {
      ::dup2(null, fd_);
      ::close(null);
    }
    return;
  }
  bool terminal = isatty(fd_) == 1;
  interactive_ = terminal || stream == ConsoleStream::Error;
  set_terminal(terminal);
  if (!terminal) return;
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    set_utf8(codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

void keep_running_when_reader_leaves() { ::signal(SIGPIPE, SIG_IGN); }

// The default action, also where the program was started with the signal
// ignored: a write to a pipe whose reader has gone ends the program.
void end_when_reader_leaves() { ::signal(SIGPIPE, SIG_DFL); }

RealConsole::~RealConsole() { flush(); }

void RealConsole::write_name(std::string_view shown_name) { write(shown_name); }

void RealConsole::write(std::string_view bytes) {
  if (!interactive_ && bytes.size() <= sizeof buffer_) {
    if (used_ + bytes.size() > sizeof buffer_) flush();
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  flush();
  write_all(bytes);
}

void RealConsole::flush() {
  std::string_view pending(buffer_, used_);
  used_ = 0;
  write_all(pending);
}

std::string RealConsole::failure() const { return error_ != 0 ? std::strerror(error_) : ""; }

void RealConsole::write_all(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && error_ == 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept, not retried: the run goes on to its end and then says that
      // its output is incomplete.
      error_ = n < 0 ? errno : EIO;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace zenk::platform
