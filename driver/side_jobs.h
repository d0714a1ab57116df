#pragma once
// The small jobs beside the compile: keyword list (-b), tune (-d), line echo (-r).

#include <string>

#include "block/parameter_block.h"
#include "platform/data_files.h"
#include "platform/console.h"
#include "platform/speaker.h"

namespace zenk {

// The keyword names in table order, eight to a line.
void list_keywords(platform::Console& console);

void play_note(platform::Speaker& speaker, unsigned hertz, unsigned milliseconds);
void play_tune(platform::Speaker& speaker);

// Loads par_name into block (only a whole 5688-byte record; otherwise the
// block stays as it was), then echoes ini_name line by line. Returns the exit
// status of the run: 1 when ini_name cannot be opened for update.
int echo_ini_lines(const DataFiles& files, platform::Console& console, BlockView block,
                   const std::string& ini_name, const std::string& par_name);

}  // namespace zenk
