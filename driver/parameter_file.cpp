#include "driver/parameter_file.h"

namespace zenk {

bool write_parameter_file(const DataFiles& files, platform::Console& console, BlockView block,
                          const std::string& par_name, bool owner_only) {
  if (files.replace_data_file(par_name, block.bytes(), owner_only)) {
    return true;
  }
  console.print("\aFatal: Parameterfile %s kann nicht geschrieben werden!\n",
                platform::FileName{par_name});
  return false;
}

}  // namespace zenk
