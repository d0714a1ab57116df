#include "driver/side_jobs.h"

namespace zenk {

void list_keywords(platform::Console&) {}

}  // namespace zenk
