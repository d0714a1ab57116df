#pragma once
// The help-file indexer run by -h: scans TERMHELP.SCC, rewrites the index
// area at its head in place and checks its cross-references.

#include "platform/data_files.h"
#include "platform/console.h"

namespace zenk {

// Indexes TERMHELP.SCC in place and checks its cross-references.
// Returns the exit status of the run: 0 when the index was written, 1 when
// the file is missing, cannot be written, or the index was refused (the
// file is then left as it was).
int index_help_file(DataFiles& files, platform::Console& console);

}  // namespace zenk
