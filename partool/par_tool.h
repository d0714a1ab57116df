#pragma once
// The zenk-par program: show, ini, diff and check on parameter files.

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"

namespace zenk::par {

struct ToolServices {
  platform::FileSystem& files;
  platform::Console& out;  // standard output
  platform::Console& err;  // standard error
};

// Exit status: 0 done (diff: no difference; check: no finding), 1 diff
// found differences or check found faults, 2 bad use or a file that is not
// a usable parameter file.
int run_par_tool(const std::vector<std::string>& args, ToolServices& services);

}  // namespace zenk::par
