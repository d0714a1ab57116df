#pragma once
// The standard-text store: 3000 bytes holding a CR, then CR-terminated
// entries in ascending order of their keys, then a NUL. The NUL always lies
// within the 3000 bytes.

#include <cstddef>
#include <optional>

#include "block/parameter_block.h"
#include "block/store_layout.h"

namespace zenk {

// A key of one letter or digit, optionally followed by a digit.
using StandardTextKey = store::Key;

// Bytes still free: 2999 minus the bytes in front of the NUL.
std::size_t standard_text_free(BlockView block);

// Position in the store of the first entry that matches the key. A
// one-character key matches every entry of its character; an entry with a
// one-character key is matched by every key of its character.
std::optional<std::size_t> find_standard_text(BlockView block, StandardTextKey key);

// The store once the entries of a key are gone: where a new entry of the
// key belongs, and the bytes now in front of the NUL.
struct StoreGap {
  std::size_t place;
  std::size_t used;
};

// Deletes every entry that matches the key.
StoreGap remove_standard_texts(BlockView block, StandardTextKey key);

}  // namespace zenk
