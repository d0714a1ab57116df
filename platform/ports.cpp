#include "platform/ports.h"

namespace zenk::platform {

std::unique_ptr<PortIo> make_ports_from_environment(std::string&) {
  return std::make_unique<FloatingBus>();
}

}  // namespace zenk::platform
