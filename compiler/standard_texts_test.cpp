/*
 * Tests the ST handler and the standard-text store through a fixture that runs lines against a
 * parameter block and records console output. Fixed cases check the resulting store bytes for
 * order, replacement, deletion and rejected keys. A randomized run compares every step with
 * StoreModel, a plain list changed by walking from the front. Further tests check find positions,
 * the exact limit of a full store, the loss of an old text when the new one does not fit, and that
 * odd bytes never leave the store area.
 */
#include "compiler/standard_texts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler/handlers.h"
#include "compiler/value_line_fixture.h"

namespace zenk {
namespace {

using testing_support::ValueLineFixture;

// The console text expected whenever a line does not fit.
constexpr const char* kStoreFull = "\aStandardtextspeicher voll!\n";

class StandardTexts : public ::testing::Test, public ValueLineFixture {
 protected:
  void st(std::string_view value) { run(add_standard_text, kw::ST, value); }
  void st_all(const std::vector<std::string>& values) {
    for (const std::string& v : values) st(v);
  }
  // The store up to its NUL, leading CR included.
  std::string store() const {
    // The store is cut at its first NUL, so a store without entries reads as "\r".
    std::string area = bytes_at(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE);
    return area.substr(0, area.find('\0'));
  }
};

TEST_F(StandardTexts, SequencesKeepKeyOrder) {
  struct Case {
    std::vector<std::string> values;
    const char* store;
  };
  // "A1 one" lands in front of "A2 two" because the same character with a digit not below the new
  // one stops the walk. In the third case, "A3 three" removes "A new", because an entry with a
  // one-character key clashes with every key of its character.
  const Case cases[] = {
      {{"B hello", "A2 two", "A1 one"}, "\rA1 one\rA2 two\rB hello\r"},
      {{"B hello", "A2 two", "A1 one", "A new"}, "\rA new\rB hello\r"},
      {{"B hello", "A2 two", "A1 one", "A new", "A3 three"}, "\rA3 three\rB hello\r"},
      {{"a1 hallo"}, "\rA1 hallo\r"},
      {{"B x", "7 text", "05 text"}, "\r05 text\r7 text\rB x\r"},
      {{"A9 nine", "A1 one", "A5 five", "A0 zero"}, "\rA0 zero\rA1 one\rA5 five\rA9 nine\r"},
      {{"A2 two", "A2 again"}, "\rA2 again\r"},
      {{"Z  two blanks  "}, "\rZ  two blanks  \r"},  // stored exactly as written
      // deleting: a two-character key also takes the one-character entry
      {{"A1 one", "A2 two", "B b", "A1"}, "\rA2 two\rB b\r"},
      {{"A x", "B b", "A1"}, "\rB b\r"},
      {{"A1 one", "A2 two", "B b", "A"}, "\rB b\r"},
      {{"B b", "B "}, "\r"},
      // not a key: nothing happens
      {{"B b", "AB text", "!x", "", "\x84 x", "B\x84x"}, "\rB b\r"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh block, so no case sees another case's store.
    ValueLineFixture fresh;
    for (const std::string& v : c.values) fresh.run(add_standard_text, kw::ST, v);
    std::string area = fresh.bytes_at(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE);
    EXPECT_EQ(area.substr(0, area.find('\0')), c.store) << c.values.back();
    // None of these lines, including the rejected ones, prints anything.
    EXPECT_EQ(fresh.console.text(), "") << c.values.back();
  }
}

// The store as a plain list of entries, changed by walking the list from the
// front, as the rules for ST lines describe it.
class StoreModel {
 public:
  void st(std::string value) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (value.empty()) return;
    if (value[0] >= 'a' && value[0] <= 'z') value[0] = static_cast<char>(value[0] - 0x20);
    const char c = value[0], second = value.size() > 1 ? value[1] : '\0';
    if (!digit(c) && !(c >= 'A' && c <= 'Z')) return;
    // A second character other than a digit, a blank or the end makes the value no key, as with
    // "AB text".
    if (!digit(second) && second != ' ' && second != '\0') return;
    const char d = digit(second) ? second : 0;
    std::erase_if(entries_, [&](const std::string& e) {
      // Same character, and either side has no digit or both digits are equal.
      return e[0] == c && (d == 0 || e[1] == ' ' || e[1] == d);
    });
    if (value.size() <= 2) return;
    // used counts the leading CR plus each entry and its CR, the same bytes the handler measures
    // in front of the NUL.
    std::size_t used = 1;
    for (const std::string& e : entries_) used += e.size() + 1;
    auto at = entries_.begin();
    while (at != entries_.end()) {
      const auto first = static_cast<unsigned char>((*at)[0]);
      if (first > static_cast<unsigned char>(c)) break;
      // The new entry goes in front of the first greater character, or in front of a
      // same-character entry that has no digit or a digit not below the new one.
      if ((*at)[0] == c && (d == 0 || (*at)[1] == ' ' || (*at)[1] >= d)) break;
      ++at;
    }
    // This runs after the deletion, so a text that does not fit still loses the old text of its
    // key, as the handler does.
    if (2999 - used <= value.size()) return;
    entries_.insert(at, value);
  }
  std::string store() const {
    std::string s = "\r";
    for (const std::string& e : entries_) s += e + "\r";
    return s;
  }

 private:
  std::vector<std::string> entries_;
};

TEST_F(StandardTexts, ManyLinesInANearlyFullStoreMatchTheWalkFromTheFront) {
  // A fixed seed makes any failure repeat with the same lines.
  std::mt19937 rng(7);
  StoreModel model;
  for (int i = 0; i < 4000; ++i) {
    // The lowercase letters exercise the upcasing of the key character.
    std::string value(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabc"[rng() % 39]);
    // Values 10 and 11 give a blank, i.e. a one-character key followed by text.
    const unsigned second = rng() % 12;
    value += second < 10 ? static_cast<char>('0' + second) : ' ';
    if (rng() % 5 != 0) value += " " + std::string(rng() % 40, static_cast<char>('a' + rng() % 26));
    // About one line in fifty is cut to a bare one-character key, which deletes every entry of
    // that character.
    if (rng() % 50 == 0) value.resize(1);
    st(value);
    model.st(value);
    ASSERT_EQ(store(), model.store()) << "after line " << i << ": " << value;
  }
}

TEST_F(StandardTexts, FindMatchesByKey) {
  st_all({"05 x", "A x", "B1 y", "B2 z"});
  struct Case {
    StandardTextKey key;
    int position;  // -1: none
  };
  // The store reads "\r05 x\rA x\rB1 y\rB2 z\r", so the entries start at 1, 6, 10 and 15. Key A7
  // finds the one-character A entry, and key B without a digit finds the first B entry.
  const Case cases[] = {
      {{'0', '5'}, 1}, {{'0', 0}, 1},  {{'0', '4'}, -1}, {{'A', '7'}, 6},
      {{'A', 0}, 6},   {{'B', 0}, 10}, {{'B', '2'}, 15}, {{'C', 0}, -1},
  };
  for (const Case& c : cases) {
    auto found = find_standard_text(block, c.key);
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, c.position) << c.key.character << c.key.digit;
  }
}

TEST_F(StandardTexts, StoresExactlyWhatFits) {
  // An empty store holds only the CR in front of its NUL: 2999 - 1 = 2998.
  EXPECT_EQ(standard_text_free(block), 2998u);
  st("A " + std::string(1998, 'a'));  // u = 1 + 2000 + 1
  EXPECT_EQ(standard_text_free(block), 997u);

  // 997 bytes are free and the line is 997 long; the test rejects a line when the free bytes are
  // not more than its length.
  st("C " + std::string(995, 'c'));  // u + L + 1 = 2002 + 997 + 1 = 3000
  EXPECT_EQ(console.text(), kStoreFull);
  EXPECT_EQ(standard_text_free(block), 997u);

  console.clear();
  st("B " + std::string(994, 'b'));  // u + L + 1 = 2999
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(standard_text_free(block), 0u);
  EXPECT_EQ(block.byte(off::STANDARD_TEXTS), '\r');
  // The B entry runs from 2002 to 2997, so its CR is at 2998 and the NUL takes the last byte of
  // the area.
  EXPECT_EQ(block.byte(off::STANDARD_TEXTS + 2998), '\r');
  EXPECT_EQ(block.byte(off::STANDARD_TEXTS + 2999), 0);
  EXPECT_EQ(block.word(off::INI_DATE), 0);

  st("0 x");  // even three bytes no longer fit
  EXPECT_EQ(console.text(), kStoreFull);
}

TEST_F(StandardTexts, FullStoreStillLosesTheOldTextOfTheKey) {
  st("A " + std::string(1500, 'a'));
  st("B " + std::string(1400, 'b'));
  block.set_byte(off::ENGLISH, 1);  // the message stays German
  // Removing the old A leaves used = 1 + 1403 = 1404, and 2999 - 1404 = 1595 is not more than
  // 1702, so the new text is refused after the old one is gone.
  st("A " + std::string(1700, 'n'));
  EXPECT_EQ(console.text(), kStoreFull);
  EXPECT_EQ(store(), "\rB " + std::string(1400, 'b') + "\r");
}

TEST_F(StandardTexts, OddBytesStayInsideTheStore) {
  // Every byte in front of the store is kept to check that no write lands there.
  const std::string before = bytes_at(0, off::STANDARD_TEXTS);
  // CRs and high bytes inside texts, many lines of the longest line length.
  for (int i = 0; i < 40; ++i) {
    const char key = static_cast<char>('0' + i % 10);
    // Forty distinct keys (digits 0 to 9, each with a second digit 0 to 3), each with a text of
    // 136 bytes holding a CR and high bytes, together far more than the store holds.
    st(std::string(1, key) + static_cast<char>('0' + i / 10) + " \r\xFF^x^" +
       std::string(130, '\x84'));
  }
  // A two-byte value whose second byte is a CR.
  st("Q\r");
  EXPECT_EQ(bytes_at(0, off::STANDARD_TEXTS), before);
  EXPECT_EQ(block.byte(off::STANDARD_TEXTS), '\r');
  const std::string area = bytes_at(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE);
  EXPECT_NE(area.find('\0'), std::string::npos);
  // However the lines went, what lies in front of the NUL stays within 2999 bytes.
  EXPECT_LE(store().size(), 2999u);
}

}  // namespace
}  // namespace zenk
