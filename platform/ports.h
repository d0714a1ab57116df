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

  // False when the layer only stands in for real ports that this process may
  // not use, so that whatever the probe concludes needs a word of explanation.
  virtual bool reachable() const { return true; }
};

// An empty ISA slot: every read gives 0xFF, every write is lost. Built with
// reachable false it stands in for ports the process had no permission for.
class FloatingBus final : public PortIo {
 public:
  explicit FloatingBus(bool reachable = true) : reachable_(reachable) {}
  std::uint8_t in(std::uint16_t) override { return 0xFF; }
  void out(std::uint16_t, std::uint8_t) override {}
  bool reachable() const override { return reachable_; }

 private:
  bool reachable_;
};

// Real port I/O, or null when the process may not have it (needs root or
// CAP_SYS_RAWIO on x86 Linux; never available elsewhere).
std::unique_ptr<PortIo> open_direct_ports();

// What real port I/O needs on this system, for the refusal of
// ZENK_PORTS=direct.
const char* direct_ports_requirement();

using DirectPortOpener = std::unique_ptr<PortIo> (*)();

// The port layer for a ZENK_PORTS setting ("direct", "none",
// "sim:DEV;DEV;..."; null or empty when unset) and a ZENK_PORT_TRACE file
// (null or empty for none). On a malformed setting it returns null and fills
// error with a message naming the bad part.
std::unique_ptr<PortIo> make_ports(const char* setting, const char* trace_file, std::string& error,
                                   DirectPortOpener open_direct = open_direct_ports);

// The port layer chosen by the environment.
std::unique_ptr<PortIo> make_ports_from_environment(std::string& error);

}  // namespace zenk::platform
