/*
 * Checks that comparing folded keywords gives the same sign as compare_keywords, over every pair
 * of a fixed list and over twenty thousand seeded random pairs. Also checks that a KeywordLookup
 * built from a full table finds each keyword in its own case and in capitals, and rejects near
 * misses.
 */
#include "helpindex/help_topic_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace zenk {
namespace {

// Reduces compare_keywords' result, whose size can be anything, to -1, 0 or 1 so it can be matched
// against folded_order.
int sign(int v) { return (v > 0) - (v < 0); }

int folded_order(const FoldedKeyword& a, const FoldedKeyword& b) {
  return a == b ? 0 : (a < b ? -1 : 1);
}

TEST(FoldedKeyword, OrdersLikeTheKeywordComparison) {
  // The empty text, bytes above 0x7F, case variants, a prefix pair and keywords of eight, nine and
  // eleven bytes exercise both halves of FoldedKeyword.
  const char* fixed[] = {"",
                         "0",
                         "\xFF",
                         ("\xFF"
                          "A"),
                         "Help",
                         "HELP",
                         "help_",
                         "Helper",
                         "A",
                         "AB",
                         "a",
                         "_",
                         "z",
                         "\x80",
                         "ELEVENCHARS",
                         "ELEVENCHART",
                         "12345678",
                         "123456789"};
  for (const char* a : fixed) {
    for (const char* b : fixed) {
      EXPECT_EQ(folded_order(fold_keyword(a), fold_keyword(b)), sign(compare_keywords(a, b)))
          << '"' << a << "\" vs \"" << b << '"';
    }
  }
  // The fixed seed makes a failure repeatable. Lengths of 0 to 11 stay within the eleven bytes
  // that fold_keyword reads, so no cut can hide a difference.
  std::mt19937 rng(7);
  const std::string alphabet = "aAbB_09^ \x7F\x80\xFF";
  for (int n = 0; n < 20000; ++n) {
    std::string a, b;
    for (std::size_t i = rng() % 12; i > 0; --i) a += alphabet[rng() % alphabet.size()];
    for (std::size_t i = rng() % 12; i > 0; --i) b += alphabet[rng() % alphabet.size()];
    ASSERT_EQ(folded_order(fold_keyword(a.c_str()), fold_keyword(b.c_str())),
              sign(compare_keywords(a.c_str(), b.c_str())))
        << '"' << a << "\" vs \"" << b << '"';
  }
}

TEST(KeywordLookup, FindsEveryKeywordOfAFullTableAndNothingElse) {
  HelpTopicTable table;
  auto add = [&](const std::string& keyword) {
    std::snprintf(table.entries[table.count++].keyword, sizeof(HelpTopic::keyword), "%s",
                  keyword.c_str());
  };
  // After the empty keyword and one of high bytes, the count is already 2, so the generated names
  // start at Topic14 and go up in sevens. That leaves Topic1 and opic14 absent.
  add("");
  add("\xFF\x84z");
  while (table.count < HelpTopicTable::kCapacity) add("Topic" + std::to_string(table.count * 7));
  const KeywordLookup lookup(table);

  for (int i = 0; i < table.count; ++i) {
    const std::string keyword = table.entries[i].keyword;
    EXPECT_TRUE(lookup.contains(keyword)) << keyword;
    std::string upper = keyword;
    // Only a..z are raised, matching the key's own upper-casing.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    EXPECT_TRUE(lookup.contains(upper)) << upper;
  }
  for (const char* missing :
       {"Topic1", "Topic14x", "opic14", "\xFF\x85z", "\xFF\x94z", " ", "Topic0 "}) {
    EXPECT_FALSE(lookup.contains(missing)) << missing;
  }
  // A lookup built from an empty table holds only empty slots, so even the empty text is not
  // found.
  EXPECT_FALSE(KeywordLookup(HelpTopicTable{}).contains(""));
}

}  // namespace
}  // namespace zenk
