// MONITOR: the ports to monitor, as a 32-bit mask with one bit a port.

#include "compiler/handlers.h"
#include "compiler/value_scan.h"

namespace zenk {

namespace {
constexpr std::int32_t kHighestPort = 31;
}

void set_port_mask(const CompileLine& line, char* value) {
  if (*value == '\0') {  // no port: the mask stays as it was
    report_no_effect(line);
    return;
  }
  std::uint32_t mask = 0;
  const char* cursor = value;
  while (*cursor != '\0') {
    if (!is_decimal_digit(*cursor)) {
      report_bad_line(line, Reason::Falsch);
      return;
    }
    std::int32_t port = read_number(cursor);
    if (port > kHighestPort) {
      report_bad_line(line, Reason::ZuHoch);
      return;
    }
    mask |= std::uint32_t{1} << port;
    line.ctx.block.set_dword(off::MONITOR, mask);
  }
  report_stored(line);
}

}  // namespace zenk
