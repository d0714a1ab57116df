// Standard input and output as bytes on Windows: the handles are read and
// written directly, so no layer turns a line end into CR LF or stops at a
// Ctrl-Z.

#include <windows.h>

#include "platform/byte_streams.h"

namespace zenk::platform {

StandardStreams::StandardStreams() = default;

std::size_t StandardStreams::read(char* buffer, std::size_t size) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == INVALID_HANDLE_VALUE || in == nullptr) return 0;
  DWORD got = 0;
  const DWORD want = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
  // A pipe whose writer has gone reports an error: the end of the input.
  if (!ReadFile(in, buffer, want, &got, nullptr)) return 0;
  return got;
}

bool StandardStreams::write(std::string_view bytes) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || out == nullptr) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD wrote = 0;
    const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    if (!WriteFile(out, p, chunk, &wrote, nullptr) || wrote == 0) return false;
    p += wrote;
    left -= wrote;
  }
  return true;
}

}  // namespace zenk::platform
