// Standard input and output as bytes on POSIX systems.

#include <unistd.h>

#include <cerrno>

#include "platform/byte_streams.h"

namespace zenk::platform {

StandardStreams::StandardStreams() = default;

// A read interrupted by a signal (EINTR) is retried. Any other error gives 0, the same as the end
// of the input.
std::size_t StandardStreams::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

bool StandardStreams::write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than asked, so the loop resumes after the bytes already written.
  // EINTR retries, while an error or a return of 0 gives false.
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace zenk::platform
