/*
 * Writes each message's bytes to standard error and flushes immediately.
 */
#include "partool/error_console.h"

#include <cstdio>

namespace zenk::par {

void ErrorConsole::write(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zenk::par
