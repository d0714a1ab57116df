#pragma once
// The fixed text slots of the block and how a text lands in each: the bytes
// in front of it, how many characters it keeps, the bytes behind it. The
// compiler writes texts by these rules and the decompiler reads them back
// by the same ones.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "block/parameter_block.h"

namespace zenk {

// Slots of text_lines.
inline constexpr std::size_t kL2cTextSlot = 0;
inline constexpr std::size_t kFirstBeaconSlot = 2;  // BTEXT n lands in slot n + 2
inline constexpr std::size_t kBeaconSlots = 5;
static_assert(kFirstBeaconSlot + kBeaconSlots == kTextSlots);

inline constexpr std::uint8_t kNoLayer3 = 0xF0;  // protocol byte in front of a beacon text
inline constexpr std::uint8_t kCarriageReturn = '\r';

struct TextSlotRule {
  std::string_view prefix;      // bytes in front of the text
  std::string_view terminator;  // bytes behind the text
  std::size_t min_text;         // fewest characters a line must give
  std::size_t max_text;         // characters kept; the rest is cut
  bool upper_case;              // the text is stored upper-cased

  constexpr std::size_t most_bytes() const { return prefix.size() + max_text + terminator.size(); }
};

// A WRITE slot: a text of two characters at least, its NUL in byte 39 at the
// latest.
inline constexpr TextSlotRule kWriteText{"", std::string_view("\0", 1), 2, 39, true};
// L2CTEXT: text in bytes 0 to 75, then CR and NUL.
inline constexpr TextSlotRule kL2cText{"", std::string_view("\r\0", 2), 1, 76, false};
// A beacon: the protocol byte, text in bytes 1 to 75, then CR and NUL.
inline constexpr TextSlotRule kBeaconText{"\xF0", std::string_view("\r\0", 2), 1, 75, false};
// RCMD: a blank, then the text, its NUL at the latest just before MONITOR.
inline constexpr TextSlotRule kRcmdText{" ", std::string_view("\0", 1), 0, 88, true};

static_assert(kWriteText.most_bytes() == off::WRITE_SLOT_SIZE);
static_assert(kL2cText.most_bytes() <= off::TEXT_LINE_SIZE);
static_assert(kBeaconText.most_bytes() <= off::TEXT_LINE_SIZE);
static_assert(kBeaconText.prefix[0] == static_cast<char>(kNoLayer3));
static_assert(kRcmdText.most_bytes() == off::RCMD_SIZE);

}  // namespace zenk
