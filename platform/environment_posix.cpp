// The environment on POSIX systems: its bytes as they are.

#include <cstdlib>

#include "platform/environment.h"

namespace zenk::platform {

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace zenk::platform
