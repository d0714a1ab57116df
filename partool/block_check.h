#pragma once
// Validation of a parameter file: what the compiler never leaves in a
// block it writes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zenk::par {

// One finding a line, "FIELD: what is wrong"; empty when the file is sound.
std::vector<std::string> check_parameter_bytes(std::span<const std::uint8_t> bytes);

}  // namespace zenk::par
