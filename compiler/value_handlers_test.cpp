// Number, per-port, switch, character, colour and port-mask lines, each
// compiled against a block with its defaults.

#include <gtest/gtest.h>

#include "compiler/compile_test_fixture.h"

namespace zenk {
namespace {

using testing::byte_at;
using testing::dword_at;
using testing::word_at;
using ValueTest = testing::LineCaseTest;

// PACLEN accepts 1 to 256: 0 is too low, 300 too high, 256 equals the default and so shows no
// change, a leading '+' is read, and "128abc" stops at the first letter.
TEST_F(ValueTest, NumbersKeepTheirLimits) {
  check({
      {"PACLEN 300", {}, "zu hoch"},
      {"PACLEN 0", {}, "zu niedrig"},
      {"PACLEN 1", {word_at(2603, 1)}},
      {"PACLEN 256", {}},  // the default, stored again
      {"PACLEN +200", {word_at(2603, 200)}},
      {"PACLEN 128abc", {word_at(2603, 128)}},
      {"MAXTXD 9", {}, "zu niedrig"},
      {"MAXTXD 10", {word_at(2676, 10)}},
      {"VCOLUMNS 132", {word_at(2629, 132)}},
      {"SCCINT 8", {}, "zu hoch"},
      {"COMBASE 1024", {word_at(863, 1024)}},
      {"CWID 10000", {word_at(859, 10000)}},
      {"CWID 10001", {}, "zu hoch"},
  });
}

// '$' makes the number hexadecimal, and blanks after it are skipped. "$100" is 256, the default,
// and "$101" is 257, too high. An overlong hex number saturates and is still too high; "0x10"
// reads decimal 0 and stops at the x.
TEST_F(ValueTest, HexadecimalNumbers) {
  check({
      {"PACLEN $100", {}},
      {"PACLEN $ff", {word_at(2603, 255)}},
      {"PACLEN $FF", {word_at(2603, 255)}},
      {"PACLEN $  80", {word_at(2603, 128)}},
      {"PACLEN $101", {}, "zu hoch"},
      {"SCCBASE $300", {word_at(875, 0x300)}},
      {"DISCTIME $FFFF", {word_at(2621, 0xFFFF)}},
      {"DISCTIME $10000", {}, "zu hoch"},
      {"DISCTIME $FFFFFFFFFFFFFFFFFFFFFFFF", {}, "zu hoch"},
      {"PACLEN $", {}, "falsch"},
      {"PACLEN $xy", {}, "falsch"},
      {"PACLEN 0x10", {}, "zu niedrig"},  // decimal 0, then text
  });
}

// DISCTIME takes -32768 to 65535 and stores negatives in 16 bits: -1 as 0xFFFF, -32768 as 0x8000.
// Numbers past either end are refused, never truncated, and the huge ones saturate at the scan
// limit on their side.
TEST_F(ValueTest, NumbersNeverWrapIntoAnotherValue) {
  check({
      {"DISCTIME -1", {word_at(2621, 0xFFFF)}},
      {"PACLEN -1", {}, "zu hoch"},
      {"DISCTIME 65535", {word_at(2621, 0xFFFF)}},
      {"DISCTIME 65536", {}, "zu hoch"},
      {"PACLEN 65664", {}, "zu hoch"},  // would be 128 in 16 bits
      {"DISCTIME -32768", {word_at(2621, 0x8000)}},
      {"DISCTIME -32769", {}, "zu niedrig"},
      {"DISCTIME 99999999999999999999999", {}, "zu hoch"},
      {"DISCTIME -99999999999999999999999", {}, "zu niedrig"},
      {"NPORTS 40000", {word_at(2639, 40000)}},
  });
}

// A sign must be followed directly by a digit, as scan_decimal requires, so "- 5" and a lone "-"
// are wrong like "abc".
TEST_F(ValueTest, NumberWithoutANumberIsWrong) {
  check({
      {"PACLEN", {}, "falsch"},
      {"PACLEN abc", {}, "falsch"},
      {"PACLEN - 5", {}, "falsch"},
      {"PACLEN -", {}, "falsch"},
      {"CSELECT x", {}, "falsch"},
  });
}

// Both keywords write the word at 2605 but keep their own ranges: TINFO allows 0 and 100 but not
// 200, ITIME allows 200 but not 0.
TEST_F(ValueTest, TinfoAndItimeShareOneWordWithTheirOwnLimits) {
  check({
      {"TINFO 0", {word_at(2605, 0)}},
      {"ITIME 0", {}, "zu niedrig"},
      {"ITIME 200", {word_at(2605, 200)}},
      {"TINFO 200", {}, "zu hoch"},
      {"TINFO 100", {word_at(2605, 100)}},
  });
}

// CSELECT writes no byte of the block, and a refused value keeps the earlier base of 13.
TEST_F(ValueTest, CselectSetsTheAttributeBaseOutsideTheBlock) {
  check({{"CSELECT 13", {}}, {"CSELECT 31", {}, "zu hoch"}});
  compile("CSELECT 13");
  EXPECT_EQ(state.attribute_base, 13);
  compile("CSELECT 31");
  EXPECT_EQ(state.attribute_base, 13);
}

// The first number is the port, with two bytes per port, so port 2 is 2507 + 4. A lone number is
// the value for port 0. Ports from 5 up and negative ports change nothing and print nothing. "2-7"
// stores -7 as 0xFFF9, "2 x" is value 2 for port 0, and hex is wrong here.
TEST_F(ValueTest, PerPortPairs) {
  check({
      {"TAIL 2 7", {word_at(2507 + 4, 7)}},
      {"TAIL 7", {word_at(2507, 7)}},
      {"TAIL 4 9", {word_at(2507 + 8, 9)}},
      {"TAIL 5 7", {}},
      {"TAIL 65541 7", {}},  // port 5 in 16 bits
      {"TAIL 99999999999999999999 7", {}},
      {"TAIL -1 7", {}},
      {"TAIL -32768 7", {}},
      {"TXDELAY 1,20", {word_at(2495, 1)}},
      {"HBAUD 0 50", {word_at(2543, 50)}},
      {"TAIL 2-7", {word_at(2507 + 4, 0xFFF9)}},
      {"TAIL 2 x", {word_at(2507, 2)}},
      {"TAIL 2 65535", {word_at(2507 + 4, 0xFFFF)}},
      {"TAIL 2 65536", {}, "zu hoch"},
      {"TAIL 2 -32769", {}, "zu niedrig"},
      {"TAIL 70000", {}, "zu hoch"},
      {"TAIL", {}, "falsch"},
      {"TAIL x 7", {}, "falsch"},
      {"TAIL $10", {}, "falsch"},
      {"QUARZIN 3 1", {word_at(2567 + 6, 1)}},
      {"TCHAN 1 17", {word_at(2650 + 2, 17)}},
      {"EXCLUSIV 4 1", {word_at(2662 + 8, 1)}},
  });
}

// By switch_value's rules, "23" keeps only its first digit, 2; "x" means on; "of" is off through
// its F; "an" is off through its A. KNAX is at 2490.
TEST_F(ValueTest, SwitchWords) {
  check({
      {"KNAX", {}},  // no value: unchanged
      {"KNAX 1", {byte_at(2490, 1)}},
      {"KNAX ein", {byte_at(2490, 1)}},
      {"KNAX JA", {byte_at(2490, 1)}},
      {"KNAX on", {byte_at(2490, 1)}},
      {"KNAX yes", {byte_at(2490, 1)}},
      {"KNAX x", {byte_at(2490, 1)}},
      {"KNAX 5", {byte_at(2490, 5)}},
      {"KNAX 23", {byte_at(2490, 2)}},
      {"GERMAN 0", {byte_at(2479, 0)}},
      {"GERMAN aus", {byte_at(2479, 0)}},
      {"GERMAN NEIN", {byte_at(2479, 0)}},
      {"GERMAN no", {byte_at(2479, 0)}},
      {"GERMAN OFF", {byte_at(2479, 0)}},
      {"GERMAN of", {byte_at(2479, 0)}},
      {"GERMAN an", {byte_at(2479, 0)}},
      {"LOG 1", {byte_at(2483, 1)}},
      {"EXITLOG 1", {byte_at(2484, 1)}},
      {"BLINK 0", {byte_at(847, 0)}},
      {"ROUTER 1", {byte_at(2647, 1)}},
      {"CMDPROMPT 1", {byte_at(2493, 1)}},
      {"FULLSTAT 0", {byte_at(2494, 0)}},
  });
}

// A single character is upper-cased except for byte 0x84. "Off" and "AUS" in any case store 0
// after a line that set a character. A second character, even a trailing blank, or no character at
// all is wrong.
TEST_F(ValueTest, SingleCharacters) {
  check({
      {"CTEXT x", {byte_at(2475, 'X')}},
      {"QTEXT x", {byte_at(2476, 'X')}},
      {"CTEXT \x84", {byte_at(2475, 0x84)}},
      {"CTEXT Off", {byte_at(2475, 0)}, nullptr, "CTEXT x"},
      {"QTEXT AUS", {byte_at(2476, 0)}, nullptr, "QTEXT q"},
      {"CTEXT xy", {}, "falsch"},
      {"CTEXT x ", {}, "falsch"},
      {"CTEXT offen", {}, "falsch"},
      {"CTEXT", {}, "falsch"},
  });
}

// The index plus the attribute base picks a word two bytes wide: index 2 is at 4, and with base 13
// it is at 2 × 15 = 30. "31E" splits into index 31 and colour 0xE. The colour goes in the high
// byte, and 0x123 keeps only 0x23. With base 30 the index runs from -30 to 8, and with base 0 from
// 0 to 38. A line without a colour, or without a numeric index, changes nothing.
TEST_F(ValueTest, ColoursCountFromTheAttributeBase) {
  check({
      {"SATTRIB 2 1E", {word_at(4, 0x1E00)}},
      {"SATTRIB 31E", {word_at(62, 0x0E00)}},
      {"SATTRIB 2 1e", {word_at(4, 0x1E00)}},
      {"SATTRIB 2 123", {word_at(4, 0x2300)}},
      {"SATTRIB 38 ff", {word_at(76, 0xFF00)}},
      {"SATTRIB 2 1E", {word_at(30, 0x1E00)}, nullptr, "CSELECT 13"},
      {"SATTRIB 8 1", {word_at(76, 0x0100)}, nullptr, "CSELECT 30"},
      {"SATTRIB 9 1", {}, "zu hoch", "CSELECT 30"},
      {"SATTRIB -31 1", {}, "zu niedrig", "CSELECT 30"},
      {"SATTRIB -30 1", {word_at(0, 0x0100)}, nullptr, "CSELECT 30"},
      {"SATTRIB 39 1", {}, "zu hoch"},
      {"SATTRIB 99999999999999999999 1", {}, "zu hoch"},
      {"SATTRIB -1 1", {}, "zu niedrig"},
      {"SATTRIB 2", {}, "falsch"},
      {"SATTRIB 2 x", {}, "falsch"},
      {"SATTRIB", {}},
      {"SATTRIB x 1", {}},
  });
}

// Each number sets one bit, so "0 2,3" gives 1 + 4 + 8 = 0xD, and a later line replaces the whole
// mask. Bits 0 to 31 are allowed. A bad entry keeps the bits read before it and stops there, which
// is why the 3 after the huge number is not set.
TEST_F(ValueTest, MonitorMasks) {
  check({
      {"MONITOR 0 2,3", {dword_at(2329, 0xD)}},
      {"MONITOR 4", {dword_at(2329, 0x10)}, nullptr, "MONITOR 0 2,3"},
      {"MONITOR 15", {dword_at(2329, 0x8000)}},
      {"MONITOR 16", {dword_at(2329, 0x10000)}},
      {"MONITOR 31", {dword_at(2329, 0x80000000)}},
      {"MONITOR 3,,, 4  ", {dword_at(2329, 0x18)}},
      {"MONITOR 1 x", {dword_at(2329, 0x2)}, "falsch"},
      {"MONITOR 1 -2", {dword_at(2329, 0x2)}, "falsch"},
      {"MONITOR x", {}, "falsch"},
      {"MONITOR", {}},
      {"MONITOR 32", {}, "zu hoch"},
      {"MONITOR 65537", {}, "zu hoch"},  // would be port 1 in 16 bits
      {"MONITOR 1 2 99999999999999999999 3", {dword_at(2329, 0x6)}, "zu hoch"},
  });
}

}  // namespace
}  // namespace zenk
