// The program in the browser: its arguments come from the page, and its
// home is the session's folder, whose files are named without a folder.

#include "platform/process.h"

namespace zenk::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
  if (argc <= 0) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string find_home_directory(const char*) { return {}; }

bool same_folder(const std::string&, const std::string&) { return false; }

// The page shows the output itself.
void wait_if_console_closes_with_us() {}

}  // namespace zenk::platform
