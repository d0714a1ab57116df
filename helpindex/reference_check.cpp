#include "helpindex/reference_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/progress_line.h"
#include "helpindex/help_scan.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

// A reference of this many characters is reported as too long.
constexpr std::size_t kTooLongReference = 14;

// The number of line ends in [p, end). Help files are large and mostly
// plain text, so with SSE2 sixteen bytes are compared at once; each byte of
// the counter takes up to 255 blocks before the bytes are summed.
std::size_t count_line_ends(const char* p, const char* end) {
  std::size_t count = 0;
#if defined(__SSE2__)
  const __m128i line_end = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const std::size_t blocks = std::min<std::size_t>(static_cast<std::size_t>(end - p) / 16, 255);
    __m128i counters = _mm_setzero_si128();
    for (std::size_t i = 0; i < blocks; ++i, p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, line_end));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  return count + static_cast<std::size_t>(std::count(p, end, '\n'));
}

}  // namespace

ReferenceCheck::ReferenceCheck(const HelpTopicTable& table, platform::Console& console)
    : keywords_(table), console_(console) {
  console_.print("Querverweise werden auf Konsistenz gepr\x81" "ft...\n");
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
    const void* found = std::memchr(p, '^', static_cast<std::size_t>(end - p));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    pass_line_ends(count_line_ends(p, stop));
    if (found == nullptr) return;
    caret();
    p = stop + 1;
  }
}

// Bytes of an open reference up to the caret that closes it, the line end
// that leaves it unclosed, the character that makes it too long or the
// run's end. Returns where the rest of the run begins.
const char* ReferenceCheck::take_open(const char* p, const char* end) {
  while (p < end) {
    const char c = *p++;
    if (c == '^') {
      caret();
      break;
    }
    if (c == '\n') {
      line_end();
      break;
    }
    add(c);
    if (state_ != State::Open) break;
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
    console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", text_.data(),
                   static_cast<int>(lines_));
  }
  state_ = State::Outside;
}

void ReferenceCheck::line_end() {
  pass_line_ends(1);
  if (state_ == State::Open) {
    console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n",
                   static_cast<int>(lines_));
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

// A character of an open reference (text mode drops the CRs). Once it has
// its fourteenth character nothing more is kept or counted. A NUL ends the
// text for the lookup and the message; it still counts towards the length.
void ReferenceCheck::add(char c) {
  if (length_ >= kTooLongReference || c == '\r') return;
  if (kept_ == length_ && kept_ < HelpTopicTable::kKeywordLength && c != '\0') text_[kept_++] = c;
  ++length_;
  if (length_ == kTooLongReference && state_ == State::Open) {
    console_.print("Warnung: Stichwort zu lang in Zeile %d\n", static_cast<int>(lines_));
    state_ = State::TooLong;
  }
}

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console) {
  ReferenceCheck check(table, console);
  static std::array<char, kHelpReadBuffer> buffer;
  platform::DosTextReader reader(file, buffer);
  if (!reader.seek(0)) return;
  for (std::string_view run = reader.next_raw_run(); !run.empty(); run = reader.next_raw_run()) {
    check.take(run);
  }
}

}  // namespace zenk
