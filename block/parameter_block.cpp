#include "block/parameter_block.h"

#include <algorithm>
#include <cstring>

namespace zenk {

BlockView own_block() {
  static std::array<std::uint8_t, kBlockSize> storage{};
  return BlockView(storage);
}

namespace {

struct WordDefault {
  std::size_t offset;
  std::uint16_t value;
};

constexpr std::array<std::size_t, 8> kSwitchesOn{off::GERMAN,   off::REMOTE, off::MHEADER,
                                                 off::INSMODE,  off::SYSLOG, off::MOUSE,
                                                 off::FULLSTAT, off::BLINK};

constexpr std::array<std::size_t, 4> kEndMarks{off::MYCALL + 6, off::CONNECT + 6, off::CNOT + 6,
                                               off::MCALLS + 6};

constexpr std::array<WordDefault, 26> kWordDefaults{{
    {off::TPORTS, 7},    {off::BUFFER, 50},  {off::MBUFFER, 20},   {off::RBUFFER, 10},
    {off::TBUFFER, 5},   {off::NBUFFER, 10}, {off::RS232, 1},      {off::SCCBASE, 0},
    {off::SCCINT, 7},    {off::PACLEN, 256}, {off::TINFO, 2},      {off::IPOLL, 60},
    {off::DAMA, 12},     {off::RETRY, 12},   {off::FRACK, 30},     {off::RESPTIME, 2},
    {off::LINKTIME, 30}, {off::TQUIT, 30},   {off::DISCTIME, 360}, {off::MAXTXD, 30},
    {off::SAVEPORTS, 2}, {off::VLINES, 25},  {off::VCOLUMNS, 80},  {off::D1LINES, 6},
    {off::D2LINES, 18},  {off::WWRAP, 80},
}};

}  // namespace

void fill_defaults(BlockView block) {
  std::fill(block.bytes().begin(), block.bytes().end(), std::uint8_t{0});

  std::memcpy(block.data() + off::RCMD, " *", 3);

  for (std::size_t offset : kSwitchesOn) block.set_byte(offset, 1);
  block.set_byte(off::CMDPROMPT, 0);

  for (std::size_t offset : kEndMarks) block.set_byte(offset, 0x01);

  for (std::size_t p = 0; p < kPortCount; ++p) {
    block.set_port_word(off::TXDELAY, p, 18);
    block.set_port_word(off::TAIL, p, 2);
    block.set_port_word(off::DWAIT, p, 5);
    block.set_port_word(off::HBAUD, p, 1200);
    block.set_port_word(off::TCHAN, p, static_cast<std::uint16_t>(p));
    block.set_port_word(off::MAXFRAME, p, 4);
    block.set_port_word(off::XMITOK, p, 1);
  }
  block.set_port_word(off::XMITOK, 3, 7);

  for (const WordDefault& d : kWordDefaults) block.set_word(d.offset, d.value);

  block.set_dword(off::MONITOR, 0x0000FFFF);
  block.set_word(off::SIGNATURE, kSignature);

  for (std::size_t i = 0; i < default_attributes.size(); ++i) {
    block.set_word(off::ATTRIBUTES + 2 * i, static_cast<std::uint16_t>(default_attributes[i] << 8));
  }

  block.set_byte(off::STANDARD_TEXTS, '\r');
}

}  // namespace zenk
