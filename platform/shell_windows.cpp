#include "platform/shell.h"

namespace zenk::platform {

bool posix_shell_available() { return false; }

ShellResult run_shell(const std::string&) { return {}; }

}  // namespace zenk::platform
