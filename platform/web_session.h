#pragma once
// What one run of a program sees in the browser: a folder in memory, which
// is also the program's home; its standard output and standard error,
// collected; and an environment that holds only what the page passes. The
// web halves of the file system, the console and the process serve from
// here, so that the programs run as they do on a disk.

#include <string>

#include "platform/console.h"
#include "platform/virtual_file_system.h"

namespace zenk::platform::web {

// Empties the folder, the collected output and the environment.
void begin_session();

// The folder: files are named without any folder in front, and found as on
// the disk (the exact name first, else one equal under ASCII case folding).
VirtualFileSystem& folder();

// Everything the program wrote to standard output or standard error.
const std::string& collected(ConsoleStream stream);
void collect(ConsoleStream stream, std::string_view bytes);

// Sets an environment variable for the next run.
void set_environment(const char* name, const char* value);

}  // namespace zenk::platform::web
