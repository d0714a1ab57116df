#include "driver/side_jobs.h"

namespace zenk {

int echo_ini_lines(const DataFiles&, platform::Console&, BlockView, const std::string&,
                   const std::string&) {
  return 0;
}

}  // namespace zenk
