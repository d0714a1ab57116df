#pragma once
// Reads the whole help file and reports every cross-reference between two
// carets that names no recorded topic, is not closed on its line, or is too
// long. Writes nothing.

#include "helpindex/help_topic_table.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace zenk {

void check_help_references(platform::File& file, const HelpTopicTable& table,
                           platform::Console& console);

}  // namespace zenk
