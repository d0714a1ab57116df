#include "compiler/compile_context.h"

namespace zenk {

const char* reason_word(Reason reason) {
  switch (reason) {
    case Reason::ZuHoch: return "zu hoch";
    case Reason::ZuNiedrig: return "zu niedrig";
    case Reason::Falsch: break;
  }
  return "falsch";
}

void report_bad_line(const CompileLine& line, Reason reason) {
  const char* format = line.ctx.block.byte(off::ENGLISH) != 0 ? "Line %u %s: %s\n" : "Zeile %u %s: %s\n";
  line.ctx.console.print(format, static_cast<unsigned>(line.ctx.state.line_number),
                         reason_word(reason), line.text);
}

}  // namespace zenk
