#include "compiler/handlers.h"

namespace zenk {

void add_standard_text(const CompileLine&, char*) {}

}  // namespace zenk
