#include "helpindex/reference_check.h"

#include <array>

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
      : table_(table), console_(console) {}

  void take(int c) {
    if (c == '^') {
      caret();
    } else if (c == '\n') {
      line_end();
    } else if (state_ != Reference::Outside) {
      add(static_cast<char>(c));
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
    if (find_keyword(table_, text_.data()) < 0) {
      console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", text_.data(), lines_);
    }
    state_ = Reference::Outside;
  }

  void line_end() {
    lines_ = next_line_number(lines_);
    if (lines_ % kHelpProgressLines == 0) console_.print("Zeile %d\r", lines_);
    if (state_ == Reference::Open) {
      console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n", lines_);
      state_ = Reference::Outside;
    }
    // A reference already reported as too long stays open: the next caret
    // closes it, on whatever line.
  }

  void add(char c) {
    if (length_ < HelpTopicTable::kKeywordLength) {
      text_[length_] = c;
      text_[length_ + 1] = '\0';
    }
    if (length_ < kTooLongReference) ++length_;
    if (length_ == kTooLongReference && state_ == Reference::Open) {
      console_.print("Warnung: Stichwort zu lang in Zeile %d\n", lines_);
      state_ = Reference::TooLong;
    }
  }

  const HelpTopicTable& table_;
  platform::Console& console_;
  Reference state_ = Reference::Outside;
  // Only the first ten characters are looked up; the rest are only counted.
  std::array<char, HelpTopicTable::kKeywordLength + 1> text_{};
  std::size_t length_ = 0;
  int lines_ = 0;
};

}  // namespace

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console) {
  console.print("Querverweise werden auf Konsistenz gepr\x81" "ft...\n");
  std::array<char, 16384> buffer;
  platform::DosTextReader reader(file, buffer);
  if (!reader.seek(0)) return;
  ReferenceCheck check(table, console);
  for (int c = reader.get(); c != platform::DosTextReader::kEnd; c = reader.get()) check.take(c);
}

}  // namespace zenk
