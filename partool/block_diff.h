#pragma once
// The fields in which two parameter blocks differ.

#include <string>
#include <vector>

#include "block/parameter_block.h"

namespace zenk::par {

// One line a differing field: "NAME: value in a -> value in b". Bytes that
// differ where the shown values are equal (stale bytes behind a text) get a
// line that names the field and the offsets only; a password line only that
// it differs.
std::vector<std::string> diff_blocks(BlockView a, BlockView b);

}  // namespace zenk::par
