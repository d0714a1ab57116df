#pragma once
#include "block/parameter_block.h"
#include "platform/console.h"
#include "platform/ports.h"

namespace zenk {

// Tests the card at SCCBASE, counts its channels into SCCPORTS, and switches
// COM1 on when no interface is defined at all.
void probe_scc_card(BlockView block, platform::Console& console, platform::PortIo& ports);

}  // namespace zenk
