#pragma once
// The program's environment.

#include <optional>
#include <string>

namespace zenk::platform {

// The value of the environment variable name, in the system's encoding
// (UTF-8); nothing when it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace zenk::platform
