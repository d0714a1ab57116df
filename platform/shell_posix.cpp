/*
 * Runs a command through popen, reads all of its standard output, and turns the status from pclose
 * into an exit code.
 */
#include "platform/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace zenk::platform {

ShellResult run_shell(const std::string& command) {
  ShellResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int raw = ::pclose(pipe);
  // A command ended by a signal reports -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace zenk::platform
