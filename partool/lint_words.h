#pragma once
// What each finding says, in English or German (code page 437).

#include <cstdint>
#include <string>

#include "compiler/findings.h"

namespace zenk::par {

// The keyword's name, or "" for no keyword.
std::string name_of(std::uint16_t type);

// The finding's message; per_port_count is the number of ports the
// compile set up (it decides the range of a per-port value).
std::string message_of(const Finding& f, bool german, std::uint16_t per_port_count);

}  // namespace zenk::par
