#pragma once
// The manual page scc.ini(5), made from the keyword table.

#include <string>

namespace zenk::par {

std::string scc_ini_manual();

}  // namespace zenk::par
