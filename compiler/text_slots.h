#pragma once
// Fixed text slots of the block: the WRITE slots, the lines of text_lines
// (L2CTEXT and the five beacons) and the RCMD text.

#include <cstddef>

#include "block/parameter_block.h"

namespace zenk {

inline constexpr std::size_t kL2cTextSlot = 0;
inline constexpr std::size_t kFirstBeaconSlot = 2;  // BTEXT n lands in slot n + 2
inline constexpr std::size_t kBeaconCount = 5;

// Stores a text in a slot of text_lines, ended by CR and NUL; beacon slots
// begin with the protocol byte 0xF0. An empty text leaves the slot as it is;
// a long one is cut where the slot ends (byte 75 holds the last character).
void put_text_line(std::size_t slot, const char* text, BlockView block);

}  // namespace zenk
