#include "hardware/serial_port.h"
#include "platform/string_console.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zenk {
namespace {

struct Triple {
  std::uint16_t kind, base, interrupt;
  bool operator==(const Triple&) const = default;
};

struct SerialCase {
  Triple before;
  Triple after;
  bool fatal;
};

const char* const kFatal =
    "\aFatal:    COMBASE und COMINT m\x81"
    "ssen gemeinsam angegeben werden!\n";

TEST(SerialPort, SettlesEveryTriple) {
  const std::vector<SerialCase> cases{
      {{1, 0, 0}, {1, 0x3F8, 4}, false},  // no serial keywords at all
      {{2, 0, 0}, {2, 0x2F8, 3}, false},
      {{1, 0, 5}, {1, 0x3F8, 4}, false},  // the default overwrites the interrupt
      {{2, 0, 7}, {2, 0x2F8, 3}, false},
      {{0, 0, 3}, {1, 0x3F8, 4}, true},      // interrupt without a base
      {{0, 0x3F8, 0}, {1, 0x3F8, 4}, true},  // base without an interrupt
      {{2, 0x300, 0}, {1, 0x3F8, 4}, true},
      {{0, 0x3E8, 5}, {3, 0x3E8, 5}, false},
      {{0, 0x2E8, 2}, {4, 0x2E8, 2}, false},
      {{0, 0x2F8, 3}, {2, 0x2F8, 3}, false},
      {{0, 1016, 4}, {1, 0x3F8, 4}, false},   // 1016 is 0x3F8
      {{0, 0x300, 5}, {5, 0x300, 5}, false},  // another port with its own interrupt
      {{1, 0x2E8, 3}, {4, 0x2E8, 3}, false},
      {{2, 0x3F8, 6}, {1, 0x3F8, 6}, false},
      {{2, 0x300, 7}, {2, 0x300, 7}, false},  // kind 2 keeps its own base
      {{1, 0x300, 7}, {1, 0x300, 7}, false},
      {{0, 0, 0}, {0, 0, 0}, false},  // left to the card probe
  };
  for (const SerialCase& c : cases) {
    std::array<std::uint8_t, kBlockSize> bytes{};
    BlockView block(bytes);
    fill_defaults(block);
    block.set_word(off::RS232, c.before.kind);
    block.set_word(off::COMBASE, c.before.base);
    block.set_word(off::COMINT, c.before.interrupt);
    std::array<std::uint8_t, kBlockSize> expected = bytes;
    BlockView expected_block(expected);
    expected_block.set_word(off::RS232, c.after.kind);
    expected_block.set_word(off::COMBASE, c.after.base);
    expected_block.set_word(off::COMINT, c.after.interrupt);

    platform::StringConsole console;
    settle_serial_port(block, console);
    SCOPED_TRACE(::testing::Message()
                 << c.before.kind << ", " << c.before.base << ", " << c.before.interrupt);
    EXPECT_EQ(bytes, expected);  // the three words and nothing else
    EXPECT_EQ(console.text(), c.fatal ? kFatal : "");
  }
}

}  // namespace
}  // namespace zenk
