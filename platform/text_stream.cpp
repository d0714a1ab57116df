#include "platform/text_stream.h"

namespace zenk::platform {

namespace {
constexpr char kCtrlZ = 0x1A;
}

bool DosTextReader::refill() {
  if (ended_) return false;
  long n = file_.read(buffer_.data(), buffer_.size());
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  next_ = 0;
  filled_ = static_cast<std::size_t>(n);
  return true;
}

int DosTextReader::get() {
  for (;;) {
    if (next_ == filled_ && !refill()) return kEnd;
    char c = buffer_[next_];
    if (c == kCtrlZ) {
      ended_ = true;
      ended_at_ctrl_z_ = true;
      return kEnd;
    }
    ++next_;
    ++position_;
    if (c != '\r') return static_cast<unsigned char>(c);
  }
}

std::size_t DosTextReader::read_line(char* dest, std::size_t max_chars) {
  std::size_t n = 0;
  while (n < max_chars) {
    int c = get();
    if (c == kEnd) break;
    dest[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  dest[n] = '\0';
  return n;
}

bool DosTextReader::seek(std::uint64_t offset) {
  next_ = filled_ = 0;
  ended_ = false;
  ended_at_ctrl_z_ = false;
  position_ = offset;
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
