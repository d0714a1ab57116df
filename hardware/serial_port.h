#pragma once
#include "block/parameter_block.h"
#include "platform/console.h"

namespace zenk {

// Completes RS232, COMBASE and COMINT into one consistent triple.
void settle_serial_port(BlockView block, platform::Console& console);

}  // namespace zenk
