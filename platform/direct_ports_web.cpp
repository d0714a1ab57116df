// A page has no port I/O: the probe sees an empty bus unless simulated ports
// are chosen.

#include "platform/ports.h"

namespace zenk::platform {

std::unique_ptr<PortIo> open_direct_ports() { return nullptr; }

const char* direct_ports_requirement() {
  return "im Browser gibt es keinen Portzugriff; ZENK_PORTS=none oder sim:... verwenden";
}

}  // namespace zenk::platform
