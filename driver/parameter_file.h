#pragma once
#include <string>

#include "block/parameter_block.h"
#include "platform/data_files.h"
#include "platform/console.h"

namespace zenk {

// Writes the 5688 bytes of the block to par_name, replacing the old file
// only once the new one is complete. A block that holds the password lines
// goes into a file private to the owner of the password file (password_owner
// as the file read told it). Prints a "Fatal:" line and returns false when
// it cannot be written.
bool write_parameter_file(const DataFiles& files, platform::Console& console, BlockView block,
                          const std::string& par_name, bool holds_passwords,
                          std::optional<platform::FileOwner> password_owner = {});

}  // namespace zenk
