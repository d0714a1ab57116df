#pragma once
#include "driver/data_files.h"
#include "platform/console.h"

namespace zenk {

// Indexes TERMHELP.SCC in place and checks its cross-references.
// Returns the exit status of the run.
int index_help_file(DataFiles& files, platform::Console& console);

}  // namespace zenk
