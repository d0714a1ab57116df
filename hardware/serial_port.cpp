#include "hardware/serial_port.h"

namespace zenk {

void settle_serial_port(BlockView, platform::Console&) {}

}  // namespace zenk
