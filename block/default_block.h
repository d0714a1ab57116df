#pragma once
// The block as every compile starts it: every default value, built at
// compile time, so that the defaults of each field can be read without a
// block at hand.

#include <array>
#include <cstddef>
#include <cstdint>

#include "block/parameter_block.h"

namespace zenk {

namespace defaults {

struct WordDefault {
  std::size_t offset;
  std::uint16_t value;
};

inline constexpr std::array<std::size_t, 8> kSwitchesOn{off::GERMAN,   off::REMOTE, off::MHEADER,
                                                        off::INSMODE,  off::SYSLOG, off::MOUSE,
                                                        off::FULLSTAT, off::BLINK};

// The SSID byte of record 0 of these lists carries the end mark: each list
// starts as one empty record.
inline constexpr std::array<std::size_t, 4> kEndMarks{
    off::MYCALL + kSsidByte, off::CONNECT + kSsidByte, off::CNOT + kSsidByte,
    off::MCALLS + kSsidByte};

inline constexpr std::array<WordDefault, 26> kWordDefaults{{
    {off::TPORTS, 7},    {off::BUFFER, 50},  {off::MBUFFER, 20},   {off::RBUFFER, 10},
    {off::TBUFFER, 5},   {off::NBUFFER, 10}, {off::RS232, 1},      {off::SCCBASE, 0},
    {off::SCCINT, 7},    {off::PACLEN, 256}, {off::TINFO, 2},      {off::IPOLL, 60},
    {off::DAMA, 12},     {off::RETRY, 12},   {off::FRACK, 30},     {off::RESPTIME, 2},
    {off::LINKTIME, 30}, {off::TQUIT, 30},   {off::DISCTIME, 360}, {off::MAXTXD, 30},
    {off::SAVEPORTS, 2}, {off::VLINES, 25},  {off::VCOLUMNS, 80},  {off::D1LINES, 6},
    {off::D2LINES, 18},  {off::WWRAP, 80},
}};

// Per-port arrays that hold the same value on every port.
inline constexpr std::array<WordDefault, 6> kPortDefaults{{
    {off::TXDELAY, 18},
    {off::TAIL, 2},
    {off::DWAIT, 5},
    {off::HBAUD, 1200},
    {off::MAXFRAME, 4},
    {off::XMITOK, 1},
}};
inline constexpr std::size_t kXmitokPort3 = 7;  // the one port whose XMITOK differs

using Image = std::array<std::uint8_t, kBlockSize>;

constexpr void put_word(Image& image, std::size_t offset, std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr Image make_image() {
  Image image{};
  image[off::RCMD] = ' ';
  image[off::RCMD + 1] = '*';
  for (std::size_t offset : kSwitchesOn) image[offset] = 1;
  for (std::size_t offset : kEndMarks) image[offset] = kEndMark;
  for (const WordDefault& d : kPortDefaults) {
    for (std::size_t p = 0; p < kPortCount; ++p) put_word(image, d.offset + 2 * p, d.value);
  }
  for (std::size_t p = 0; p < kPortCount; ++p) {
    put_word(image, off::TCHAN + 2 * p, static_cast<std::uint16_t>(p));  // channel p on port p
  }
  put_word(image, off::XMITOK + 2 * 3, kXmitokPort3);
  for (const WordDefault& d : kWordDefaults) put_word(image, d.offset, d.value);
  put_word(image, off::MONITOR, 0xFFFF);  // ports 0 to 15
  put_word(image, off::SIGNATURE, kSignature);
  for (std::size_t i = 0; i < default_attributes.size(); ++i) {
    image[off::ATTRIBUTES + 2 * i + 1] = default_attributes[i];  // the high byte of the word
  }
  image[off::STANDARD_TEXTS] = '\r';  // an empty store: its CR, then its NUL
  return image;
}

}  // namespace defaults

// Every byte of a fresh block.
inline constexpr defaults::Image kDefaultBlock = defaults::make_image();

constexpr std::uint8_t default_byte(std::size_t offset) { return kDefaultBlock[offset]; }
constexpr std::uint16_t default_word(std::size_t offset) {
  return static_cast<std::uint16_t>(kDefaultBlock[offset] | (kDefaultBlock[offset + 1] << 8));
}

}  // namespace zenk
