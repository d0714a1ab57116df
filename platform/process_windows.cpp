// The program's arguments and home directory on Windows.

#include <windows.h>
#include <shellapi.h>

#include "platform/process.h"

#include <iterator>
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

// The ZIP's programs live wherever the operator unpacked them.
bool same_folder(const std::string&, const std::string&) { return false; }

void wait_if_console_closes_with_us() {
  // The console's processes: a command prompt counts as one more.
  DWORD ids[2];
  if (::GetConsoleProcessList(ids, 2) != 1) return;
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(in, &mode) || !::GetConsoleMode(out, &mode)) return;
  static const wchar_t kPrompt[] = L"\r\nWeiter mit einer Taste.";
  DWORD written = 0;
  ::WriteConsoleW(out, kPrompt, static_cast<DWORD>(std::size(kPrompt) - 1), &written, nullptr);
  ::FlushConsoleInputBuffer(in);
  for (;;) {
    INPUT_RECORD record;
    DWORD n = 0;
    if (!::ReadConsoleInputW(in, &record, 1, &n) || n == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace zenk::platform
