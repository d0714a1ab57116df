#include <algorithm>
#include <charconv>
#include <string_view>

#include "compiler/compile_context.h"

namespace {

// Lines are at most 140 characters; a caller may hand a longer text.
constexpr std::size_t kMaxLineText = 256;

}  // namespace

namespace zenk {

const char* reason_word(Reason reason) {
  switch (reason) {
    case Reason::ZuHoch: return "zu hoch";
    case Reason::ZuNiedrig: return "zu niedrig";
    case Reason::Falsch: break;
  }
  return "falsch";
}

// "Zeile %u %s: %s\n", or "Line %u %s: %s\n" once ENGLISH is on. Into a
// file or a pipe it is put together by hand: an INI file of many faults
// prints one for every line, and the general formatter cost more than the
// rest of the line's work. The texts are plain ASCII, so the console's code
// page does not matter.
void report_bad_line(const CompileLine& line, Reason reason) {
  const bool english = line.ctx.block.byte(off::ENGLISH) != 0;
  const std::string_view head = english ? "Line " : "Zeile ";
  const std::string_view word = reason_word(reason);
  const std::string_view text = line.text;
  // On a terminal the line goes through the formatter, which shows its
  // control characters; a line longer than a line ever is, likewise.
  if (line.ctx.console.terminal() || text.size() > kMaxLineText) {
    const unsigned number = static_cast<unsigned>(line.ctx.state.line_number);
    if (english) {
      line.ctx.console.print("Line %u %s: %s\n", number, word.data(), line.text);
    } else {
      line.ctx.console.print("Zeile %u %s: %s\n", number, word.data(), line.text);
    }
    return;
  }
  char out[64 + kMaxLineText];
  char* p = std::copy(head.begin(), head.end(), out);
  p = std::to_chars(p, out + 16, static_cast<unsigned>(line.ctx.state.line_number)).ptr;
  *p++ = ' ';
  p = std::copy(word.begin(), word.end(), p);
  *p++ = ':';
  *p++ = ' ';
  p = std::copy(text.begin(), text.end(), p);
  *p++ = '\n';
  line.ctx.console.write(std::string_view(out, static_cast<std::size_t>(p - out)));
}

}  // namespace zenk
