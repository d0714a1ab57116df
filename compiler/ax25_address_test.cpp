/*
 * Checks the AX.25 address parser byte for byte, then checks the address keywords as whole
 * compiled lines. Each parser case hands a text to parse_address and compares the count it
 * consumed and a hex dump of the 7-byte record. The fixture cases run keyword lines through
 * compile_address_line against a parameter block, then read back records, SSID bytes and the
 * console. The LINKS cases also read the link table, where a route of 0x80 plus an entry index
 * sends a station through another entry. Several cases depend on the lines run before them in the
 * same test, such as list contents or the reported line number.
 */
#include "compiler/ax25_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/handlers.h"
#include "compiler/link_table.h"
#include "compiler/value_line_fixture.h"

namespace zenk {
namespace {

using testing_support::ValueLineFixture;

// Upper-case hex, two digits per byte, with one blank between bytes and none at either end, so a
// record reads like "9C 9E 86 82 98 98 60".
std::string hex(const std::uint8_t* bytes, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}
std::string hex(const Ax25Record& r) { return hex(r.data(), r.size()); }

TEST(ParseAddress, EncodesCallsignAndSsid) {
  struct Case {
    const char* text;
    const char* record;
    std::size_t consumed;
  };
  // Each callsign byte is its character shifted left once, so 'N' 0x4E gives 0x9C. "-15" gives
  // 0x60 + 2 * (10 + 5) = 0x7E, while any other first suffix digit is just shifted: '7' 0x37 gives
  // 0x6E. A bare "-" or "-0" leaves SSID 0x00, without the 0x60 bits.
  const Case cases[] = {
      {"NOCALL", "9C 9E 86 82 98 98 60", 6},
      {"nocall-7", "9C 9E 86 82 98 98 6E", 8},
      {"NOCALL-0", "9C 9E 86 82 98 98 00", 8},
      {"NOCALL-15", "9C 9E 86 82 98 98 7E", 9},
      {"NOCALL-16", "9C 9E 86 82 98 98 62", 9},  // the second digit is dropped
      {"NOCALL-1x", "9C 9E 86 82 98 98 62", 9},
      {"NOCALL-", "9C 9E 86 82 98 98 00", 7},
      {"AB", "82 84 40 40 40 40 60", 2},
      {"VIA NOCALL", "9C 9E 86 82 98 98 60", 10},
      {"v NOCALL", "9C 9E 86 82 98 98 60", 8},
      {"VIA", "AC 92 82 40 40 40 60", 3},  // no blank behind: a callsign
      {"VIA,NOCALL", "AC 92 82 40 40 40 60", 4},
      {"VIAX NOCALL", "AC 92 82 B0 40 40 60", 5},
      {"va NOCALL", "9C 9E 86 82 98 98 60", 9},  // the A counts without an I
      {"VAA NODE", "AC 82 82 40 40 40 60", 4},
      {"VAX", "AC 82 B0 40 40 40 60", 3},
      {"VA,NOCALL", "AC 82 40 40 40 40 60", 3},
      {"NOCALLXY-3", "9C 9E 86 82 98 98 60", 10},  // suffix after an over-long call is lost
      {"NODE RELAY", "9C 9E 88 8A 40 40 60", 5},
      {" ,\rAB-1 , X", "82 84 40 40 40 40 62", 10},
      {"\x84x", "08 B0 40 40 40 40 60", 2},  // bytes above 127 are taken, shifted
      {"-5", "40 40 40 40 40 40 6A", 2},
  };
  // A via word counts only with a blank behind it, so "VIA", "VIA,NOCALL" and "VAX" are read as
  // callsigns. The consumed count includes trailing separators: " ,\rAB-1 , X" takes 3 leading, 4
  // for AB-1 and 3 trailing, 10 in all.
  for (const Case& c : cases) {
    Ax25Record record{};
    EXPECT_EQ(parse_address(c.text, record), c.consumed) << c.text;
    EXPECT_EQ(hex(record), c.record) << c.text;
  }
}

// When only separators, or a via word with its blank, are left, parse_address returns 0 before
// filling the record, so the 0xEE bytes must survive.
TEST(ParseAddress, NoAddressLeavesTheRecord) {
  for (const char* text : {"", "   ", " , ", "VIA ", "via  ,", "VA "}) {
    Ax25Record record;
    record.fill(0xEE);
    EXPECT_EQ(parse_address(text, record), 0u) << '"' << text << '"';
    EXPECT_EQ(hex(record), "EE EE EE EE EE EE EE") << '"' << text << '"';
  }
}

// Only bits 1 to 4 of the SSID byte are compared. NODE holds 0x60 and NODE-0 holds 0x00, both 0 in
// those bits, and the end mark touches bit 0 only. NODE-1's 0x62 differs in bit 1.
TEST(AddressesEqual, ComparesCallsignAndSsidBitsOnly) {
  Ax25Record plain{}, zero{}, marked{}, one{}, other{};
  parse_address("NODE", plain);
  parse_address("NODE-0", zero);
  parse_address("NODE", marked);
  marked[kSsidByte] |= kEndMark;
  parse_address("NODE-1", one);
  parse_address("NODF", other);
  EXPECT_TRUE(addresses_equal(plain, zero));
  EXPECT_TRUE(addresses_equal(plain, marked));
  EXPECT_FALSE(addresses_equal(plain, one));
  EXPECT_FALSE(addresses_equal(plain, other));
}

// The letter suffix gives 0x82 and the end mark makes it 0x83; the 0x7E mask then keeps only 0x02,
// while the six callsign bytes copy unchanged.
TEST(CopyLinkAddress, ClearsEndMarkAndBitSeven) {
  Ax25Record source{}, target{};
  parse_address("NODE-A", source);  // a letter suffix sets bit 7: 'A' << 1 = 0x82
  source[kSsidByte] |= kEndMark;
  copy_link_address(source, target);
  EXPECT_EQ(hex(target), "9C 9E 88 8A 40 40 02");
}

// Runs one keyword line through compile_address_line via the shared fixture and reads the stored
// bytes back from its storage.
class AddressLines : public ::testing::Test, public ValueLineFixture {
 protected:
  void line(std::uint16_t type, std::string_view value) { run(compile_address_line, type, value); }
  std::string record_at(std::size_t offset) const {
    return hex(storage.data() + offset, kAddressSize);
  }
  // The SSID bytes of the records of a list.
  std::vector<std::uint8_t> ssids(std::size_t offset, std::size_t records) const {
    std::vector<std::uint8_t> out;
    // Byte 6 of each 7-byte record is its SSID byte.
    for (std::size_t k = 0; k < records; ++k) out.push_back(storage[offset + 7 * k + 6]);
    return out;
  }
};

constexpr const char* kNode = "9C 9E 88 8A 40 40 60";

// NODE-1's SSID 0x62 plus the end mark on the last record gives 0x63; the first record keeps a
// plain 0x60.
TEST_F(AddressLines, MycallListEndsInMarkedRecord) {
  line(kw::MYCALL, "NODE NODE-1");
  EXPECT_EQ(record_at(off::MYCALL), kNode);
  EXPECT_EQ(record_at(off::MYCALL + 7), "9C 9E 88 8A 40 40 63");
  EXPECT_EQ(console.text(), "");
}

// MYCALL has room for four records, so A5 to A7 are dropped and A4 carries the end mark; 'A' 0x41
// and '4' 0x34 shift to 82 68. The 94 bytes from off::CONNECT are compared before and after, so
// the extra addresses must not spill into them.
TEST_F(AddressLines, MycallKeepsFourAddressesAndLeavesConnectAlone) {
  const std::string connect = bytes_at(off::CONNECT, 7 + 7 + 80);
  line(kw::MYCALL, "A1 A2 A3 A4 A5 A6 A7");
  EXPECT_EQ(ssids(off::MYCALL, 4), (std::vector<std::uint8_t>{0x60, 0x60, 0x60, 0x61}));
  EXPECT_EQ(record_at(off::MYCALL + 21), "82 68 40 40 40 40 61");
  EXPECT_EQ(bytes_at(off::CONNECT, 7 + 7 + 80), connect);
}

// Eleven addresses go into a ten-record list: CA is dropped, and C9, with 'C' 0x43 and '9' 0x39
// shifted to 86 72, gets the end mark. MSELECT must stay 0.
TEST_F(AddressLines, FullListsCarryTheEndMarkOnTheTenthRecord) {
  const std::string eleven = "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA";
  line(kw::MCALLS, eleven);
  std::vector<std::uint8_t> expected(9, 0x60);
  expected.push_back(0x61);
  EXPECT_EQ(ssids(off::MCALLS, 10), expected);
  EXPECT_EQ(record_at(off::MCALLS + 63), "86 72 40 40 40 40 61");  // C9
  EXPECT_EQ(block.word(off::MSELECT), 0);

  // BADRESS lists take 70 bytes each, so list 4 starts at 280 and list 5 at 350. CB and CC are
  // dropped too, and list 5 stays zero.
  line(kw::BADRESS, "4 " + eleven + " CB CC");
  EXPECT_EQ(ssids(off::BADRESS + 280, 10), expected);
  EXPECT_EQ(bytes_at(off::BADRESS + 350, 70), std::string(70, '\0'));
}

// Only as many records are written as the text holds. DD replaces record 0 and gets the end mark,
// while BB keeps 0x60 and CC keeps the end mark from the earlier line.
TEST_F(AddressLines, ShorterLineOverwritesOnlyItsRecords) {
  line(kw::CNOT, "AA BB CC");
  line(kw::CNOT, "DD");
  EXPECT_EQ(ssids(off::CNOT, 3), (std::vector<std::uint8_t>{0x61, 0x60, 0x61}));
  EXPECT_EQ(record_at(off::CNOT), "88 88 40 40 40 40 61");
  EXPECT_EQ(record_at(off::CNOT + 7), "84 84 40 40 40 40 60");
}

// For every address keyword, an empty value or a lone via word leaves the whole block unchanged
// and prints nothing.
TEST_F(AddressLines, EmptyValuesChangeNothing) {
  const std::string before = bytes_at(0, kBlockSize);
  for (std::uint16_t type :
       {kw::MYCALL, kw::CONNECT, kw::MCALLS, kw::CNOT, kw::BADRESS, kw::LINKS}) {
    line(type, "");
    line(type, "VIA ");
  }
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
  EXPECT_EQ(console.text(), "");
}

// Only the first address is kept. "VIA,NOCALL" stores VIA, since a comma is not a blank. "VA
// DB0ABC" skips the via word, and '0' 0x30 shifts to 0x60.
TEST_F(AddressLines, ConnectTakesTheFirstAddress) {
  line(kw::CONNECT, "NODE RELAY");
  EXPECT_EQ(record_at(off::CONNECT), kNode);
  line(kw::CONNECT, "VIA,NOCALL");
  EXPECT_EQ(record_at(off::CONNECT), "AC 92 82 40 40 40 60");
  line(kw::CONNECT, "VA DB0ABC");
  EXPECT_EQ(record_at(off::CONNECT), "88 84 60 82 84 86 60");
  EXPECT_EQ(console.text(), "");
}

TEST_F(AddressLines, ViaWordVaBeforeEachListAddress) {
  // The second VA is followed by a comma, not a blank: a callsign.
  line(kw::MCALLS, "VA X1Y VA,X2Y");
  EXPECT_EQ(record_at(off::MCALLS), "B0 62 B2 40 40 40 60");
  EXPECT_EQ(record_at(off::MCALLS + 7), "AC 82 40 40 40 40 60");
  EXPECT_EQ(record_at(off::MCALLS + 14), "B0 64 B2 40 40 40 61");
}

TEST_F(AddressLines, DcallNeedsThreeCharacters) {
  struct Case {
    const char* value;
    const char* record;
    bool reported;
  };
  const Case cases[] = {
      {"NODE RELAY", kNode, false},           {"AB-1", "82 84 40 40 40 40 62", false},
      {"AB", "82 84 40 40 40 40 60", true},  // stored all the same
      {"", "82 84 40 40 40 40 60", true},    // nothing written
      {"A ", "82 40 40 40 40 40 60", true},  // separators behind count as well
      {"A  ", "82 40 40 40 40 40 60", false},
  };
  // The cases run in order on one record, so "" writes nothing and the AB from the case before
  // stays. The length check counts consumed characters with their trailing separators, so "A "
  // with 2 is reported and "A  " with 3 is not.
  for (const Case& c : cases) {
    console.clear();
    line(kw::DCALL, c.value);
    EXPECT_EQ(record_at(off::DCALL), c.record) << c.value;
    // The report names the run state's line number and echoes the value as written.
    const std::string report =
        "Zeile " + std::to_string(state.line_number) + " falsch: DCALL " + c.value + "\n";
    EXPECT_EQ(console.text(), c.reported ? report : "") << c.value;
  }
}

// Each BADRESS list is 70 bytes, so list 3 starts at 210. A value with no number means list 0, and
// "2NODE" is still read as list 2 with NODE behind it.
TEST_F(AddressLines, BadressListNumber) {
  line(kw::BADRESS, "3 NODE");
  EXPECT_EQ(record_at(off::BADRESS + 210), "9C 9E 88 8A 40 40 61");
  line(kw::BADRESS, "NODE");
  EXPECT_EQ(record_at(off::BADRESS), "9C 9E 88 8A 40 40 61");
  line(kw::BADRESS, "2NODE");
  EXPECT_EQ(record_at(off::BADRESS + 140), "9C 9E 88 8A 40 40 61");

  // List number 7, and a number without an address, are dropped silently, with block and console
  // unchanged.
  const std::string before = bytes_at(0, kBlockSize);
  line(kw::BADRESS, "7 NODE");
  line(kw::BADRESS, "5");
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
  EXPECT_EQ(console.text(), "");
}

// Link entries hold 7-byte callsigns from off::LINK_CALL; the table reads route and mode from the
// same block.
class LinkLines : public AddressLines {
 protected:
  void links(std::string_view value) { line(kw::LINKS, value); }
  LinkTable table{block};
  std::string call(std::size_t e) const { return record_at(off::LINK_CALL + 7 * e); }
};

// A digit route is stored as written. A known station used as the route gives 0x80 plus its entry
// index: NODE at entry 0 gives 0x80, and RELAY at entry 1 gives 0x81.
TEST_F(LinkLines, RouteByDigitThenByStation) {
  links("NODE 3 S");
  EXPECT_EQ(call(0), kNode);
  EXPECT_EQ(table.route(0), 3);
  EXPECT_EQ(table.mode(0), 'S');

  links("RELAY NODE");
  EXPECT_EQ(call(1), "A4 8A 98 82 B2 40 60");
  EXPECT_EQ(table.route(1), 0x80);
  EXPECT_EQ(table.mode(1), 0);

  links("DIGI RELAY,x");
  EXPECT_EQ(table.route(2), 0x81);
  EXPECT_EQ(table.mode(2), 'x');  // as written

  links("VA NODE VA 3");  // a via word before the station and before the route
  EXPECT_EQ(call(0), kNode);
  EXPECT_EQ(table.route(0), 3);
  // The update clears the mode left by "NODE 3 S" and adds no entry.
  EXPECT_EQ(table.mode(0), 0);
  EXPECT_TRUE(table.is_free(3));
  EXPECT_EQ(console.text(), "");
}

// NODE-1 has SSID 0x62 and NODE-0 has 0x00, which differ in bits 1 to 4, so they take entries 1
// and 2. NODE's 0x60 matches 0x00 in those bits.
TEST_F(LinkLines, SameStationUpdatesItsEntry) {
  links("OTHER 1");
  links("NODE-1 2");
  links("NODE-0 5 y");  // differs from NODE-1
  links("NODE 7");      // equal to NODE-0: updates entry 2
  EXPECT_EQ(table.route(2), 7);
  EXPECT_EQ(table.mode(2), 0);
  EXPECT_EQ(call(2), kNode);  // the callsign is rewritten too
  EXPECT_EQ(call(1), "9C 9E 88 8A 40 40 62");
  EXPECT_TRUE(table.is_free(3));
}

TEST_F(LinkLines, RefusedAndIgnoredLinesStoreNothing) {
  links("NODE 1");
  const std::string before = bytes_at(0, kBlockSize);

  links("NODE");       // no route
  links("NODE VIA ");  // a via word only
  links("  ");
  EXPECT_EQ(console.text(), "");

  // A line missing its route or its station is passed over silently, but a route that is neither a
  // digit nor a known station is reported. The line numbers 5 to 7 count the links calls of this
  // test.
  links("NODE X");
  links("NEW X");
  links("NEW UNKNOWN");
  EXPECT_EQ(console.text(),
            "Zeile 5 falsch: LINKS NODE X\n"
            "Zeile 6 falsch: LINKS NEW X\n"
            "Zeile 7 falsch: LINKS NEW UNKNOWN\n");
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
}

// A new station routed through itself is refused and takes no entry. Once NODE sits at entry 1,
// the same line is stored as 0x81, a route to its own entry.
TEST_F(LinkLines, StationRoutedThroughItself) {
  links("NODE NODE");
  EXPECT_EQ(console.text(), "Zeile 1 falsch: LINKS NODE NODE\n");
  EXPECT_TRUE(table.is_free(0));

  links("A1 1");
  links("NODE 2");
  links("NODE NODE");
  EXPECT_EQ(table.route(1), 0x81);
}

// The table holds eight entries: a ninth new station is dropped without a report, while a known
// station still updates.
TEST_F(LinkLines, NinthStationIsIgnored) {
  for (char c = '1'; c <= '8'; ++c) links(std::string("ST") + c + " 1");
  const std::string before = bytes_at(0, kBlockSize);
  links("ST9 1");
  EXPECT_EQ(bytes_at(0, kBlockSize), before);
  EXPECT_EQ(console.text(), "");
  links("ST4 9");  // a known station still updates
  EXPECT_EQ(table.route(3), 9);
}

// -15 keeps 0x7E after the mask, and HIGH-Z's 0xB4 loses bit 7, giving 0x34.
TEST_F(LinkLines, LinkCallLosesEndMarkAndBitSeven) {
  links("NODE-15 1");
  links("HIGH-Z 2");
  EXPECT_EQ(call(0), "9C 9E 88 8A 40 40 7E");
  EXPECT_EQ(call(1), "90 92 8E 90 40 40 34");  // 'Z' << 1 = 0xB4, bit 7 cleared
}

}  // namespace
}  // namespace zenk
