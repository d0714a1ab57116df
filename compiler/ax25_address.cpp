#include "compiler/handlers.h"

namespace zenk {

void compile_address_line(const CompileLine&, char*) {}

}  // namespace zenk
