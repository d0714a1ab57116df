#pragma once
// Validation of a parameter file: what the compiler never leaves in a
// block it writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zenk::par {

// One finding a line, "FIELD: what is wrong"; empty when the file is sound.
std::vector<std::string> check_parameter_bytes(std::span<const std::uint8_t> bytes);

// The same findings, each with the offset of the field it is about, where
// it is about one field (not, say, the file's size).
struct ParameterFault {
  std::string text;
  std::optional<std::size_t> offset;
};
std::vector<ParameterFault> check_parameter_faults(std::span<const std::uint8_t> bytes);

}  // namespace zenk::par
