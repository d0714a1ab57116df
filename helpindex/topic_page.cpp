#include "helpindex/topic_page.h"

#include "helpindex/help_scan.h"
#include "helpindex/help_voice.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

void append_topic_page(const HelpTopicTable& table, std::string& text, platform::Console& console,
                       TopicSortSpace& space, FindingSink* findings) {
  HelpVoice events(console, findings);
  // Each keyword upper-cased once, then the keywords in order, equal ones
  // in the order of the file.
  auto& folded = space.folded;
  auto& order = space.order;
  const std::size_t count = static_cast<std::size_t>(table.count);
  for (std::size_t i = 0; i < count; ++i) {
    folded[i] = fold_keyword(table.entries[i].keyword);
    order[i] = static_cast<int>(i);
  }
  std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [&](int a, int b) {
    return folded[a] < folded[b] || (folded[a] == folded[b] && a < b);
  });
  auto folded_at = [&](std::size_t position) { return folded[order[position]]; };

  // One pass a keyword, as the page has always been made: each pass takes
  // the least keyword above the one before, the first in the file among
  // equal ones, and warns once for every further keyword equal to the one
  // before. Keywords at or below the one the passes start from, and at or
  // above the one they end with, are never taken; a pass that finds none
  // takes the end one again.
  TopicPage page(text);
  const FoldedKeyword above_all = fold_keyword(kAboveAll);
  FoldedKeyword previous_folded = fold_keyword(kBelowAll);
  struct ByKeyword {
    const std::array<FoldedKeyword, HelpTopicTable::kCapacity>& folded;
    bool operator()(int a, const FoldedKeyword& key) const { return folded[a] < key; }
    bool operator()(const FoldedKeyword& key, int a) const { return key < folded[a]; }
  };
  const auto first = order.begin();
  const auto last = order.begin() + static_cast<std::ptrdiff_t>(count);
  for (int pass = 0; pass < table.count; ++pass) {
    if (pass % kProgressPasses == 0) console.print("Stichwort %d\r", pass);
    const auto [low, high] = std::equal_range(first, last, previous_folded, ByKeyword{folded});
    // Equal keywords stand in the order of the file: the first is the one
    // every later one repeats.
    for (auto extra = low + (low != high ? 1 : 0); extra < high; ++extra) {
      const HelpTopic& original = table.entries[*low];
      const HelpTopic& again = table.entries[*extra];
      report_help_event(events, FindingKind::HelpDuplicateFirst, original.line, 0, original.keyword,
                        Arg::Count_, 0, again.line);
      report_help_event(events, FindingKind::HelpDuplicate, again.line, 0, again.keyword,
                        Arg::Count_, 0, original.line);
    }
    const std::size_t next = static_cast<std::size_t>(high - first);
    const char* best = kAboveAll;
    FoldedKeyword best_folded = above_all;
    if (next < count && folded_at(next) < above_all) {
      best = table.entries[order[next]].keyword;
      best_folded = folded_at(next);
    }
    previous_folded = best_folded;
    if (std::strlen(best) >= 2) page.add(best);
  }
}

}  // namespace zenk
