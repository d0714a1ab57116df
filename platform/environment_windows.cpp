// The environment on Windows: read as UTF-16 and kept as UTF-8, like every
// name the program handles, whatever the system's ANSI code page.

#include <windows.h>

#include <string>

#include "platform/environment.h"
#include "platform/windows_text.h"

namespace zenk::platform {

std::optional<std::string> environment_variable(const char* name) {
  std::wstring wide_name = widen(name);
  std::wstring value(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                        static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set, and empty
    }
    if (n < value.size()) {
      value.resize(n);
      return narrow(value);
    }
    value.resize(n);  // n counts the closing NUL when the value did not fit
  }
}

}  // namespace zenk::platform
