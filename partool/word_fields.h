#pragma once
// The one-word and one-byte fields of the block that a keyword sets
// directly (switches, per-port arrays, numbers), plus the card kind, in
// block order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "block/keyword_table.h"

namespace zenk::par {

enum class WordKind { Switch, PerPort, Number, CardKind };

struct WordField {
  std::string_view name;
  std::size_t offset;
  WordKind kind;
  std::uint16_t type;  // keyword type; 0 for the card kind
};

// Every such field once, sorted by offset. TINFO and ITIME share one word
// and appear once, as TINFO.
std::span<const WordField> word_fields();

// Fields with offsets in [from, to).
std::span<const WordField> word_fields_between(std::size_t from, std::size_t to);

// I/O addresses are shown in hex.
bool is_io_address(std::size_t offset);

// The value v is one that the keyword's line accepts (ITIME's limits count
// for the shared TINFO word).
bool within_keyword_limits(const WordField& field, std::uint16_t v);

// "0 to 100", "40 to 500", "0 or more".
std::string limits_text(const WordField& field);

}  // namespace zenk::par
