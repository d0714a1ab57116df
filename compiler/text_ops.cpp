/*
 * Upper-cases a NUL-terminated text in place and counts its leading separator bytes; both stop at
 * the first NUL.
 */
#include "compiler/text_ops.h"

namespace zenk {

void upcase_text(char* text) {
  for (; *text != '\0'; ++text) *text = upcase_char(*text);
}

std::size_t skip_separators(const char* text) {
  std::size_t n = 0;
  while (is_separator(text[n])) ++n;
  return n;
}

}  // namespace zenk
