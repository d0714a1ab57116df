#pragma once
// A command line run through the POSIX shell, for the end-to-end tests that
// start the built programs.

#include <string>

namespace zenk::platform {

struct ShellResult {
  int status = -1;  // the exit status, -1 when the command did not end normally
  std::string out;  // its standard output
};

// False where there is no POSIX shell to run command lines with.
bool posix_shell_available();

ShellResult run_shell(const std::string& command);

}  // namespace zenk::platform
