/*
 * Runs probe_scc_card against simulated buses and records every port access as a text line, so a
 * test can check the exact order of reads and writes as well as the console text, SCCPORTS and
 * SCC_CARD_TYPE. Probe owns the block, the bus and the recorder. Trace builds the expected
 * accesses with helpers that repeat the steps of holds_pattern and keeps_in_register13. The
 * expected texts show that a finding's line starts with a BEL, and that the COM1 warning sounds
 * none of its own when a probe error came first.
 */
#include "hardware/scc_probe.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/port_trace.h"
#include "platform/simulated_ports.h"
#include "platform/string_console.h"

namespace zenk {
namespace {

using platform::trace_line;

// These are the lines that ConsoleVoice prints for findings. kCom1Warning has no BEL of its own,
// so each test adds one only where no probe error's line already rang.
const std::string kNotFound = "\aSCC-Init: SCC-Karte nicht gefunden, SCC-Kanaele auf 0 gesetzt!\n";
const std::string kOddCount =
    "\aSCC-Init: Ungerade Anzahl von SCC-Kan\x84"
    "len. Bitte Karte \x81"
    "berpr\x81"
    "fen!\n";
const std::string kCom1Warning = "Warnung:  Keine Schnittstelle definiert, COM1 aktiviert!\n";

// A block after the serial-port rules, a simulated bus built from a device
// list, and a record of every access the probe makes.
struct Probe {
  // The raw bytes are kept next to their view, so a test can compare the whole block before and
  // after a run.
  std::array<std::uint8_t, kBlockSize> bytes{};
  BlockView block{bytes};
  platform::StringConsole console;
  std::unique_ptr<platform::PortIo> bus;
  // ports holds a reference to *bus and is declared after it; members are destroyed in reverse
  // order, so the recorder goes before the bus it reads.
  std::unique_ptr<platform::RecordingPorts> ports;

  explicit Probe(std::uint16_t base, const std::string& devices = "") {
    fill_defaults(block);
    block.set_word(off::SCCBASE, base);
    // These are the COM1 pair the serial-port rules leave. A test that wants the COM1 fallback
    // clears RS232, COMBASE and COMINT itself.
    block.set_word(off::COMBASE, 0x3F8);
    block.set_word(off::COMINT, 4);
    std::string error;
    // An empty device list gives a bus with no devices, where every read in the traces below gives
    // 0xFF.
    bus = platform::parse_simulated_bus(devices, error);
    EXPECT_TRUE(bus) << error;
    ports = std::make_unique<platform::RecordingPorts>(*bus);
  }
  // This constructor takes a ready bus, such as a FloatingBus, and leaves COMBASE and COMINT as
  // fill_defaults set them.
  Probe(std::uint16_t base, std::unique_ptr<platform::PortIo> other) {
    fill_defaults(block);
    block.set_word(off::SCCBASE, base);
    bus = std::move(other);
    ports = std::make_unique<platform::RecordingPorts>(*bus);
  }

  // This uses the overload without a sink, so findings reach the console text through
  // ConsoleVoice.
  void run() { probe_scc_card(block, console, *ports); }
  std::uint16_t channels() const { return block.word(off::SCCPORTS); }
  std::uint16_t card_type() const { return block.word(off::SCC_CARD_TYPE); }
  const std::string& text() const { return console.text(); }
  const std::vector<std::string>& trace() const { return ports->lines(); }

