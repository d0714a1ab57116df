#pragma once
// DOS text mode over an open file: reading drops every CR and stops at a
// Ctrl-Z; writing turns each "\n" into CR LF. Positions are real offsets.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file_system.h"

namespace zenk::platform {

class DosTextReader {
 public:
  static constexpr int kEnd = -1;

  // The caller owns the buffer; the reader never allocates.
  DosTextReader(File& file, std::span<char> buffer, std::uint64_t start = 0)
      : file_(file), buffer_(buffer), buffer_offset_(start) {}

  // Next character of the text, or kEnd.
  int get() {
    int c = next_in_buffer();
    return c != kBufferEmpty ? c : get_after_refill();
  }

  // Reads characters up to and including the next "\n", at most max_chars,
  // into dest and ends them with a NUL (dest must hold max_chars + 1 bytes).
  // Returns the number of characters stored, 0 at the end of the text.
  std::size_t read_line(char* dest, std::size_t max_chars);

  // The next piece read_line(dest, max_chars) would give, when it is a
  // plain one that the buffer holds whole: no NUL, no CR but one in front of
  // the line end, and either a line end within max_chars characters (the
  // line end counted) or max_chars characters without one. Moves past it
  // and returns its text, the line end left out; nullopt, moving nowhere,
  // for any other piece (read_line then takes it).
  struct PlainPiece {
    std::string_view text;
    bool line_end;  // the piece ends its line
  };
  std::optional<PlainPiece> plain_piece(std::size_t max_chars);

  // The rest of the buffer as it stands in the file, for callers that scan
  // many characters at once: CR bytes included (the caller drops them), it
  // ends before a Ctrl-Z. Empty at the end of the text.
  std::string_view next_raw_run();

  // Real offset of the next byte not yet taken from the file.
  std::uint64_t position() const { return buffer_offset_ + next_; }

  // Moves to a real offset; the end state is cleared.
  bool seek(std::uint64_t offset);

  // True when reading the file failed: the text seen so far is not all of it.
  bool read_failed() const { return read_failed_; }

  // True when the text ended at a Ctrl-Z; position() is then its offset.
  bool ended_at_ctrl_z() const { return ended_at_ctrl_z_; }

 private:
  static constexpr char kCtrlZ = 0x1A;
  static constexpr int kBufferEmpty = -2;

  // The next character of the buffer, kBufferEmpty when the buffer holds no
  // more (a Ctrl-Z is never inside: refill cuts the buffer in front of it).
  int next_in_buffer() {
    while (next_ < filled_) {
      char c = buffer_[next_];
      ++next_;
      if (c != '\r') return static_cast<unsigned char>(c);
    }
    return kBufferEmpty;
  }

  bool refill();
  int get_after_refill();
  int end_at_ctrl_z();

  File& file_;
  std::span<char> buffer_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  bool ended_ = false;
  bool ended_at_ctrl_z_ = false;
  bool read_failed_ = false;
  bool ctrl_z_ahead_ = false;  // the buffer ends at a Ctrl-Z
};

// Writes text with "\n" turned into CR LF. Returns false when a byte could
// not be written.
bool write_dos_text(File& file, std::string_view text);

}  // namespace zenk::platform
