#include "hardware/scc_probe.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "block/keyword_table.h"
#include "compiler/console_voice.h"

namespace zenk {

namespace {

using platform::PortIo;

enum class ProbeError { None, OddCount, NotFound, NotBy8, NotBy32, WrongCard };

constexpr std::uint16_t kUserCardType = 4;
constexpr std::uint16_t kUserFirstPort = 4;  // control ports base+4 to base+7
constexpr unsigned kUserMostChannels = 4;
constexpr std::uint16_t kDigipeaterCardType = 16;
constexpr std::uint16_t kDigipeaterFirstPort = 16;  // control ports base+16 to base+27
constexpr unsigned kDigipeaterMostChannels = 12;
constexpr unsigned kLatchOffsets = 8;

constexpr std::uint8_t kSelectRegister13 = 13;
constexpr std::uint8_t kPatternA = 0xAA;
constexpr std::uint8_t kPatternB = 0x55;

constexpr std::uint16_t kCom1Base = 0x3F8;
constexpr std::uint16_t kCom1Interrupt = 4;

std::uint16_t port_at(std::uint16_t base, unsigned offset) {
  return static_cast<std::uint16_t>(base + offset);
}

// Writes first to port p and second to the three ports above it, then
// tells whether p gives first back.
bool holds_pattern(PortIo& ports, std::uint16_t p, std::uint8_t first, std::uint8_t second) {
  ports.out(p, first);
  for (unsigned k = 1; k <= 3; ++k) ports.out(port_at(p, k), second);
  return ports.in(p) == first;
}

// A latch or a memory cell keeps what was written, whichever the pattern;
// an SCC port does not. All eight offsets are tested, also after a hit.
bool latch_answers(PortIo& ports, std::uint16_t base) {
  bool found = false;
  for (unsigned i = 0; i < kLatchOffsets; ++i) {
    std::uint16_t p = port_at(base, i);
    if (!holds_pattern(ports, p, kPatternA, kPatternB)) continue;
    if (holds_pattern(ports, p, kPatternB, kPatternA)) found = true;
  }
  return found;
}

// Writes value into register 13 of the channel at control port c and reads
// the register back.
bool keeps_in_register13(PortIo& ports, std::uint16_t c, std::uint8_t value) {
  ports.out(c, kSelectRegister13);
  ports.out(c, value);
  ports.out(c, kSelectRegister13);
  return ports.in(c) == value;
}

bool keeps_both_patterns(PortIo& ports, std::uint16_t c) {
  return keeps_in_register13(ports, c, kPatternA) && keeps_in_register13(ports, c, kPatternB);
}

unsigned count_user_channels(PortIo& ports, std::uint16_t base) {
  unsigned count = 0;
  for (; count < kUserMostChannels; ++count) {
    std::uint16_t c = port_at(base, kUserFirstPort + count);
    ports.in(c);  // resets the register pointer
    if (!keeps_both_patterns(ports, c)) break;
  }
  return count;
}

// Resets every register pointer and leaves 0 in every register 13.
void clear_digipeater_channels(PortIo& ports, std::uint16_t base) {
  for (unsigned k = 0; k < kDigipeaterMostChannels; ++k) {
    std::uint16_t c = port_at(base, kDigipeaterFirstPort + k);
    ports.in(c);
    ports.out(c, kSelectRegister13);
    ports.out(c, 0);
  }
}

unsigned count_digipeater_channels(PortIo& ports, std::uint16_t base) {
  unsigned count = 0;
  for (; count < kDigipeaterMostChannels; ++count) {
    std::uint16_t c = port_at(base, kDigipeaterFirstPort + count);
    ports.out(c, kSelectRegister13);
    if (ports.in(c) != 0) break;
    if (!keeps_both_patterns(ports, c)) break;
  }
  return count;
}

bool is_odd(unsigned count) { return (count & 1) != 0; }

// The tests of a base address that is a multiple of 8: the latch test, the
// user card, then the digipeater card. Fills the block's count and card type.
ProbeError probe_cards(BlockView block, platform::Console& console, PortIo& ports,
                       std::uint16_t base) {
  if (latch_answers(ports, base)) return ProbeError::WrongCard;

  unsigned channels = count_user_channels(ports, base);
  block.set_word(off::SCCPORTS, static_cast<std::uint16_t>(channels));
  if (is_odd(channels)) return ProbeError::OddCount;
  if (channels != 0) {
    console.print(
        "User-SCC-Karte mit %d Kan\x84"
        "len bei $%04X gefunden.\r",
        static_cast<int>(channels), base);
    block.set_word(off::SCC_CARD_TYPE, kUserCardType);
    return ProbeError::None;
  }

  ProbeError error = (base & 31) != 0 ? ProbeError::NotBy32 : ProbeError::None;
  clear_digipeater_channels(ports, base);
  channels = count_digipeater_channels(ports, base);
  block.set_word(off::SCCPORTS, static_cast<std::uint16_t>(channels));
  if (channels == 0) return ProbeError::NotFound;
  if (is_odd(channels)) return ProbeError::OddCount;
  console.print(
      "Digipeater-SCC-Karte mit %d Kan\x84"
      "len bei $%04X gefunden.\r",
      static_cast<int>(channels), base);
  block.set_word(off::SCC_CARD_TYPE, kDigipeaterCardType);
  return error;
}

// An I/O address as the console prints it: "$030C".
std::string address_text(std::uint16_t base) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(base));
  return text;
}

