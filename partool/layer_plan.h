#pragma once
// Fields that later, shorter lines overwrite only in part keep bytes of the
// earlier, longer lines behind their end. To give such a field back byte
// for byte, the decompiler writes a run of lines for it, the longest first,
// so that each later line leaves what the earlier ones put behind it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "block/text_limits.h"

namespace zenk::par {

// How one line of a text keyword lays out its field: fixed bytes in front,
// the text, then a terminator (NUL, or CR and NUL).
using TextForm = TextSlotRule;

// The texts of the lines, in the order to write them, that turn base into
// field; empty when the field equals base; none when no run of lines gives
// the field.
std::optional<std::vector<std::string>> plan_text_layers(std::span<const std::uint8_t> field,
                                                         std::span<const std::uint8_t> base,
                                                         const TextForm& form);

// The same for an address list: each line gives records 0 to k with the end
// mark on record k. Each planned line is the list of address texts.
std::optional<std::vector<std::vector<std::string>>> plan_list_layers(
    std::span<const std::uint8_t> field, std::span<const std::uint8_t> base);

}  // namespace zenk::par
