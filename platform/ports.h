#pragma once
// Byte-wide access to 16-bit I/O port numbers, for the SCC card probe.

#include <cstdint>
#include <memory>
#include <string>

namespace zenk::platform {

class PortIo {
 public:
  virtual ~PortIo() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// An empty ISA slot: every read gives 0xFF, every write is lost.
class FloatingBus final : public PortIo {
 public:
  std::uint8_t in(std::uint16_t) override { return 0xFF; }
  void out(std::uint16_t, std::uint8_t) override {}
};

// The port layer chosen by the environment. On a malformed setting it
// returns null and fills error with a message naming the bad part.
std::unique_ptr<PortIo> make_ports_from_environment(std::string& error);

}  // namespace zenk::platform
