#pragma once
// The progress line "Zeile <n>\r" that the INI compiler and the help indexer
// print every few lines and that overwrites itself on the console.

#include "platform/console.h"

namespace zenk {

// Put together without the general formatter: a large file prints
// thousands of them, and the formatter cost more than the lines' own work.
// The text is plain ASCII and carries none of the operator's text.
void print_progress_line(platform::Console& console, long long number);

}  // namespace zenk
