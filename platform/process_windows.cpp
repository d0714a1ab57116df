// The program's arguments and home directory on Windows.

#include <windows.h>
#include <shellapi.h>

#include "platform/process.h"
#include "platform/windows_text.h"

namespace zenk::platform {

std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

std::string find_home_directory(const char*) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return ".\\";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // cut short: try again with more room
  }
  std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".\\";
  return narrow(std::wstring_view(path).substr(0, separator + 1));
}

}  // namespace zenk::platform
