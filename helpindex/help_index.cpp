#include "helpindex/help_index.h"

namespace zenk {

int index_help_file(DataFiles& files, platform::Console& console) {
  if (!files.open_data_file(files.resolve_data_path_static("TERMHELP.SCC"), platform::OpenMode::Update)) {
    console.print("Helpfile %s nicht gefunden\n", "TERMHELP.SCC");
    return 1;
  }
  return 0;
}

}  // namespace zenk