  // Every port touched lies in base .. base+27.
  bool stays_on_card() const {
    // base+27 is the last digipeater control port (first port 16 plus 11). The latch test and the
    // user card stay below it.
    std::uint16_t base = block.word(off::SCCBASE);
    for (std::uint16_t p : ports->ports()) {
      if (p < base || p > base + 27) return false;
    }
    return true;
  }
};

// The expected accesses, built step by step.
struct Trace {
  std::vector<std::string> lines;
  void out(unsigned port, unsigned value) {
    lines.push_back(
        trace_line(true, static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value)));
  }
  void in(unsigned port, unsigned value) {
    lines.push_back(
        trace_line(false, static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value)));
  }
  // This repeats holds_pattern: one write to p, then three writes to the ports above it, then the
  // read of p.
  void pattern(unsigned p, unsigned first, unsigned second, unsigned read) {
    out(p, first);
    out(p + 1, second);
    out(p + 2, second);
    out(p + 3, second);
    in(p, read);
  }
  // The latch test on a bus where nothing at base .. base+7 holds 0xAA.
  void latch_test_without_hit(unsigned base, unsigned read = 0xFF) {
    for (unsigned i = 0; i < 8; ++i) pattern(base + i, 0xAA, 0x55, read);
  }
  // This repeats keeps_in_register13: select, write, select again, read.
  void register13(unsigned c, unsigned value, unsigned read) {
    out(c, 13);
    out(c, value);
    out(c, 13);
    in(c, read);
  }
};

TEST(SccProbe, NoBaseTouchesNoPort) {
  Probe with_serial(0);
  // With SCCBASE 0 the probe only zeroes SCCPORTS. The card type of 16 survives, as the byte
  // comparison below shows.
  with_serial.block.set_word(off::SCCPORTS, 4);  // as the INI gave it
  with_serial.block.set_word(off::SCC_CARD_TYPE, 16);
  std::array<std::uint8_t, kBlockSize> before = with_serial.bytes;
  with_serial.run();
  EXPECT_EQ(with_serial.text(), "");
  EXPECT_TRUE(with_serial.trace().empty());
  BlockView(before).set_word(off::SCCPORTS, 0);
  EXPECT_EQ(with_serial.bytes, before);  // only SCCPORTS changed

  // With every serial word cleared and SCCPORTS zeroed, fall_back_to_com1 fires. No probe error
  // line came first, so the warning gets its own BEL.
  Probe no_interface(0);
  no_interface.block.set_word(off::RS232, 0);
  no_interface.block.set_word(off::COMBASE, 0);
  no_interface.block.set_word(off::COMINT, 0);
  no_interface.run();
  EXPECT_EQ(no_interface.text(), "\a" + kCom1Warning);
  EXPECT_TRUE(no_interface.trace().empty());
  EXPECT_EQ(no_interface.block.word(off::RS232), 1);
  EXPECT_EQ(no_interface.block.word(off::COMBASE), 0x3F8);
  EXPECT_EQ(no_interface.block.word(off::COMINT), 4);
}

TEST(SccProbe, BaseNotAMultipleOf8TouchesNoPort) {
  // Each base has nonzero low three bits (0x30C & 7 = 4, 1023 is 0x3FF), so NotBy8 is returned
  // before any access, although a latch and a card sit at 0x300.
  for (std::uint16_t base : {0x30C, 0x301, 0x304, 0x3FF, 1023}) {
    Probe p(base, "latch@0x300;user@0x300/2");
    p.run();
    char expected[80];
    std::snprintf(expected, sizeof expected,
                  "\aSCC-Init: Adresse $%04X nicht durch 8 teilbar, bitte korrigieren!\n", base);
    EXPECT_EQ(p.text(), expected);
    EXPECT_TRUE(p.trace().empty()) << base;
    EXPECT_EQ(p.channels(), 0);
  }
  Probe p(0x30C);
  p.run();
  EXPECT_EQ(p.text(), "\aSCC-Init: Adresse $030C nicht durch 8 teilbar, bitte korrigieren!\n");
}

