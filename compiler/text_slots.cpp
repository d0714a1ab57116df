#include "compiler/handlers.h"

namespace zenk {

void compile_text_line(const CompileLine&, char*) {}

}  // namespace zenk
