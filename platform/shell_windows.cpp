/*
 * No command runs: the status stays -1 and the output stays empty.
 */
#include "platform/shell.h"

namespace zenk::platform {

ShellResult run_shell(const std::string&) { return {}; }

}  // namespace zenk::platform