TEST(SccProbe, NoCardRunsTheWholeSequence) {
  Probe p(0x300);
  // The INI value 6 is overwritten with 0 before the probe, and report_probe_error zeroes it
  // again.
  p.block.set_word(off::SCCPORTS, 6);
  p.run();
  EXPECT_EQ(p.text(), kNotFound);
  EXPECT_EQ(p.channels(), 0);
  EXPECT_EQ(p.card_type(), 0);

  Trace t;
  t.latch_test_without_hit(0x300);
  // The user count stops at its first channel: 0xFF is not 0xAA, and the && skips the 0x55 write.
  t.in(0x304, 0xFF);
  t.register13(0x304, 0xAA, 0xFF);
  // 0x310 to 0x31B are base+16 to base+27, the twelve digipeater control ports, each reset and
  // left with 0 in register 13.
  for (unsigned c = 0x310; c <= 0x31B; ++c) {
    t.in(c, 0xFF);
    t.out(c, 13);
    t.out(c, 0);
  }
  // Counting stops at once, because register 13 reads 0xFF instead of the 0 just written.
  t.out(0x310, 13);
  t.in(0x310, 0xFF);
  EXPECT_EQ(p.trace(), t.lines);
}

TEST(SccProbe, UserCardWithTwoChannels) {
  Probe p(0x300, "user@0x300/2");
  p.run();
  EXPECT_EQ(p.text(),
            "User-SCC-Karte mit 2 Kan\x84"
            "len bei $0300 gefunden.\r");
  EXPECT_EQ(p.channels(), 2);
  EXPECT_EQ(p.card_type(), 4);

  // Control ports answer the latch test with their status byte.
  Trace t;
  for (unsigned i = 0; i < 8; ++i) {
    bool control = i == 4 || i == 5;
    // A status byte of 0x44 is not 0xAA, so the first pattern already fails and no latch is found.
    t.pattern(0x300 + i, 0xAA, 0x55, control ? 0x44 : 0xFF);
  }
  for (unsigned c : {0x304, 0x305}) {
    t.in(c, 0x44);
    t.register13(c, 0xAA, 0xAA);
    t.register13(c, 0x55, 0x55);
  }
  // The third channel loses 0xAA, so the count is 2. That is even and nonzero, so the digipeater
  // branch never runs.
  t.in(0x306, 0xFF);
  t.register13(0x306, 0xAA, 0xFF);
  EXPECT_EQ(p.trace(), t.lines);  // no digipeater port is touched
}

TEST(SccProbe, UserCardWithFourChannels) {
  // 0x3F0 & 31 = 16, but only the digipeater branch checks for a multiple of 32. Four channels
  // reach the user limit, so no failing read ends the loop.
  Probe p(0x3F0, "user@0x3F0/4");
  p.run();
  EXPECT_EQ(p.text(),
            "User-SCC-Karte mit 4 Kan\x84"
            "len bei $03F0 gefunden.\r");
  EXPECT_EQ(p.channels(), 4);
  EXPECT_EQ(p.card_type(), 4);
  EXPECT_TRUE(p.stays_on_card());
}

TEST(SccProbe, OddChannelCounts) {
  for (const char* devices : {"user@0x300/3", "user@0x300/1", "digi@0x300/3", "digi@0x300/11"}) {
    Probe p(0x300, devices);
    // A preset that the run must leave alone, because a probe error returns before SCC_CARD_TYPE
    // is written.
    p.block.set_word(off::SCC_CARD_TYPE, 0x1234);
    p.run();
    EXPECT_EQ(p.text(), kOddCount) << devices;
    EXPECT_EQ(p.channels(), 0);
    EXPECT_EQ(p.card_type(), 0x1234);  // not touched on an error
    EXPECT_TRUE(p.stays_on_card());
  }
}

