#include "partool/lsp_transport.h"

#include <algorithm>
#include <cctype>

namespace zenk::par {

namespace {

constexpr std::size_t kReadSize = 1 << 16;

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The Content-Length of a header block (its lines without the blank line
// that ends it); -1 when it has none or a malformed one.
long long content_length(std::string_view header) {
  long long length = -1;
  while (!header.empty()) {
    const std::size_t end = std::min(header.find('\n'), header.size());
    const std::string_view line = header.substr(0, end);
    header.remove_prefix(std::min(end + 1, header.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (!same_name(trimmed(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (value.empty() || value.size() > 15) return -1;
    long long n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    length = n;
  }
  return length;
}

}  // namespace

bool MessageReader::fill() {
  if (ended_) return false;
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kReadSize);
  const std::size_t got = in_.read(buffer_.data() + old, kReadSize);
  buffer_.resize(old + got);
  if (got == 0) ended_ = true;
  return got != 0;
}

Frame MessageReader::next() {
  // The header block ends at an empty line; CR LF is the protocol's line
  // end, a bare LF is taken too.
  std::size_t header_end = 0, body_start = 0;
  for (std::size_t pos = start_;;) {
    const std::size_t line_end = buffer_.find('\n', pos);
    if (line_end == std::string::npos) {
      if (buffer_.size() - start_ > kMaxHeader) {
        // No header ends within reach: the bytes are dropped, so that a
        // message behind them is still found.
        start_ = buffer_.size();
        return Frame{FrameStatus::BadHeader, {}};
      }
      const std::size_t scanned = pos - start_;
      if (!fill()) return Frame{FrameStatus::End, {}};
      pos = start_ + scanned;  // fill may have moved the unread bytes
      continue;
    }
    const std::string_view line(buffer_.data() + pos, line_end - pos);
    if (line.empty() || line == "\r") {
      if (pos == start_) {
        // Blank lines between messages are passed over.
        start_ = pos = line_end + 1;
        continue;
      }
      header_end = pos;
      body_start = line_end + 1;
      break;
    }
    pos = line_end + 1;
    if (pos - start_ > kMaxHeader) {
      start_ = pos;
      return Frame{FrameStatus::BadHeader, {}};
    }
  }
  const long long length =
      content_length(std::string_view(buffer_.data() + start_, header_end - start_));
  start_ = body_start;
  if (length < 0) return Frame{FrameStatus::BadHeader, {}};
  const auto size = static_cast<unsigned long long>(length);
  if (size > max_body_) {
    // Read past and dropped, a piece at a time.
    unsigned long long left = size;
    for (;;) {
      const std::size_t have = buffer_.size() - start_;
      const std::size_t take = static_cast<std::size_t>(std::min<unsigned long long>(have, left));
      start_ += take;
      left -= take;
      if (left == 0) return Frame{FrameStatus::TooLarge, {}};
      if (!fill()) return Frame{FrameStatus::End, {}};
    }
  }
  while (buffer_.size() - start_ < size) {
    if (!fill()) return Frame{FrameStatus::End, {}};
  }
  Frame frame{FrameStatus::Message, buffer_.substr(start_, static_cast<std::size_t>(size))};
  start_ += static_cast<std::size_t>(size);
  return frame;
}

bool MessageReader::more_waiting() const {
  return std::string_view(buffer_).substr(start_).find("\n\r\n") != std::string_view::npos ||
         std::string_view(buffer_).substr(start_).find("\n\n") != std::string_view::npos;
}

std::string frame_header(std::size_t size) {
  return "Content-Length: " + std::to_string(size) + "\r\n\r\n";
}

std::string frame_message(std::string_view body) {
  std::string out = frame_header(body.size());
  out += body;
  return out;
}

}  // namespace zenk::par
