#include "block/keyword_table.h"
#include "driver/side_jobs.h"

namespace zenk {

namespace {
constexpr unsigned kNamesPerLine = 8;
}

// Each name left-aligned in nine columns and followed by a blank, or by the
// newline after every eighth; a short last line gets its own newline.
void list_keywords(platform::Console& console) {
  unsigned count = 0;
  for (std::string_view name : kKeywordNames) {
    ++count;
    console.print("%-9.*s%c", static_cast<int>(name.size()), name.data(),
                  count % kNamesPerLine == 0 ? '\n' : ' ');
  }
  if (count % kNamesPerLine != 0) console.say("\n");
}

}  // namespace zenk
