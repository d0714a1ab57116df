#pragma once
// The nearest name to a misspelt word: an edit distance that stops early,
// and a search that tells most names apart without it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zenk::par {

// The text with a to z made upper case.
std::string upper(std::string text);

// The edit distance of a and b when it is below limit, else limit; a swap
// of two neighbouring letters counts as one edit.
std::size_t edit_distance_below(std::string_view a, std::string_view b, std::size_t limit);

// The candidate nearest to a word: fewer than three edits away, and no more
// than one edit for every three characters of the candidate's name; the
// first of equally near ones.
class Nearest {
 public:
  explicit Nearest(const std::string& word) : wanted_(upper(word)) {
    for (char c : wanted_) ++letters_[static_cast<unsigned char>(c)];
  }
  // name is compared as upper case; shown is what is kept.
  void consider(std::string_view name, std::string_view shown) {
    // Each edit changes at most two letters of the word's bag of letters (a
    // swap none),
    // so half the letters the two do not share is a floor of the distance:
    // most names are told apart by it without the full count.
    // The lengths alone may tell: every edit changes the length by one at
    // most.
    const std::size_t apart =
        wanted_.size() > name.size() ? wanted_.size() - name.size() : name.size() - wanted_.size();
    if (apart >= best_distance_) return;
    std::size_t shared = 0;
    for (char c : name) shared += letters_[static_cast<unsigned char>(c)]-- > 0 ? 1 : 0;
    for (char c : name) ++letters_[static_cast<unsigned char>(c)];
    const std::size_t unshared = wanted_.size() + name.size() - 2 * shared;
    if ((unshared + 1) / 2 >= best_distance_) return;
    const std::size_t d = edit_distance_below(wanted_, name, best_distance_);
    if (d < best_distance_ && d * 3 <= std::max<std::size_t>(name.size(), 3)) {
      best_distance_ = d;
      best_ = shown;
    }
  }
  const std::string& best() const { return best_; }

 private:
  std::string wanted_;
  std::array<int, 256> letters_{};  // how often each byte stands in the word
  std::string best_;
  std::size_t best_distance_ = 3;
};

// The keyword nearest to a word by edit distance, or "" when none is near.
std::string nearest_keyword(const std::string& word);

}  // namespace zenk::par
