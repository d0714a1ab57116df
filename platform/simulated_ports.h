#pragma once
// Simulated devices on an otherwise floating bus: SCC control ports of a user
// card or a digipeater card, a latch, a port that always reads one value.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace zenk::platform {

// One answering port.
class SimulatedPort {
 public:
  static SimulatedPort latch() { return SimulatedPort(Kind::Latch, 0); }
  static SimulatedPort fixed(std::uint8_t value) { return SimulatedPort(Kind::Fixed, value); }
  static SimulatedPort scc_control() { return SimulatedPort(Kind::SccControl, 0); }

  std::uint8_t read();
  void write(std::uint8_t value);

 private:
  enum class Kind { Latch, Fixed, SccControl };
  SimulatedPort(Kind kind, std::uint8_t value) : kind_(kind), value_(value) {}

  std::uint8_t read_scc_control();
  void write_scc_control(std::uint8_t value);

  Kind kind_;
  std::uint8_t value_;  // latch and fixed
  // The SCC chip's register pointer and write registers.
  std::uint8_t pointer_ = 0;
  std::array<std::uint8_t, 16> registers_{};
};

// Ports not given a device answer as an empty slot. When two devices claim
// one port the one added first keeps it.
class SimulatedBus final : public PortIo {
 public:
  static constexpr std::uint16_t kUserCardFirstPort = 4;
  static constexpr unsigned kUserCardMostChannels = 4;
  static constexpr std::uint16_t kDigipeaterFirstPort = 16;
  static constexpr unsigned kDigipeaterMostChannels = 12;

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  void add(std::uint16_t port, SimulatedPort device) { ports_.emplace(port, device); }
  // A user card whose first channels control ports, from base+4, answer.
  void add_user_card(std::uint16_t base, unsigned channels);
  // A digipeater card whose first channels control ports, from base+16, answer.
  void add_digipeater_card(std::uint16_t base, unsigned channels);

 private:
  void add_control_ports(std::uint16_t first, unsigned count);

  std::map<std::uint16_t, SimulatedPort> ports_;
};

// Builds the bus from a device list "DEV;DEV;..." with DEV one of
// user@BASE/N, digi@BASE/N, latch@PORT, fixed@PORT=V; numbers in C notation.
// Returns null and fills error, naming the bad device, when one is malformed.
std::unique_ptr<SimulatedBus> parse_simulated_bus(std::string_view devices, std::string& error);

}  // namespace zenk::platform
