/*
 * Tests that AX.25 address records turn back into callsign text: each encoded form of a callsign
 * and suffix, the hex display of a record that no text gives, lists cut at the end mark or judged
 * empty, and the comma behind a word beginning with V. Records are built as seven-byte arrays and
 * viewed as AddressBytes.
 */
#include "partool/ax25_text.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zenk::par {
namespace {

using Record = std::array<std::uint8_t, 7>;

std::optional<std::string> text_of(const Record& r) { return address_ini_text(AddressBytes(r)); }

TEST(Ax25Text, GivesTheCallsignTextOfEveryEncodedForm) {
  struct Case {
    Record bytes;
    const char* text;
  };
  // Each callsign byte is a character shifted left, e.g. 0x9C is 'N' << 1. SSID 0x6E gives "-7",
  // and 0x74 to 0x7E give the two-digit suffixes.
  const Case cases[] = {
      {{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x60}, "NOCALL"},
      {{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x6E}, "NOCALL-7"},
      {{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x00}, "NOCALL-0"},
      {{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x7E}, "NOCALL-15"},
      {{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x74}, "NOCALL-10"},
      {{0x82, 0x84, 0x40, 0x40, 0x40, 0x40, 0x61}, "AB"},    // end mark ignored
      {{0x82, 0x84, 0x40, 0x40, 0x40, 0x40, 0x82}, "AB-A"},  // a letter as suffix
      {{0x82, 0x40, 0x84, 0x40, 0x40, 0x40, 0x60},
       "A\xA0"
       "B"},                                                      // a blank inside
      {{0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x6A}, "-5"},         // no callsign at all
      {{0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x60}, "-\xB0"},      // 0x60 without "-0"
      {{0x5A, 0x40, 0x40, 0x40, 0x40, 0x40, 0x60}, "\xAD"},       // '-' cannot stand in a call
      {{0xC2, 0x40, 0x40, 0x40, 0x40, 0x40, 0x60}, "\xE1"},       // 'a' would be upper-cased
      {{0x76, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}, "\xBB-\xA0"},  // ';' and a blank suffix
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "\x80\x80\x80\x80\x80\x80-0"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> text = text_of(c.bytes);
    // Every case here must give some text; only an odd callsign byte gives none.
    ASSERT_TRUE(text.has_value()) << c.text;
    EXPECT_EQ(*text, c.text);
  }
}

TEST(Ax25Text, AnOddCallsignByteComesFromNoText) {
  // 0x9D is odd, so no text gives it, and the display falls back to the seven bytes in hex.
  EXPECT_FALSE(text_of({0x9D, 0x40, 0x40, 0x40, 0x40, 0x40, 0x60}).has_value());
  EXPECT_EQ(address_display(AddressBytes(Record{0x9D, 0x40, 0x40, 0x40, 0x40, 0x40, 0x60})),
            "<9D 40 40 40 40 40 60>");
}

TEST(Ax25Text, ListsEndAtTheEndMark) {
  // Room for four records. b carries the end mark in 0x63, which shows as the suffix "-1" once the
  // mark is cleared.
  std::array<std::uint8_t, 28> area{};
  Record a{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x60};
  Record b{0x9C, 0x9E, 0x86, 0x82, 0x98, 0x98, 0x63};
  std::copy(a.begin(), a.end(), area.begin());
  std::copy(b.begin(), b.end(), area.begin() + 7);
  area[14] = 0x82;  // stale bytes behind the end mark are not part of the list
  DecodedList list = decode_list(area);
  EXPECT_TRUE(list.terminated);
  EXPECT_EQ(list_display(list), "NOCALL, NOCALL-1");

  // Ten all-zero records without an end mark, then the same with the end mark on the first record:
  // both count as empty.
  std::array<std::uint8_t, 70> blank{};
  EXPECT_EQ(list_display(decode_list(blank)), "(none)");
  blank[6] = 0x01;
  EXPECT_EQ(list_display(decode_list(blank)), "(none)");
}

TEST(Ax25Text, AWordBeginningWithVIsFollowedByAComma) {
  EXPECT_EQ(word_gap_after("VIA"), ",");
  EXPECT_EQ(word_gap_after("NODE"), " ");
}

}  // namespace
}  // namespace zenk::par
