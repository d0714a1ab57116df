/*
 * Supplies the program's own static parameter block and overwrites a given block with the default
 * image.
 */
#include "block/parameter_block.h"

#include <algorithm>

#include "block/default_block.h"

namespace zenk {

BlockView own_block() {
  static std::array<std::uint8_t, kBlockSize> storage{};
  return BlockView(storage);
}

void fill_defaults(BlockView block) {
  std::copy(kDefaultBlock.begin(), kDefaultBlock.end(), block.bytes().begin());
}

}  // namespace zenk
