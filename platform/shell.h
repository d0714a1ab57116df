#pragma once
// A command line run through the POSIX shell, for the end-to-end tests that
// start the built programs.

#include <string>

namespace zenk::platform {

struct ShellResult {
  int status = -1;  // the exit status, -1 when the command did not end normally
  std::string out;  // its standard output
};

// Windows has no POSIX shell: there nothing runs and the status is -1.
ShellResult run_shell(const std::string& command);

}  // namespace zenk::platform
