#include "helpindex/reference_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "compiler/progress_line.h"
#include "helpindex/help_scan.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

// A reference of this many characters is reported as too long.
constexpr std::size_t kTooLongReference = 14;

}  // namespace

ReferenceCheck::ReferenceCheck(const HelpTopicTable& table, platform::Console& console)
    : keywords_(table), console_(console) {
  console_.print("Querverweise werden auf Konsistenz gepr\x81" "ft...\n");
}

// Takes a run of the file's bytes, CRs included, a line at a time.
void ReferenceCheck::take(std::string_view run) {
  const char* p = run.data();
  const char* const end = p + run.size();
  while (p < end) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* line_end = found != nullptr ? static_cast<const char*>(found) : end;
    take_within_line(p, line_end);
    if (found == nullptr) break;
    this->line_end();
    p = line_end + 1;
  }
}

// Bytes of one line, its line end not among them: only the carets and
// the characters of an open reference matter.
void ReferenceCheck::take_within_line(const char* p, const char* end) {
  while (p < end) {
    const void* found = std::memchr(p, '^', static_cast<std::size_t>(end - p));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    if (state_ != State::Outside) add(p, stop);
    if (found == nullptr) return;
    caret();
    p = stop + 1;
  }
}

void ReferenceCheck::caret() {
  if (state_ == State::Outside) {
    state_ = State::Open;
    length_ = 0;
    text_[0] = '\0';
    return;
  }
  if (!keywords_.contains(std::string_view(text_.data()))) {
    console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", text_.data(),
                   static_cast<int>(lines_));
  }
  state_ = State::Outside;
}

void ReferenceCheck::line_end() {
  ++lines_;
  if (lines_ % kHelpProgressLines == 0) print_progress_line(console_, static_cast<std::int32_t>(lines_));
  if (state_ == State::Open) {
    console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n",
                   static_cast<int>(lines_));
    state_ = State::Outside;
  }
  // A reference already reported as too long stays open: the next caret
  // closes it, on whatever line.
}

// Characters of an open reference (text mode drops the CRs). Once it
// has its fourteenth character nothing more is kept or counted. A NUL
// taken into the text ends it for the lookup and the message; it still
// counts towards the length.
void ReferenceCheck::add(const char* p, const char* end) {
  for (; p < end && length_ < kTooLongReference; ++p) {
    if (*p == '\r') continue;
    if (length_ < HelpTopicTable::kKeywordLength) {
      text_[length_] = *p;
      text_[length_ + 1] = '\0';
    }
    ++length_;
    if (length_ == kTooLongReference && state_ == State::Open) {
      console_.print("Warnung: Stichwort zu lang in Zeile %d\n", static_cast<int>(lines_));
      state_ = State::TooLong;
    }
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
