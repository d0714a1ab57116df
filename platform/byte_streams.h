#pragma once
// Standard input and standard output as plain bytes, for a program that
// speaks a protocol over them (zenk-par lsp): nothing translated, nothing
// held back, no line ends changed on any system.

#include <cstddef>
#include <string_view>

namespace zenk::platform {

class ByteStreams {
 public:
  virtual ~ByteStreams() = default;
  // Up to size bytes of input as they come; 0 at the end of the input or
  // when it cannot be read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // All of bytes, at once; false when the output cannot take them (its
  // reader went away).
  virtual bool write(std::string_view bytes) = 0;
};

// The process's own standard input and output. Where a write to a pipe
// whose reader has gone would end the program, keep_running_when_reader_leaves
// (console.h) makes it fail instead.
class StandardStreams final : public ByteStreams {
 public:
  StandardStreams();
  std::size_t read(char* buffer, std::size_t size) override;
  bool write(std::string_view bytes) override;
};

}  // namespace zenk::platform
