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

// The edit distance of a and b when it is below limit, else limit: a word
// too far from every name costs a glance at the lengths, and a row whose
// every entry has reached the limit ends the count.
std::size_t edit_distance_below(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit) return limit;
  std::array<std::size_t, 64> row_storage;
  std::vector<std::size_t> long_row;
  std::size_t* row = row_storage.data();
  if (b.size() + 1 > row_storage.size()) {
    long_row.resize(b.size() + 1);
    row = long_row.data();
  }
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least >= limit) return limit;
  }
  return std::min(row[b.size()], limit);
}

std::string nearest_keyword(const std::string& word) {
  Nearest nearest(word);
  for (std::string_view name : kKeywordNames) nearest.consider(name, name);
  return nearest.best();
}

}  // namespace zenk::par
