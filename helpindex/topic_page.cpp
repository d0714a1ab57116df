#include "helpindex/topic_page.h"

#include <array>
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
  // Each keyword upper-cased once, so the passes compare plain bytes.
  static std::array<FoldedKeyword, HelpTopicTable::kCapacity> folded;
  for (int i = 0; i < table.count; ++i) folded[i] = fold_keyword(table.entries[i].keyword);

  TopicPage page(text);
  const char* previous = kBelowAll;
  FoldedKeyword previous_folded = fold_keyword(kBelowAll);
  for (int pass = 0; pass < table.count; ++pass) {
    if (pass % kProgressPasses == 0) console.print("Stichwort %d\r", pass);
    const char* best = kAboveAll;
    FoldedKeyword best_folded = fold_keyword(kAboveAll);
    bool seen = false;
    for (int i = 0; i < table.count; ++i) {
      const FoldedKeyword& keyword = folded[i];
      if (previous_folded == keyword) {
        if (seen) console.print("Warnung: Stichwort %s doppelt\n", previous);
        seen = true;
      } else if (previous_folded < keyword && keyword < best_folded) {
        best = table.entries[i].keyword;
        best_folded = keyword;
      }
    }
    previous = best;
    previous_folded = best_folded;
    if (std::strlen(best) >= 2) page.add(best);
  }
}

}  // namespace zenk
