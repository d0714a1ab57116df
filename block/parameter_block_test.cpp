/*
 * Checks fill_defaults over a block first filled with 0xEE, so any byte it fails to write shows as
 * 0xEE rather than passing as zero. Also checks that BlockView stores words and double words
 * little-endian.
 */
#include "block/parameter_block.h"

#include <gtest/gtest.h>

#include <array>

namespace zenk {
namespace {

class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes.fill(0xEE);
    fill_defaults(block);
  }
  std::array<std::uint8_t, kBlockSize> bytes{};
  BlockView block{bytes};
};

TEST_F(DefaultsTest, WordsAndBytesHoldTheirDefaults) {
  struct Case {
    std::size_t offset;
    std::uint16_t word;
  };
  const Case words[] = {
      {off::TPORTS, 7},         {off::BUFFER, 50},    {off::MBUFFER, 20},     {off::RBUFFER, 10},
      {off::TBUFFER, 5},        {off::CWID, 0},       {off::RS232, 1},        {off::COMBASE, 0},
      {off::COMINT, 0},         {off::SCCPORTS, 0},   {off::SCCBASE, 0},      {off::SCCINT, 7},
      {off::PACLEN, 256},       {off::TINFO, 2},      {off::IPOLL, 60},       {off::RETRY, 12},
      {off::FRACK, 30},         {off::RESPTIME, 2},   {off::LINKTIME, 30},    {off::TQUIT, 30},
      {off::DAMA, 12},          {off::DISCTIME, 360}, {off::D2LINES, 18},     {off::D1LINES, 6},
      {off::VLINES, 25},        {off::VCOLUMNS, 80},  {off::SAVEPORTS, 2},    {off::WWRAP, 80},
      {off::NBUFFER, 10},       {off::MAXTXD, 30},    {off::MONITOR, 0xFFFF}, {off::MONITOR + 2, 0},
      {off::SIGNATURE, 0xAA55}, {off::INI_DATE, 0},   {off::INI_TIME, 0},
  };
  for (const Case& c : words) EXPECT_EQ(block.word(c.offset), c.word) << "offset " << c.offset;

  for (std::size_t on : {off::BLINK, off::MOUSE, off::REMOTE, off::GERMAN, off::MHEADER,
                         off::INSMODE, off::FULLSTAT, off::SYSLOG}) {
    EXPECT_EQ(block.byte(on), 1) << "offset " << on;
  }
  for (std::size_t zero : {off::CMDPROMPT, off::ENGLISH, off::LOG, off::ROUTER, off::CTEXT}) {
    EXPECT_EQ(block.byte(zero), 0) << "offset " << zero;
  }
  // The signature word 0xAA55 is stored low byte first: 0x55 at 5686, then 0xAA at 5687.
  EXPECT_EQ(bytes[5686], 0x55);
  EXPECT_EQ(bytes[5687], 0xAA);
}

TEST_F(DefaultsTest, PerPortArrays) {
  // Port 3 alone differs from the XMITOK default of 1.
  const std::uint16_t xmitok[] = {1, 1, 1, 7, 1, 1};
  for (std::size_t p = 0; p < kPortCount; ++p) {
    EXPECT_EQ(block.port_word(off::TXDELAY, p), 18);
    EXPECT_EQ(block.port_word(off::TAIL, p), 2);
    EXPECT_EQ(block.port_word(off::DWAIT, p), 5);
    EXPECT_EQ(block.port_word(off::BEACON, p), 0);
    EXPECT_EQ(block.port_word(off::HBAUD, p), 1200);
    EXPECT_EQ(block.port_word(off::MAXFRAME, p), 4);
    EXPECT_EQ(block.port_word(off::XMITOK, p), xmitok[p]);
    // TCHAN's default gives port p channel p.
    EXPECT_EQ(block.port_word(off::TCHAN, p), p);
    EXPECT_EQ(block.port_word(off::EXCLUSIV, p), 0);
  }
}

TEST_F(DefaultsTest, TextsAddressesAndAttributes) {
  // RCMD's default is a blank, then the text "*", then its NUL.
  EXPECT_EQ(bytes[2239], 0x20);
  EXPECT_EQ(bytes[2240], '*');
  EXPECT_EQ(bytes[2241], 0);
  // This is an empty store by the store layout: the leading CR, then the NUL at once at 2683, and
  // nothing but zeros behind it.
  EXPECT_EQ(bytes[2682], 0x0D);
  for (std::size_t i = 2683; i < 2682 + 3000; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Each is the SSID byte (offset + 6) of the first record of MYCALL (883), CONNECT (911), CNOT
  // (2333) and MCALLS (2403); its end mark makes that record the only one in its list.
  for (std::size_t end_mark : {889u, 917u, 2339u, 2409u}) EXPECT_EQ(bytes[end_mark], 1);
  // Each attribute word keeps its colour byte in the high byte and a zero low byte:
  // default_attributes[15] = 0xF0 gives word 15 = 0xF000.
  EXPECT_EQ(block.word(0), 0x0700);
  EXPECT_EQ(block.word(2 * 15), 0xF000);
  EXPECT_EQ(block.word(2 * 38), 0x0400);
  for (std::size_t i = 0; i < 39; ++i) EXPECT_EQ(bytes[2 * i + 1], default_attributes[i]);
}

TEST_F(DefaultsTest, ReservedRowsAreZero) {
  // Together with the 0xEE fill, this proves that fill_defaults itself zeroes every reserved row.
  for (const ReservedRow& row : kReservedRows) {
    for (std::size_t i = row.offset; i < row.offset + row.size; ++i) ASSERT_EQ(bytes[i], 0) << i;
  }
}

TEST(BlockView, WordsAreLittleEndian) {
  std::array<std::uint8_t, kBlockSize> bytes{};
  BlockView block(bytes);
  block.set_word(10, 0x1234);
  EXPECT_EQ(bytes[10], 0x34);
  EXPECT_EQ(bytes[11], 0x12);
  // A double word is two little-endian words, low word first.
  block.set_dword(off::MONITOR, 0x80010002u);
  EXPECT_EQ(block.word(off::MONITOR), 0x0002);
  EXPECT_EQ(block.word(off::MONITOR + 2), 0x8001);
  EXPECT_EQ(block.dword(off::MONITOR), 0x80010002u);
}

}  // namespace
}  // namespace zenk
