/*
 * Writes a compiled block to the parameter file through DataFiles, private to the password file's
 * owner when the block holds passwords. On any file error it prints a bell and a Fatal line and
 * returns false.
 */
#include "driver/parameter_file.h"

#include "compiler/ini_reader.h"

namespace zenk {

bool write_parameter_file(const DataFiles& files, platform::Console& console, BlockView block,
                          const std::string& par_name, bool holds_passwords,
                          std::optional<platform::FileOwner> password_owner) {
  std::optional<std::string_view> private_to;
  if (holds_passwords) private_to = kPasswordFile;
  if (files.replace_data_file(par_name, block.bytes(), private_to, password_owner) ==
      platform::FileError::None) {
    return true;
  }
  console.print("\aFatal: Parameterfile %s kann nicht geschrieben werden!\n",
                platform::FileName{par_name});
  return false;
}

}  // namespace zenk
