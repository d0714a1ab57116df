#pragma once
// What the Windows half of the console hands a console window: UTF-16.

#include <string>
#include <string_view>

namespace zenk::platform {

// The program's and the operator's code page 437 text, as UTF-16.
std::wstring console_text(std::string_view cp437);

// A file name, UTF-8 as the program keeps every name, as UTF-16: the
// operator's own characters, whatever case the message gave the name.
std::wstring console_name(std::string_view utf8);

}  // namespace zenk::platform
