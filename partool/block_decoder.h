#pragma once
// Every field of a parameter block by its keyword name, in block order, as
// text for people.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "block/parameter_block.h"

namespace zenk::par {

struct Field {
  std::string name;  // unique within one block
  std::string value;
  std::string region;  // the stretch of bytes it is read from (see block_regions)
};

std::vector<Field> describe_block(BlockView block);

// The value describe_block gives an address field (MYCALL, CONNECT, DCALL,
// MCALLS, CNOT) by its name, without describing the rest; none for others.
std::optional<std::string> address_field_value(BlockView block, std::string_view name);

// The fields as "NAME  value" lines.
std::string format_fields(const std::vector<Field>& fields);

// "1 (COM1)", "5 (other port)".
std::string serial_kind_text(std::uint16_t kind);

// "2024-03-01" from a packed DOS date; "none" for 0.
std::string dos_date_text(std::uint16_t date);
// "12:34:56" from a packed DOS time.
std::string dos_time_text(std::uint16_t time);

}  // namespace zenk::par
