#include "platform/text_stream.h"

#include <algorithm>
#include <cstring>

namespace zenk::platform {

bool DosTextReader::refill() {
  if (ended_) return false;
  buffer_offset_ += filled_;
  next_ = filled_ = 0;
  long n = file_.read(buffer_.data(), buffer_.size());
  if (n <= 0) {
    ended_ = true;
    read_failed_ = n < 0;
    return false;
  }
  filled_ = static_cast<std::size_t>(n);
  return true;
}

int DosTextReader::get_after_refill() {
  while (refill()) {
    int c = next_in_buffer();
    if (c != kBufferEmpty) return c;
  }
  return kEnd;
}

int DosTextReader::end_at_ctrl_z() {
  ended_ = true;
  ended_at_ctrl_z_ = true;
  // Nothing behind the Ctrl-Z is ever handed out.
  filled_ = next_;
  return kEnd;
}

namespace {

// The first CR or Ctrl-Z in [from, to), or to.
const char* find_cr_or_ctrl_z(const char* from, const char* to) {
  const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(to - from));
  if (cr != nullptr) to = static_cast<const char*>(cr);
  const void* z = std::memchr(from, 0x1A, static_cast<std::size_t>(to - from));
  return z != nullptr ? static_cast<const char*>(z) : to;
}

}  // namespace

std::size_t DosTextReader::read_line(char* dest, std::size_t max_chars) {
  std::size_t n = 0;
  while (n < max_chars) {
    if (next_ == filled_ && !refill()) break;
    const char* from = buffer_.data() + next_;
    const char* to = buffer_.data() + std::min(filled_, next_ + (max_chars - n));
    if (const void* nl = std::memchr(from, '\n', static_cast<std::size_t>(to - from))) {
      to = static_cast<const char*>(nl) + 1;
    }
    const char* stop = find_cr_or_ctrl_z(from, to);
    std::size_t taken = static_cast<std::size_t>(stop - from);
    std::memcpy(dest + n, from, taken);
    n += taken;
    next_ += taken;
    if (stop < to) {  // a CR is dropped, a Ctrl-Z ends the text
      if (*stop == kCtrlZ) {
        end_at_ctrl_z();
        break;
      }
      ++next_;
      continue;
    }
    if (dest[n - 1] == '\n') break;
  }
  dest[n] = '\0';
  return n;
}

std::string_view DosTextReader::next_run() {
  for (;;) {
    if (next_ == filled_ && !refill()) return {};
    const char* from = buffer_.data() + next_;
    const char* stop = find_cr_or_ctrl_z(from, buffer_.data() + filled_);
    if (stop == from) {
      if (*stop == kCtrlZ) {
        end_at_ctrl_z();
        return {};
      }
      ++next_;  // a CR
      continue;
    }
    next_ += static_cast<std::size_t>(stop - from);
    return std::string_view(from, static_cast<std::size_t>(stop - from));
  }
}

bool DosTextReader::seek(std::uint64_t offset) {
  next_ = filled_ = 0;
  ended_ = false;
  ended_at_ctrl_z_ = false;
  read_failed_ = false;
  buffer_offset_ = offset;
  return file_.seek(offset);
}

bool write_dos_text(File& file, std::string_view text) {
  char chunk[1024];
  std::size_t used = 0;
  for (char c : text) {
    if (used + 2 > sizeof chunk) {
      if (!file.write(chunk, used)) return false;
      used = 0;
    }
    if (c == '\n') chunk[used++] = '\r';
    chunk[used++] = c;
  }
  return used == 0 || file.write(chunk, used);
}

}  // namespace zenk::platform
