#pragma once
#include <cstdint>

namespace zenk {

// Words kept beside the block for one run. None of them reaches SCC.PAR.
struct RunState {
  std::uint16_t attribute_base = 0;  // set by CSELECT, read by SATTRIB
  std::uint32_t line_number = 0;     // lines read from the INI file; only printed
  std::uint16_t memory_mode = 0;     // 1 after -p
};

}  // namespace zenk
