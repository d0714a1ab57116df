/*
 * Prints "Zeile <n>" followed by a carriage return, written in one console call.
 */
#include "compiler/progress_line.h"

#include <charconv>
#include <string_view>

namespace zenk {

void print_progress_line(platform::Console& console, long long number) {
  char line[32] = "Zeile ";
  // The limit keeps one byte free for the '\r'.
  char* end = std::to_chars(line + 6, line + sizeof line - 1, number).ptr;
  *end++ = '\r';
  console.write(std::string_view(line, static_cast<std::size_t>(end - line)));
}

}  // namespace zenk
