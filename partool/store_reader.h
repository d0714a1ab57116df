#pragma once
// The standard-text store of a block read back into its entries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "block/store_layout.h"

namespace zenk::par {

// The key of an entry: its character and its digit, or 0 for a
// one-character key.
struct TextKey : store::Key {
  std::string text() const;  // "A" or "A1"
};

struct StoreEntry {
  std::size_t offset;     // within the store
  std::string_view text;  // without its CR
};

struct StoreContents {
  std::vector<StoreEntry> entries;
  std::optional<std::size_t> nul;  // offset of the NUL that ends the store
  bool leading_cr = false;
  bool ends_in_cr = false;  // the byte before the NUL is a CR
  // What is wrong with the layout, one text a problem; empty when well formed.
  std::vector<std::string> problems;
};

// Reads the entries of the store area (3000 bytes); never reads outside it.
StoreContents read_store(std::span<const std::uint8_t> store);

// The key of a stored entry, none when it does not begin with one.
std::optional<TextKey> entry_key(std::string_view entry);

// Bytes left for texts, as the compiler counts them.
std::size_t store_free(const StoreContents& contents);

}  // namespace zenk::par
