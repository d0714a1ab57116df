#include "helpindex/topic_page.h"

#include <cstdio>
#include <cstring>

#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr int kRowsPerPage = 18;
constexpr int kCellsPerRow = 6;
constexpr int kProgressPasses = 13;
// Every keyword that the sort reaches compares above this one.
constexpr char kBelowAll[] = "0";
// Compares above every keyword that can be written.
constexpr char kAboveAll[] = "\xFF";

class TopicPage {
 public:
  explicit TopicPage(std::string& text) : text_(text) {}

  void add(const char* keyword) {
    char first = upcase_char(keyword[0]);
    if (first != letter_) {
      letter_ = first;
      begin_row(true);
      cells_ = 0;
    } else if (cells_ == 0) {
      begin_row(false);
    }
    char cell[32];
    std::snprintf(cell, sizeof cell, " ^%s^%*s", keyword,
                  static_cast<int>(HelpTopicTable::kKeywordLength - std::strlen(keyword)), "");
    text_ += cell;
    cells_ = (cells_ + 1) % kCellsPerRow;
  }

 private:
  // The last row of each page stays empty, and every page begins with the
  // letter of the group it continues.
  void begin_row(bool letter_row) {
    if (rows_ % kRowsPerPage == kRowsPerPage - 1) {
      text_ += "\n  ";
      ++rows_;
      letter_row = true;
    }
    if (letter_row) {
      text_ += '\n';
      text_ += letter_;
      text_ += ' ';
    } else {
      text_ += "\n  ";
    }
    ++rows_;
  }

  std::string& text_;
  char letter_ = ' ';
  int cells_ = 0;
  int rows_ = 0;
};

}  // namespace

void append_topic_page(const HelpTopicTable& table, std::string& text,
                       platform::Console& console) {
  TopicPage page(text);
  const char* previous = kBelowAll;
  for (int pass = 0; pass < table.count; ++pass) {
    if (pass % kProgressPasses == 0) console.print("Stichwort %d\r", pass);
    const char* best = kAboveAll;
    bool seen = false;
    for (int i = 0; i < table.count; ++i) {
      const char* keyword = table.entries[i].keyword;
      int order = compare_keywords(previous, keyword);
      if (order == 0) {
        if (seen) console.print("Warnung: Stichwort %s doppelt\n", previous);
        seen = true;
      } else if (order < 0 && compare_keywords(best, keyword) > 0) {
        best = keyword;
      }
    }
    previous = best;
    if (std::strlen(best) >= 2) page.add(best);
  }
}

}  // namespace zenk
