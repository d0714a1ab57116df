#pragma once
#include "block/parameter_block.h"
#include "compiler/findings.h"
#include "platform/console.h"
#include "platform/ports.h"

namespace zenk {

// Tests the card at SCCBASE, counts its channels into SCCPORTS, and switches
// COM1 on when no interface is defined at all. The card's "gefunden" line
// goes to the console; a fault of the card, its address or the interfaces
// is a finding for the sink (zenk's console voice says it).
void probe_scc_card(BlockView block, platform::Console& console, platform::PortIo& ports,
                    FindingSink& sink);
// The same, its findings said on the console.
void probe_scc_card(BlockView block, platform::Console& console, platform::PortIo& ports);

}  // namespace zenk
