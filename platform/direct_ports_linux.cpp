// Real port I/O through the processor's IN and OUT instructions. Linux grants
// them port by port with ioperm; the permission is asked for the first time a
// port is used, so nothing beyond the ports the probe names is opened.

#include "platform/ports.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#define ZENK_HAS_PORT_IO 1
#include <sys/io.h>

#include <bitset>
#endif

namespace zenk::platform {

#if ZENK_HAS_PORT_IO

namespace {

constexpr unsigned long kPortCount = 0x10000;

// Asks for and gives back one port's permission: tells whether the process
// may use port I/O at all, without touching any port.
bool may_use_ports() {
  if (::ioperm(0x80, 1, 1) != 0) return false;
  ::ioperm(0x80, 1, 0);
  return true;
}

class DirectPorts final : public PortIo {
 public:
  std::uint8_t in(std::uint16_t port) override {
    if (!open(port)) return 0xFF;  // as an empty slot answers
    return ::inb(port);
  }
  void out(std::uint16_t port, std::uint8_t value) override {
    if (open(port)) ::outb(value, port);
  }

 private:
  bool open(std::uint16_t port) {
    if (granted_.test(port)) return true;
    if (::ioperm(port, 1, 1) != 0) return false;
    granted_.set(port);
    return true;
  }

  std::bitset<kPortCount> granted_;
};

}  // namespace

std::unique_ptr<PortIo> open_direct_ports() {
  if (!may_use_ports()) return nullptr;
  return std::make_unique<DirectPorts>();
}

#else

std::unique_ptr<PortIo> open_direct_ports() { return nullptr; }

#endif

const char* direct_ports_requirement() { return "nur x86 Linux, als root oder mit CAP_SYS_RAWIO"; }

}  // namespace zenk::platform