TEST(SccProbe, LatchAtEachOffsetIsAWrongCard) {
  for (unsigned i = 0; i < 8; ++i) {
    // std::to_string gives a decimal address, "latch@768" for i = 0.
    Probe p(0x300, "latch@" + std::to_string(0x300 + i));
    p.run();
    // The message names the base, $0300, not the offset where the latch answered.
    EXPECT_EQ(p.text(), "\aSCC-Init: Falsche Karte meldet sich an Adresse $0300\n") << i;
    EXPECT_EQ(p.channels(), 0);

    // The eight tests run to the end, then nothing else.
    Trace t;
    for (unsigned k = 0; k < 8; ++k) {
      unsigned port = 0x300 + k;
      if (k == i) {
        // Only the latch passes both tests, once with 0xAA and once with 0x55, as written.
        t.pattern(port, 0xAA, 0x55, 0xAA);
        t.pattern(port, 0x55, 0xAA, 0x55);
      } else {
        // The other offsets read as an empty slot.
        t.pattern(port, 0xAA, 0x55, 0xFF);
      }
    }
    EXPECT_EQ(p.trace(), t.lines) << i;
  }
}

TEST(SccProbe, PortReadingOnePatternOnlyIsNoLatch) {
  // A port fixed at 0xAA passes the first pattern but reads 0xAA where 0x55 is expected, so it is
  // no latch and the user card is still found.
  Probe p(0x300, "fixed@0x302=0xAA;user@0x300/2");
  p.run();
  EXPECT_EQ(p.text(),
            "User-SCC-Karte mit 2 Kan\x84"
            "len bei $0300 gefunden.\r");
  EXPECT_EQ(p.channels(), 2);
}

TEST(SccProbe, DigipeaterCardWithFourChannels) {
  Probe p(0x300, "digi@0x300/4");
  p.run();
  EXPECT_EQ(p.text(),
            "Digipeater-SCC-Karte mit 4 Kan\x84"
            "len bei $0300 gefunden.\r");
  EXPECT_EQ(p.channels(), 4);
  EXPECT_EQ(p.card_type(), 16);

  Trace t;
  t.latch_test_without_hit(0x300);
  // 0x304 is base+4, a user control port only, so the user test fails there before the digipeater
  // ports are touched.
  t.in(0x304, 0xFF);
  t.register13(0x304, 0xAA, 0xFF);
  for (unsigned c = 0x310; c <= 0x31B; ++c) {
    // The four present channels answer the reset read with status 0x44, and empty slots answer
    // with 0xFF.
    t.in(c, c < 0x314 ? 0x44 : 0xFF);
    t.out(c, 13);
    t.out(c, 0);
  }
  for (unsigned c = 0x310; c < 0x314; ++c) {
    t.out(c, 13);
    // Register 13 must read back the 0 written during clearing before the two patterns are tried.
    t.in(c, 0);
    t.register13(c, 0xAA, 0xAA);
    t.register13(c, 0x55, 0x55);
  }
  // The fifth port reads 0xFF after the select, so the count stops at 4.
  t.out(0x314, 13);
  t.in(0x314, 0xFF);
  EXPECT_EQ(p.trace(), t.lines);
}

TEST(SccProbe, DigipeaterCardWithTwelveChannels) {
  // 0x3E0 & 31 = 0, and twelve is the digipeater limit, so the loop ends there. The top port is
  // 0x3E0 + 27 = 0x3FB.
  Probe p(0x3E0, "digi@0x3E0/12");
  p.run();
  EXPECT_EQ(p.text(),
            "Digipeater-SCC-Karte mit 12 Kan\x84"
            "len bei $03E0 gefunden.\r");
  EXPECT_EQ(p.channels(), 12);
  EXPECT_TRUE(p.stays_on_card());
}

TEST(SccProbe, DigipeaterCardOffA32Boundary) {
  Probe p(0x310, "digi@0x310/4");
  p.run();
  EXPECT_EQ(p.text(),
            "Digipeater-SCC-Karte mit 4 Kan\x84"
            "len bei $0310 gefunden.\r"
            "\aSCC-Init: Adresse $0310 nicht durch 32 teilbar, bitte korrigieren!\n");
  // 0x310 & 31 = 16, so NotBy32 is reported after the found line. That zeroes SCCPORTS but keeps
  // the card type 16 already written.
  EXPECT_EQ(p.channels(), 0);
  EXPECT_EQ(p.card_type(), 16);

  // Without channels, or with an odd count, the count decides the message.
  Probe none(0x308);
  // 0x308 & 31 = 8, yet a count of 0 returns NotFound and an odd count returns OddCount, each
  // before the pending NotBy32.
  none.run();
  EXPECT_EQ(none.text(), kNotFound);
  Probe odd(0x308, "digi@0x308/3");
  odd.run();
  EXPECT_EQ(odd.text(), kOddCount);
}

