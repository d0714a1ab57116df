#pragma once
// Fixed text slots of the block: the WRITE slots, the lines of text_lines
// (L2CTEXT and the five beacons) and the RCMD text.

#include <cstddef>

#include "block/parameter_block.h"
#include "block/text_limits.h"

namespace zenk {

// Stores a text in a slot of text_lines, ended by CR and NUL; beacon slots
// begin with the protocol byte 0xF0. An empty text leaves the slot as it is;
// a long one is cut where the slot ends (byte 75 holds the last character).
void put_text_line(std::size_t slot, const char* text, BlockView block);

}  // namespace zenk
