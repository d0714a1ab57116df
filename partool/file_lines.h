#pragma once

#include <algorithm>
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
// needs it, so a large file with few findings costs one pass over it. Every
// question about a line costs at most the length of that line, once: a long
// line with many findings is not searched or copied again for each.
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
    // Without a CR inside the line a column is its byte: a long line with
    // many findings is not counted through again for each.
    if (number != cr_line_) {
      std::string_view raw = text_.substr(begin, end - begin);
      while (raw.ends_with('\r')) raw.remove_suffix(1);
      cr_line_ = number;
      cr_inside_ = raw.find('\r') != std::string_view::npos;
      cr_trimmed_end_ = begin + raw.size();
    }
    if (!cr_inside_)
      return column == 0 ? cr_trimmed_end_ : std::min(begin + column - 1, cr_trimmed_end_);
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
  // inside the line, which the copy drops, could split the mark. The answer
  // for the last line asked is kept.
  bool may_silence(std::size_t number) const {
    if (number != silence_line_) {
      std::string_view raw = this->raw(number);
      if (raw.ends_with('\r')) raw.remove_suffix(1);
      silence_line_ = number;
      silence_ = raw.find(kIgnoreMark) != std::string_view::npos ||
                 raw.find('\r') != std::string_view::npos;
    }
    return silence_;
  }

  // Line number (from 1), without its line end and CRs, as the compiler
  // reads it and counts its columns. The last line made is kept.
  const std::string& line(std::size_t number) const {
    if (number != copy_line_) {
      copy_.clear();
      const std::string_view raw = this->raw(number);
      copy_.reserve(raw.size());
      for (char c : raw) {
        if (c != '\r') copy_ += c;
      }
      copy_line_ = number;
      char_byte_ = char_count_ = 0;
    }
    return copy_;
  }

  // The column in characters of a byte column (both from 1) of a line: a
  // UTF-8 sequence, which an editor reading the file as UTF-8 shows as one
  // character, counts one; every other byte, a tab too, counts one. Columns
  // asked in rising order on a line cost one pass over it.
  unsigned char_column(std::size_t number, unsigned byte_column) const {
    const std::string& text = line(number);
    const std::size_t target =
        std::min<std::size_t>(byte_column == 0 ? 0 : byte_column - 1, text.size());
    if (target < char_byte_) char_byte_ = char_count_ = 0;
    while (char_byte_ < target) {
      char_byte_ += utf8_length(std::string_view(text).substr(char_byte_));
      ++char_count_;
    }
    // A column inside a sequence is the column of its character.
    const std::size_t extra = byte_column > text.size() + 1 ? byte_column - 1 - text.size() : 0;
    return static_cast<unsigned>(char_count_ + extra + (char_byte_ > target ? 0 : 1));
  }

 private:
  std::string_view raw(std::size_t number) const {
    const std::size_t begin = starts_[number - 1];
    const std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    return text_.substr(begin, end - begin);
  }

  // The bytes of the UTF-8 character at the start of text, 1 for any byte
  // that begins none.
  static std::size_t utf8_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 1;
    if (length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
    }
    return length;
  }

  std::string_view text_;
  std::vector<std::size_t> starts_;
  mutable std::size_t cr_line_ = 0;  // the line offset() looked at last
  mutable bool cr_inside_ = false;
  mutable std::size_t cr_trimmed_end_ = 0;
  mutable std::size_t silence_line_ = 0;
  mutable bool silence_ = false;
  mutable std::size_t copy_line_ = 0;
  mutable std::string copy_;
  mutable std::size_t char_byte_ = 0;  // how far char_column has counted copy_
  mutable std::size_t char_count_ = 0;
};

}  // namespace zenk::par
