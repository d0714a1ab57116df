#pragma once
// The frames of the language server protocol: a header block whose
// Content-Length names the size of the body that follows, one JSON message
// a body.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_streams.h"

namespace zenk::par {

enum class FrameStatus {
  Message,    // body holds one message's bytes
  BadHeader,  // a header block without a usable Content-Length, skipped
  TooLarge,   // a body beyond the limit, read and dropped
  End,        // the input ended (between messages or in the middle of one)
};

struct Frame {
  FrameStatus status = FrameStatus::End;
  std::string body;
};

class MessageReader {
 public:
  // A header block may hold this much; a longer one is no header.
  static constexpr std::size_t kMaxHeader = 8192;

  MessageReader(platform::ByteStreams& in, std::size_t max_body) : in_(in), max_body_(max_body) {}

  Frame next();

  // True when input already read holds the header of another message: the
  // editor has sent more than has been handled.
  bool more_waiting() const;

 private:
  // Reads more input onto the end of the buffer; false at its end.
  bool fill();

  platform::ByteStreams& in_;
  std::size_t max_body_;
  std::string buffer_;
  std::size_t start_ = 0;  // first unread byte of buffer_
  bool ended_ = false;
};

// A message framed for the output, and the header alone for a body of size
// bytes.
std::string frame_message(std::string_view body);
std::string frame_header(std::size_t size);

}  // namespace zenk::par
