#pragma once
// Decompiles a parameter block into an SCC.INI that the compiler turns back
// into the same bytes, for everything an INI line can set. What no line can
// set is named in comments.

#include <string>
#include <string_view>

#include "block/parameter_block.h"

namespace zenk::par {

// The INI text, lines ended by "\n", bytes of the block's texts unchanged.
std::string write_ini(BlockView block, std::string_view source_name);

}  // namespace zenk::par
