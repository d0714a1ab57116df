#include "helpindex/reference_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "compiler/progress_line.h"
#include "helpindex/help_scan.h"
#include "platform/byte_scan.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

// A reference of this many characters is reported as too long.
constexpr std::size_t kTooLongReference = 14;

namespace bytes = platform::byte_scan;

}  // namespace

ReferenceCheck::ReferenceCheck(const HelpTopicTable& table, platform::Console& console,
                               FindingSink* findings)
    : keywords_(table), console_(console), events_(console, findings) {
  console_.print(
      "Querverweise werden auf Konsistenz gepr\x81"
      "ft...\n");
}

// Takes a run of the file's bytes, CRs included. Outside a reference, and in
// one already reported as too long, only carets and line ends matter, so the
// run is searched for the next caret and the line ends before it are only
// counted; an open reference is read byte by byte up to its end.
void ReferenceCheck::take(std::string_view run) {
  const char* p = run.data();
  const char* const end = p + run.size();
  while (p < end) {
    if (state_ == State::Open) {
      p = take_open(p, end);
      continue;
    }
    // References often stand close together: a caret in the next few
    // blocks of sixteen bytes is found, and the line ends before it
    // counted, a block at a time.
    bool closed_in_block = false;
    for (int round = 0; round < 4 && end - p >= 16 && !closed_in_block; ++round) {
      const bytes::Block block = bytes::load(p);
      const unsigned carets = bytes::mask_of(block, '^');
      unsigned line_ends = bytes::mask_of(block, '\n');
      unsigned taken = 16;
      if (carets != 0) {
        taken = bytes::first_of(carets);
        line_ends &= (1u << taken) - 1;
      }
      pass_line_ends(bytes::count_of(line_ends));
      p += taken;
      if (carets != 0) {
        caret();
        ++p;
        closed_in_block = true;
      }
    }
    if (closed_in_block || p == end) continue;
    const void* found = std::memchr(p, '^', static_cast<std::size_t>(end - p));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    pass_line_ends(bytes::count(p, stop, '\n'));
    if (found == nullptr) return;
    caret();
    p = stop + 1;
  }
}

// Bytes of an open reference up to the caret that closes it, the line end
// that leaves it unclosed, the character that makes it too long or the
// run's end. Returns where the rest of the run begins. The counts are held
// in locals: a store into the text would make the compiler read the members
// anew for every byte. Text mode drops the CRs. A NUL ends the text for the
// lookup and the message; it still counts towards the length.
const char* ReferenceCheck::take_open(const char* p, const char* end) {
  // The usual reference: up to ten characters, none of them a CR, NUL or
  // line end, then the closing caret, all in the next sixteen bytes.
  if (length_ == 0 && end - p >= 16) {
    const bytes::Block block = bytes::load(p);
    const unsigned carets = bytes::mask_of(block, '^');
    const unsigned others = bytes::mask_of(block, '\n', '\r', '\0');
    const unsigned at = carets != 0 ? bytes::first_of(carets) : 16;
    if (at <= HelpTopicTable::kKeywordLength && (others & ((1u << at) - 1)) == 0) {
      bytes::store_prefix(text_.data(), block, at);
      length_ = kept_ = at;
      caret();
      return p + at + 1;
    }
  }
  std::size_t length = length_;
  std::size_t kept = kept_;
  const char* const start = p;
  char c = '\0';
  while (p < end) {
    c = *p++;
    if (c == '^' || c == '\n') break;
    if (c == '\r') continue;
    if (kept == length && kept < HelpTopicTable::kKeywordLength && c != '\0') text_[kept++] = c;
    if (++length == kTooLongReference) break;
  }
  length_ = length;
  kept_ = kept;
  if (p == start) return p;
  if (c == '^') {
    caret();
  } else if (c == '\n') {
    line_end();
  } else if (length == kTooLongReference) {
    // Once it has its fourteenth character nothing more is kept or counted.
    report(FindingKind::HelpLongReference, "");
    state_ = State::TooLong;
  }
  return p;
}

void ReferenceCheck::caret() {
  if (state_ == State::Outside) {
    state_ = State::Open;
    length_ = kept_ = 0;
    text_.fill('\0');
    return;
  }
  if (!keywords_.contains_padded(text_)) {
    report(FindingKind::HelpUnknownReference, text_.data());
  }
  state_ = State::Outside;
}

void ReferenceCheck::line_end() {
  pass_line_ends(1);
  if (state_ == State::Open) {
    // The line end is already counted: the reference stood on the line before.
    report_help_event(events_, FindingKind::HelpUnclosedReference, lines_,
                      static_cast<std::int32_t>(lines_), text_.data());
    state_ = State::Outside;
  }
  // A reference already reported as too long stays open: the next caret
  // closes it, on whatever line.
}

// Counts line ends that close no reference, with a progress line on every
// multiple of kHelpProgressLines the count reaches, 0 included when it wraps.
void ReferenceCheck::pass_line_ends(std::size_t count) {
  constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
  while (count > 0) {
    const std::uint64_t to_progress = kHelpProgressLines - lines_ % kHelpProgressLines;
    const std::uint64_t step = std::min({to_progress, kWrap - lines_, std::uint64_t{count}});
    lines_ = static_cast<std::uint32_t>(lines_ + step);
    count -= static_cast<std::size_t>(step);
    if (lines_ % kHelpProgressLines == 0) {
      print_progress_line(console_, static_cast<std::int32_t>(lines_));
    }
  }
}

void ReferenceCheck::report(FindingKind kind, const char* word) {
  report_help_event(events_, kind, lines_ + 1, static_cast<std::int32_t>(lines_), word);
}

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console, std::span<char> buffer,
                           FindingSink* findings) {
  ReferenceCheck check(table, console, findings);
  platform::DosTextReader reader(file, buffer);
  if (!reader.seek(0)) return;
  for (std::string_view run = reader.next_raw_run(); !run.empty(); run = reader.next_raw_run()) {
    check.take(run);
  }
}

}  // namespace zenk
