#pragma once
// The POSIX halves' rule for a path that is written: every symbolic link on
// it, a folder's as much as the file's, must belong to the user running the
// program or to root. Defined in real_file_system_linux.cpp.

#include <string>

#include "platform/file_system.h"

namespace zenk::platform {

// Resolves every symbolic link of path into *resolved, a path without links
// (components that do not exist are kept as given). UntrustedLink when a
// link of another user is met; NotFound or Failed when a link cannot be read
// or the links go round in a loop.
FileError resolve_trusted_path(const std::string& path, std::string* resolved);

// The cause behind an errno value.
FileError cause_of(int error_number);

}  // namespace zenk::platform