// The finding each probe error is.
FindingKind kind_of(ProbeError error) {
  switch (error) {
    case ProbeError::OddCount: return FindingKind::SccOddChannels;
    case ProbeError::NotFound: return FindingKind::SccCardNotFound;
    case ProbeError::NotBy8: return FindingKind::SccAddressNotBy8;
    case ProbeError::NotBy32: return FindingKind::SccAddressNotBy32;
    default: return FindingKind::SccWrongCard;
  }
}

void report_probe_error(BlockView block, FindingSink& sink, ProbeError error, std::uint16_t base,
                        unsigned channels) {
  if (error == ProbeError::None) return;
  block.set_word(off::SCCPORTS, 0);
  Finding finding(kind_of(error));
  finding.type = kw::SCCBASE;
  finding.args.set(Arg::Address, address_text(base));
  if (error == ProbeError::OddCount) finding.args.set(Arg::Count, std::int64_t{channels});
  sink.report(std::move(finding));
}

// The terminal needs one interface at least: without an SCC channel and a
// serial port, COM1 is switched on. The BEL sounds once per probe: the
// console voice leaves it out after a probe error's line.
void fall_back_to_com1(BlockView block, FindingSink& sink) {
  if (block.word(off::SCCPORTS) != 0 || block.word(off::RS232) != 0) return;
  block.set_word(off::RS232, 1);
  block.set_word(off::COMBASE, kCom1Base);
  block.set_word(off::COMINT, kCom1Interrupt);
  Finding finding(FindingKind::NoInterface);
  finding.type = kw::RS232;
  sink.report(std::move(finding));
}

}  // namespace

void probe_scc_card(BlockView block, platform::Console& console, platform::PortIo& ports,
                    FindingSink& sink) {
  std::uint16_t base = block.word(off::SCCBASE);
  block.set_word(off::SCCPORTS, 0);
  ProbeError error = ProbeError::None;
  if (base != 0) {
    if ((base & 7) != 0) {
      error = ProbeError::NotBy8;
    } else {
      if (!ports.reachable()) {
        console.say(
            "Hinweis: Die I/O-Ports sind hier nicht erreichbar, "
            "die SCC-Karte kann nicht gepr\x81"
            "ft werden.\n");
      }
      error = probe_cards(block, console, ports, base);
    }
    report_probe_error(block, sink, error, base, block.word(off::SCCPORTS));
  }
  fall_back_to_com1(block, sink);
}

void probe_scc_card(BlockView block, platform::Console& console, platform::PortIo& ports) {
  ConsoleVoice voice(console, block);
  probe_scc_card(block, console, ports, voice);
}

}  // namespace zenk
