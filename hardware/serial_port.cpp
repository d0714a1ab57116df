/*
 * Settles the RS232 kind, COMBASE and COMINT on a local copy in three ordered steps: standard
 * addresses for kinds 1 and 2 without a base, a COM1 fallback with a finding when only one of base
 * and interrupt is set, then a kind taken from the base. The three words are written back together
 * at the end. The Console overload reports its finding through ConsoleVoice.
 */
#include "hardware/serial_port.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "block/keyword_table.h"
#include "compiler/console_voice.h"

namespace zenk {

namespace {

struct StandardPort {
  std::uint16_t base;
  std::uint16_t kind;
};

// The four PC serial ports and the kind each base address stands for.
constexpr std::array<StandardPort, 4> kStandardPorts{
    {{0x2E8, 4}, {0x2F8, 2}, {0x3E8, 3}, {0x3F8, 1}}};

constexpr std::uint16_t kCom1Base = 0x3F8;
constexpr std::uint16_t kCom1Interrupt = 4;
constexpr std::uint16_t kCom2Base = 0x2F8;
constexpr std::uint16_t kCom2Interrupt = 3;
constexpr std::uint16_t kOtherPortKind = 5;

struct SerialSetting {
  std::uint16_t kind;
  std::uint16_t base;
  std::uint16_t interrupt;
};

// This fills only a zero base, and it overwrites any interrupt given, so {1, 0, 5} becomes {1,
// 0x3F8, 4}.
void fill_in_standard_address(SerialSetting& s) {
  if (s.kind == 1 && s.base == 0) {
    s.base = kCom1Base;
    s.interrupt = kCom1Interrupt;
  }
  if (s.kind == 2 && s.base == 0) {
    s.base = kCom2Base;
    s.interrupt = kCom2Interrupt;
  }
}

// A base address without an interrupt line, or the reverse, falls back to
// COM1. The finding names the keyword that was given and the one missing.
void enforce_base_with_interrupt(SerialSetting& s, FindingSink& sink) {
  // It returns when both are zero or both are set, so {0, 0, 0} passes through untouched.
  if ((s.base == 0) == (s.interrupt == 0)) return;
  Finding finding(FindingKind::SerialPairMissing);
  if (s.base != 0) {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(s.base));
    finding.type = kw::COMBASE;
    finding.args.set(Arg::Written, text);
    finding.args.set(Arg::Missing, "COMINT");
  } else {
    finding.type = kw::COMINT;
    finding.args.set(Arg::Written, std::int64_t{s.interrupt});
    finding.args.set(Arg::Missing, "COMBASE");
  }
  sink.report(std::move(finding));
  s = {1, kCom1Base, kCom1Interrupt};
}

// A matching base overrides any kind, so {2, 0x3F8, 6} becomes kind 1 and keeps interrupt 6. An
// unmatched base with an interrupt gets kind 5 only when the kind was 0.
void classify_by_base(SerialSetting& s) {
  for (const StandardPort& port : kStandardPorts) {
    if (s.base == port.base) s.kind = port.kind;
  }
  if (s.kind == 0 && s.base != 0 && s.interrupt != 0) s.kind = kOtherPortKind;
}

}  // namespace

void settle_serial_port(BlockView block, FindingSink& sink) {
  SerialSetting s{block.word(off::RS232), block.word(off::COMBASE), block.word(off::COMINT)};
  // The defaults run first, so a kind 1 or 2 without a base never reaches the pair check as a
  // fault.
  fill_in_standard_address(s);
  enforce_base_with_interrupt(s, sink);
  classify_by_base(s);
  block.set_word(off::RS232, s.kind);
  block.set_word(off::COMBASE, s.base);
  block.set_word(off::COMINT, s.interrupt);
}

void settle_serial_port(BlockView block, platform::Console& console) {
  ConsoleVoice voice(console, block);
  settle_serial_port(block, voice);
}

}  // namespace zenk
