#pragma once
// What the running program was started with: its arguments and its home
// directory (the folder the program itself lives in).

#include <string>
#include <string_view>
#include <vector>

namespace zenk::platform {

// The arguments after the program's name. On Windows they are taken from
// the UTF-16 command line and handed on as UTF-8, which the file layer
// turns back into the same Windows names.
std::vector<std::string> program_arguments(int argc, char** argv);

// The program's folder with its trailing separator. On POSIX systems it is
// the folder of the path the program was invoked by (see below); on Windows
// the folder of the program's own file.
std::string find_home_directory(const char* argv0);

// POSIX rules: a path with a '/' is made absolute against cwd without
// following links; a bare name is looked up on search_path; self_exe is the
// last resort.
std::string find_home_directory(std::string_view invoked_as, std::string_view cwd,
                                std::string_view search_path, std::string_view self_exe);

// Whether the two paths name one folder of the file system (on Linux by its
// identity, so that /bin and /usr/bin are one where one links to the other).
// False when either is no folder; always false where programs have no
// installation folder of their own (Windows, the browser).
bool same_folder(const std::string& a, const std::string& b);

// Started by a double-click, a program has a console window of its own that
// closes the moment it ends; there this waits for a key so that the report
// can be read. Elsewhere (a command prompt, a terminal, output redirected)
// it returns at once.
void wait_if_console_closes_with_us();

}  // namespace zenk::platform
