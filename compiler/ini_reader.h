#pragma once
// Reads SCC.PWD and the INI file into the active block.

#include <string>

#include "compiler/compile_context.h"
#include "platform/data_files.h"

namespace zenk {

struct IniInputs {
  const DataFiles& files;
  const std::string& ini_name;  // as the command line left it
  const std::string& par_name;
};

// The password file, read from the home directory before the INI file.
constexpr const char* kPasswordFile = "SCC.PWD";

struct IniReadResult {
  bool ini_found = false;      // the INI file was opened and read
  bool password_read = false;  // SCC.PWD was opened
  // Who owns the SCC.PWD that was read, as the open file told it.
  std::optional<platform::FileOwner> password_owner;
  bool read_failed = false;  // the INI file could not be read to its end
};

IniReadResult read_ini_file(const IniInputs& inputs, CompileContext& ctx);

}  // namespace zenk
