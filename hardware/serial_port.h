#pragma once
#include "block/parameter_block.h"
#include "compiler/findings.h"
#include "platform/console.h"

namespace zenk {

// Completes RS232, COMBASE and COMINT into one consistent triple. A base
// without an interrupt, or the reverse, is a finding for the sink.
void settle_serial_port(BlockView block, FindingSink& sink);
// The same, its finding said on the console.
void settle_serial_port(BlockView block, platform::Console& console);

}  // namespace zenk
