#include "compiler/console_voice.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace zenk {

namespace {

// Lines are at most 140 characters; a caller may hand a longer text.
constexpr std::size_t kMaxLineText = 256;

// The reason word of a refused line, the same in both languages.
std::string_view reason_word(FindingKind kind) {
  switch (kind) {
    case FindingKind::TooHigh: return "zu hoch";
    case FindingKind::TooLow: return "zu niedrig";
    default: break;
  }
  return "falsch";
}

}  // namespace

void ConsoleVoice::report(Finding finding) {
  switch (finding.kind) {
    case FindingKind::UnknownKeyword:
    case FindingKind::BadValue:
    case FindingKind::TooHigh:
    case FindingKind::TooLow: say_bad_line(finding); break;
    case FindingKind::StoreFull: console_.say("\aStandardtextspeicher voll!\n"); break;
    default: break;  // lint's alone
  }
}

// "Zeile %u %s: %s\n", or "Line %u %s: %s\n" once ENGLISH is on. Into a
// file or a pipe it is put together by hand: an INI file of many faults
// prints one for every line, and the general formatter cost more than the
// rest of the line's work. The texts are plain ASCII, so the console's code
// page does not matter.
void ConsoleVoice::say_bad_line(const Finding& finding) {
  const bool english = block_.byte(off::ENGLISH) != 0;
  const std::string_view word = reason_word(finding.kind);
  const std::string_view text = finding.text;
  // On a terminal the line goes through the formatter, which shows its
  // control characters; a line longer than a line ever is, likewise. The
  // text ends at its NUL: it is the compile's line buffer.
  if (console_.terminal() || text.size() > kMaxLineText) {
    if (english) {
      console_.print("Line %u %s: %s\n", finding.counted_line, word.data(), text.data());
    } else {
      console_.print("Zeile %u %s: %s\n", finding.counted_line, word.data(), text.data());
    }
    return;
  }
  const std::string_view head = english ? "Line " : "Zeile ";
  char out[64 + kMaxLineText];
  char* p = std::copy(head.begin(), head.end(), out);
  p = std::to_chars(p, out + 16, finding.counted_line).ptr;
  *p++ = ' ';
  p = std::copy(word.begin(), word.end(), p);
  *p++ = ':';
  *p++ = ' ';
  p = std::copy(text.begin(), text.end(), p);
  *p++ = '\n';
  console_.write(std::string_view(out, static_cast<std::size_t>(p - out)));
}

}  // namespace zenk
