#include "partool/nearest_name.h"

#include <algorithm>
#include <vector>

#include "block/keyword_table.h"

namespace zenk::par {

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

// The edit distance of a and b when it is below limit, else limit. An edit
// inserts, deletes or changes a letter, or swaps two neighbours (FRAKC is
// one edit from FRACK). A word too far from every name costs a glance at
// the lengths, and two rows whose every entry has reached the limit end
// the count.
std::size_t edit_distance_below(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit) return limit;
  const std::size_t width = b.size() + 1;
  std::array<std::size_t, 3 * 64> storage;
  std::vector<std::size_t> long_rows;
  std::size_t* rows = storage.data();
  if (3 * width > storage.size()) {
    long_rows.resize(3 * width);
    rows = long_rows.data();
  }
  std::size_t* before = rows;        // row i - 2
  std::size_t* last = rows + width;  // row i - 1
  std::size_t* row = rows + 2 * width;
  for (std::size_t j = 0; j < width; ++j) last[j] = j;
  std::size_t last_least = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j < width; ++j) {
      std::size_t d =
          std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d = std::min(d, before[j - 2] + 1);
      }
      row[j] = d;
      least = std::min(least, d);
    }
    // A swap reaches back two rows, at the cost of one edit.
    if (least >= limit && last_least + 1 >= limit) return limit;
    last_least = least;
    std::size_t* spare = before;
    before = last;
    last = row;
    row = spare;
  }
  return std::min(last[b.size()], limit);
}

std::string nearest_keyword(const std::string& word) {
  Nearest nearest(word);
  for (std::string_view name : kKeywordNames) nearest.consider(name, name);
  return nearest.best();
}

}  // namespace zenk::par
