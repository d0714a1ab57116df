/*
 * Checks how two entry bytes turn into a key, and which keys may stand next to each other in the
 * standard-text store.
 */
#include "block/store_layout.h"

#include <gtest/gtest.h>

namespace zenk::store {
namespace {

TEST(StoreLayout, KeysOfEntryBytes) {
  struct Case {
    unsigned char first, second;
    bool is_key;
    Key key;
  };
  // Lower-case letters, punctuation, and a second byte that is neither a blank nor a digit all
  // give no key.
  const Case cases[] = {
      {'A', ' ', true, {'A', 0}}, {'A', '7', true, {'A', '7'}}, {'0', '0', true, {'0', '0'}},
      {'a', ' ', false, {}},      {'A', 'x', false, {}},        {'!', ' ', false, {}},
      {'Z', '\r', false, {}},
  };
  for (const Case& c : cases) {
    std::optional<Key> key = key_of_entry(c.first, c.second);
    ASSERT_EQ(key.has_value(), c.is_key) << c.first << c.second;
    if (key) {
      EXPECT_EQ(key->character, c.key.character);
      EXPECT_EQ(key->digit, c.key.digit);
    }
  }
}

// Which key may stand right behind which: ascending bytes, and never two
// keys that a search with one of them would both find.
TEST(StoreLayout, OrderAndClashesOfNeighbours) {
  struct Case {
    Key previous, next;
    bool ascending, clash;
  };
  // {'A',0} before {'A','1'} is ascending because the blank (0x20) sorts below '1', yet the two
  // clash, as a search for the one-character key finds both.
  const Case cases[] = {
      {{'A', '1'}, {'A', '2'}, true, false},  {{'A', '2'}, {'A', '1'}, false, false},
      {{'A', '1'}, {'A', '1'}, false, true},  {{'A', 0}, {'A', '1'}, true, true},
      {{'A', '1'}, {'A', 0}, false, true},    {{'9', 0}, {'A', 0}, true, false},
      {{'B', '0'}, {'A', '9'}, false, false}, {{'0', '5'}, {'7', 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous.character << c.previous.second_byte() << " "
                                    << c.next.character << c.next.second_byte());
    EXPECT_EQ(ascending(c.previous, c.next), c.ascending);
    EXPECT_EQ(keys_clash(c.previous, c.next), c.clash);
    // may_follow must equal "ascending and no clash" in every case.
    EXPECT_EQ(may_follow(c.previous, c.next), c.ascending && !c.clash);
  }
}

}  // namespace
}  // namespace zenk::store
