#include "platform/shell.h"

namespace zenk::platform {

// A page has no shell: nothing runs and the status is -1.
ShellResult run_shell(const std::string&) { return {}; }

}  // namespace zenk::platform
