#include "platform/text_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_scan.h"

namespace zenk::platform {

bool DosTextReader::refill() {
  if (ended_) return false;
  if (ctrl_z_ahead_) {
    end_at_ctrl_z();
    return false;
  }
  buffer_offset_ += filled_;
  next_ = filled_ = 0;
  long n = file_.read(buffer_.data(), buffer_.size());
  if (n <= 0) {
    ended_ = true;
    read_failed_ = n < 0;
    return false;
  }
  filled_ = static_cast<std::size_t>(n);
  // A Ctrl-Z ends the text: the buffer is cut in front of it once here, so
  // the readers below never look for it.
  if (const void* z = std::memchr(buffer_.data(), kCtrlZ, filled_)) {
    filled_ = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.data());
    ctrl_z_ahead_ = true;
  }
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

// The first CR in [from, to), or to.
const char* find_cr(const char* from, const char* to) {
  const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(to - from));
  return cr != nullptr ? static_cast<const char*>(cr) : to;
}

bool is_line_special(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Where the first line end, CR or NUL stands in [from, from + size), or
// size. Lines are short, so sixteen bytes are looked at at once, the last
// sixteen overlapping those looked at before.
std::size_t first_line_special(const char* from, std::size_t size) {
  namespace bytes = byte_scan;
  auto specials = [](const char* at) { return bytes::mask_of(bytes::load(at), '\n', '\r', '\0'); };
  std::size_t i = 0;
  for (; i + bytes::kBlock <= size; i += bytes::kBlock) {
    if (const unsigned found = specials(from + i)) return i + bytes::first_of(found);
  }
  if (i < size && size >= bytes::kBlock) {
    const unsigned found = specials(from + size - bytes::kBlock);
    return found != 0 ? size - bytes::kBlock + bytes::first_of(found) : size;
  }
  while (i < size && !is_line_special(from[i])) ++i;
  return i;
}

}  // namespace

std::optional<DosTextReader::PlainPiece> DosTextReader::plain_piece(std::size_t max_chars) {
  const char* from = buffer_.data() + next_;
  const std::size_t available = filled_ - next_;
  // A CR in front of the line end is not counted.
  const std::size_t text = first_line_special(from, std::min(available, max_chars + 1));
  if (text >= max_chars) {
    next_ += max_chars;
    return PlainPiece{std::string_view(from, max_chars), false};
  }
  if (text == available) return std::nullopt;
  std::size_t taken = text + 1;
  if (from[text] == '\r') {
    if (text + 1 == available || from[text + 1] != '\n') return std::nullopt;
    ++taken;
  } else if (from[text] != '\n') {
    return std::nullopt;
  }
  next_ += taken;
  return PlainPiece{std::string_view(from, text), true};
}

std::size_t DosTextReader::read_line(char* dest, std::size_t max_chars) {
  std::size_t n = 0;
  while (n < max_chars) {
    if (next_ == filled_) {
      if (!refill()) break;
      continue;  // a refill may bring no characters: a Ctrl-Z at its start
    }
    const char* from = buffer_.data() + next_;
    const char* to = buffer_.data() + std::min(filled_, next_ + (max_chars - n));
    if (const void* nl = std::memchr(from, '\n', static_cast<std::size_t>(to - from))) {
      to = static_cast<const char*>(nl) + 1;
    }
    const char* stop = find_cr(from, to);
    if (stop + 2 == to && to[-1] == '\n') {
      // The usual line: its only CR stands in front of its line end.
      const std::size_t text = static_cast<std::size_t>(stop - from);
      std::memcpy(dest + n, from, text);
      n += text;
      dest[n++] = '\n';
      next_ += text + 2;
      break;
    }
    std::size_t taken = static_cast<std::size_t>(stop - from);
    std::memcpy(dest + n, from, taken);
    n += taken;
    next_ += taken;
    if (stop < to) {  // a CR is dropped
      ++next_;
      continue;
    }
    if (n > 0 && dest[n - 1] == '\n') break;
  }
  dest[n] = '\0';
  return n;
}

std::string_view DosTextReader::next_raw_run() {
  while (next_ == filled_) {
    if (!refill()) return {};
  }
  std::string_view run(buffer_.data() + next_, filled_ - next_);
  next_ = filled_;
  return run;
}

bool DosTextReader::seek(std::uint64_t offset) {
  next_ = filled_ = 0;
  ended_ = false;
  ended_at_ctrl_z_ = false;
  ctrl_z_ahead_ = false;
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
