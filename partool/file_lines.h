#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zenk::par {

// What a comment that silences findings on its line begins with.
inline constexpr std::string_view kIgnoreMark = "lint: ignore=";

// Ctrl-Z ends the text the terminal and the compiler read.
inline constexpr char kCtrlZ = 0x1A;

// The physical lines of a file up to its Ctrl-Z: where each begins is found
// once, and a line's text (its CRs dropped) is made only when a finding
// needs it, so a large file with few findings costs one pass over it.
class FileLines {
 public:
  explicit FileLines(std::string_view bytes) : text_(bytes.substr(0, bytes.find(kCtrlZ))) {
    starts_.push_back(0);
    // An empty view may have no data at all, which memchr must not be given.
    for (const char *p = text_.data(), *end = p + text_.size(); p != end;) {
      const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (found == nullptr) break;
      p = static_cast<const char*>(found) + 1;
      starts_.push_back(static_cast<std::size_t>(p - text_.data()));
    }
  }

  std::size_t size() const { return starts_.size(); }

  // Where line number (from 1) begins in the bytes.
  std::size_t begin(std::size_t number) const { return starts_[number - 1]; }

  // The byte of the file at a column (bytes from 1, CRs not counted) of
  // line number (from 1); just behind its last byte but CRs when the line
  // is shorter.
  std::size_t offset(std::size_t number, std::size_t column) const {
    const std::size_t begin = starts_[number - 1];
    std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    std::size_t counted = 0;
    for (std::size_t at = begin; at < end; ++at) {
      if (text_[at] != '\r' && ++counted == column) return at;
    }
    while (end > begin && text_[end - 1] == '\r') --end;
    return end;
  }

  // The bytes up to the Ctrl-Z.
  std::string_view bytes() const { return text_; }

  // False when line number (from 1) cannot hold a "lint: ignore=" comment,
  // as most lines cannot: then no copy of the line is needed to know. A CR
  // inside the line, which the copy drops, could split the mark.
  bool may_silence(std::size_t number) const {
    const std::size_t begin = starts_[number - 1];
    const std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    std::string_view raw = text_.substr(begin, end - begin);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    return raw.find(kIgnoreMark) != std::string_view::npos ||
           raw.find('\r') != std::string_view::npos;
  }

  // Line number (from 1), without its line end and CRs.
  std::string line(std::size_t number) const {
    const std::size_t begin = starts_[number - 1];
    const std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    std::string out;
    out.reserve(end - begin);
    for (char c : text_.substr(begin, end - begin)) {
      if (c != '\r') out += c;
    }
    return out;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

}  // namespace zenk::par
