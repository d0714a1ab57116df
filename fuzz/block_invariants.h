#pragma once
// Invariants of every block the compiler writes; a broken one aborts, so
// the fuzzer reports the input.

#include <string_view>

namespace zenk::fuzz {

void check_compiled_block(std::string_view bytes);

}  // namespace zenk::fuzz
