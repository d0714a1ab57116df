// Standard output on POSIX systems.

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/console.h"

namespace zenk::platform {

// Only a terminal gets the locale check; the environment's LC_CTYPE is set just long enough to
// read its code set, then the earlier one is restored.
RealConsole::RealConsole() {
  interactive_ = isatty(STDOUT_FILENO) == 1;
  if (!interactive_) return;
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the pointer setlocale returns may not survive the next setlocale call.
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    set_utf8(codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

// Bytes still in the buffer go out when the console ends.
RealConsole::~RealConsole() { flush(); }

void RealConsole::write(std::string_view bytes) {
  // Output that is not a terminal is gathered; a piece larger than the whole buffer goes straight
  // out after the pending bytes, so order is kept.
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
  // Reset before writing, so the buffer is empty even if the write fails.
  used_ = 0;
  write_all(pending);
}

void RealConsole::write_all(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    // EINTR retries the same bytes; any other error drops the rest.
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed console cannot be reported anywhere
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace zenk::platform
