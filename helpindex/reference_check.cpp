#include "helpindex/reference_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "helpindex/help_scan.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

// A reference of this many characters is reported as too long.
constexpr std::size_t kTooLongReference = 14;

enum class Reference { Outside, Open, TooLong };

class ReferenceCheck {
 public:
  ReferenceCheck(const HelpTopicTable& table, platform::Console& console)
      : keywords_(table), console_(console) {}

  // Takes a run of the file's bytes. Outside a reference only carets and
  // line ends matter, so the way to the next caret is swept in one go and
  // its line ends counted.
  void take(std::string_view run) {
    const char* p = run.data();
    const char* end = p + run.size();
    while (p < end) {
      if (state_ == Reference::Outside) {
        const void* caret = std::memchr(p, '^', static_cast<std::size_t>(end - p));
        const char* stop = caret != nullptr ? static_cast<const char*>(caret) : end;
        count_line_ends(static_cast<std::uint32_t>(std::count(p, stop, '\n')));
        p = stop;
        if (p == end) break;
      }
      char c = *p++;
      if (c != '\r') take(c);  // text mode drops every CR
    }
  }

  void take(char c) {
    if (c == '^') {
      caret();
    } else if (c == '\n') {
      line_end();
    } else if (state_ != Reference::Outside) {
      add(c);
    }
  }

 private:
  void caret() {
    if (state_ == Reference::Outside) {
      state_ = Reference::Open;
      length_ = 0;
      text_[0] = '\0';
      return;
    }
    if (!keywords_.contains(text_.data())) {
      console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", text_.data(),
                     static_cast<int>(lines_));
    }
    state_ = Reference::Outside;
  }

  // Line ends outside a reference: only the progress lines they pass.
  void count_line_ends(std::uint32_t count) {
    const std::uint32_t before = lines_;
    lines_ += count;
    for (std::uint32_t line = before - before % kHelpProgressLines + kHelpProgressLines;
         line - before <= count; line += kHelpProgressLines) {
      console_.print("Zeile %d\r", static_cast<int>(line));
    }
  }

  void line_end() {
    ++lines_;
    if (lines_ % kHelpProgressLines == 0) console_.print("Zeile %d\r", static_cast<int>(lines_));
    if (state_ == Reference::Open) {
      console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n",
                     static_cast<int>(lines_));
      state_ = Reference::Outside;
    }
    // A reference already reported as too long stays open: the next caret
    // closes it, on whatever line.
  }

  // A NUL taken into the text ends it for the lookup and the message; it
  // still counts towards the length.
  void add(char c) {
    if (length_ < HelpTopicTable::kKeywordLength) {
      text_[length_] = c;
      text_[length_ + 1] = '\0';
    }
    if (length_ < kTooLongReference) ++length_;
    if (length_ == kTooLongReference && state_ == Reference::Open) {
      console_.print("Warnung: Stichwort zu lang in Zeile %d\n", static_cast<int>(lines_));
      state_ = Reference::TooLong;
    }
  }

  KeywordLookup keywords_;
  platform::Console& console_;
  Reference state_ = Reference::Outside;
  // Only the first ten characters are looked up; the rest are only counted.
  std::array<char, HelpTopicTable::kKeywordLength + 1> text_{};
  std::size_t length_ = 0;
  // Line ends read so far; 32 bits that wrap rather than overflow, shown as
  // the signed number the messages have always shown.
  std::uint32_t lines_ = 0;
};

}  // namespace

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console) {
  console.print("Querverweise werden auf Konsistenz gepr\x81" "ft...\n");
  static std::array<char, kHelpReadBuffer> buffer;
  platform::DosTextReader reader(file, buffer);
  if (!reader.seek(0)) return;
  ReferenceCheck check(table, console);
  for (std::string_view run = reader.next_raw_run(); !run.empty(); run = reader.next_raw_run()) {
    check.take(run);
  }
}

}  // namespace zenk