TEST(SccProbe, StuckPortAtTheFirstDigipeaterChannel) {
  // The fixed port reads 0x44 after the select, not 0, so the digipeater count stops at 0. The
  // trace shows "0D", the select of register 13.
  Probe p(0x300, "fixed@0x310=0x44;digi@0x300/4");
  p.run();
  EXPECT_EQ(p.text(), kNotFound);
  EXPECT_EQ(p.channels(), 0);
  ASSERT_GE(p.trace().size(), 2u);
  std::vector<std::string> tail(p.trace().end() - 2, p.trace().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"OUT 0310 0D", "IN 0310 44"}));
}

TEST(SccProbe, FoundCountReplacesTheIniValue) {
  Probe p(0x300, "user@0x300/2");
  p.block.set_word(off::SCCPORTS, 4);
  p.run();
  EXPECT_EQ(p.channels(), 2);
}

TEST(SccProbe, Com1FallbackSoundsOneBell) {
  Probe failed(0x300);
  failed.block.set_word(off::RS232, 0);
  failed.block.set_word(off::COMBASE, 0);
  failed.block.set_word(off::COMINT, 0);
  failed.run();
  // The NotFound line rings the only BEL, and the warning follows without one.
  EXPECT_EQ(failed.text(), kNotFound + kCom1Warning);
  EXPECT_EQ(failed.block.word(off::RS232), 1);
  EXPECT_EQ(failed.block.word(off::COMBASE), 0x3F8);
  EXPECT_EQ(failed.block.word(off::COMINT), 4);

  Probe bad_base(0x30C);
  // COMBASE and COMINT keep the constructor's values. The fallback looks only at SCCPORTS and
  // RS232.
  bad_base.block.set_word(off::RS232, 0);
  bad_base.run();
  EXPECT_EQ(bad_base.text(),
            "\aSCC-Init: Adresse $030C nicht durch 8 teilbar, bitte korrigieren!\n" + kCom1Warning);

  Probe found(0x300, "user@0x300/2");
  found.block.set_word(off::RS232, 0);
  found.block.set_word(off::COMBASE, 0);
  found.block.set_word(off::COMINT, 0);
  found.run();
  EXPECT_EQ(found.text(),
            "User-SCC-Karte mit 2 Kan\x84"
            "len bei $0300 gefunden.\r");
  // Two channels were found, so the fallback leaves the cleared serial words alone.
  EXPECT_EQ(found.block.word(off::RS232), 0);
  EXPECT_EQ(found.block.word(off::COMBASE), 0);
}

TEST(SccProbe, UnreachablePortsExplainTheMissingCard) {
  // The bus is not reachable, so the note is printed and the probe still runs. It finds nothing
  // and ends with NotFound.
  Probe p(0x300, std::make_unique<platform::FloatingBus>(false));
  p.run();
  EXPECT_EQ(p.text(),
            "Hinweis: Die I/O-Ports sind hier nicht erreichbar, die SCC-Karte kann nicht "
            "gepr\x81"
            "ft werden.\n" +
                kNotFound);

  // No word when the probe touches no port.
  for (std::uint16_t base : {0, 0x30C}) {
    Probe quiet(base, std::make_unique<platform::FloatingBus>(false));
    quiet.run();
    EXPECT_EQ(quiet.text().find("Hinweis"), std::string::npos) << base;
  }
}

}  // namespace
}  // namespace zenk
