#include "hardware/scc_probe.h"

namespace zenk {

void probe_scc_card(BlockView block, platform::Console&, platform::PortIo&) {
  block.set_word(off::SCCPORTS, 0);
}

}  // namespace zenk
