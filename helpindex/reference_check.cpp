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
  while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    ++count;
    p = static_cast<const char*>(found) + 1;
  }
  return count;
}

#if defined(__SSE2__)
// One bit for each of the sixteen bytes that equals c, the first byte lowest.
unsigned mask_of(__m128i bytes, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
#endif

}  // namespace

ReferenceCheck::ReferenceCheck(const HelpTopicTable& table, platform::Console& console)
    : keywords_(table), console_(console) {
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
#if defined(__SSE2__)
    // References often stand close together: a caret in the next few
    // blocks of sixteen bytes is found, and the line ends before it
    // counted, a block at a time.
    bool closed_in_block = false;
    for (int block = 0; block < 4 && end - p >= 16 && !closed_in_block; ++block) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const unsigned carets = mask_of(bytes, '^');
      unsigned line_ends = mask_of(bytes, '\n');
      unsigned taken = 16;
      if (carets != 0) {
        taken = static_cast<unsigned>(__builtin_ctz(carets));
        line_ends &= (1u << taken) - 1;
      }
      std::size_t count = 0;
      for (; line_ends != 0; line_ends &= line_ends - 1) ++count;
      pass_line_ends(count);
      p += taken;
      if (carets != 0) {
        caret();
        ++p;
        closed_in_block = true;
      }
    }
    if (closed_in_block || p == end) continue;
#endif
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
// run's end. Returns where the rest of the run begins. The counts are held
// in locals: a store into the text would make the compiler read the members
// anew for every byte. Text mode drops the CRs. A NUL ends the text for the
// lookup and the message; it still counts towards the length.
const char* ReferenceCheck::take_open(const char* p, const char* end) {
#if defined(__SSE2__)
  // The usual reference: up to ten characters, none of them a CR, NUL or
  // line end, then the closing caret, all in the next sixteen bytes.
  if (length_ == 0 && end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned carets = mask_of(bytes, '^');
    const unsigned others = mask_of(bytes, '\n') | mask_of(bytes, '\r') | mask_of(bytes, '\0');
    const unsigned at = carets != 0 ? static_cast<unsigned>(__builtin_ctz(carets)) : 16;
    if (at <= HelpTopicTable::kKeywordLength && (others & ((1u << at) - 1)) == 0) {
      const __m128i in_front =
          _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm_set1_epi8(static_cast<char>(at)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(text_.data()), _mm_and_si128(bytes, in_front));
      length_ = kept_ = at;
      caret();
      return p + at + 1;
    }
  }
#endif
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
    console_.print("Warnung: Stichwort zu lang in Zeile %d\n", static_cast<int>(lines_));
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
    console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", text_.data(),
                   static_cast<int>(lines_));
  }
  state_ = State::Outside;
}

void ReferenceCheck::line_end() {
  pass_line_ends(1);
  if (state_ == State::Open) {
    console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n", static_cast<int>(lines_));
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

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console, std::span<char> buffer) {
  ReferenceCheck check(table, console);
  platform::DosTextReader reader(file, buffer);
  if (!reader.seek(0)) return;
  for (std::string_view run = reader.next_raw_run(); !run.empty(); run = reader.next_raw_run()) {
    check.take(run);
  }
}

}  // namespace zenk
