/*
 * Turns a text device list into a SimulatedBus, which maps port numbers to SimulatedPorts, and
 * answers in and out from that map. parse_simulated_bus splits the list at ';'. add_device picks
 * the kind before '@', and add_card or add_fixed split the rest and read each number with
 * parse_c_number. A port missing from the map reads 0xFF and ignores writes. Each SCC control port
 * keeps its own register pointer, which one write sets and the next write or any read clears.
 */
#include "platform/simulated_ports.h"

#include <optional>

namespace zenk::platform {

namespace {

constexpr std::uint8_t kFloating = 0xFF;
constexpr std::uint8_t kSccStatus = 0x44;  // what a control port reads outside register 13
constexpr std::uint8_t kReadableRegister = 13;

// A number in C notation: 0x1F hexadecimal, 017 octal, 15 decimal; the whole
// text, no sign, at most 0xFFFF.
std::optional<unsigned> parse_c_number(std::string_view text) {
  // The prefix picks the radix: "0x1F" is hex and "017" is octal. A lone "0" stays decimal, and
  // "0x" alone falls into the octal branch and then fails on 'x'.
  unsigned radix = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    radix = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    // Digits beyond the radix fail, so "08" is rejected.
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // This is checked after every digit, so the value never exceeds 0xFFFF before the next
    // multiply and cannot wrap.
    if (value > 0xFFFF) return std::nullopt;
  }
  return value;
}

// Splits "head<sep>tail" at the first sep; nullopt when sep is missing.
std::optional<std::pair<std::string_view, std::string_view>> split_at(std::string_view text,
                                                                      char sep) {
  std::size_t at = text.find(sep);
  if (at == std::string_view::npos) return std::nullopt;
  return std::make_pair(text.substr(0, at), text.substr(at + 1));
}

bool add_card(SimulatedBus& bus, std::string_view kind, std::string_view where) {
  auto parts = split_at(where, '/');
  if (!parts) return false;
  auto base = parse_c_number(parts->first);
  auto channels = parse_c_number(parts->second);
  if (!base || !channels) return false;
  // Channel counts are capped per kind, so "user@0x300/5" fails here. An N of 0 is accepted and
  // adds no port.
  if (kind == "user" && *channels <= SimulatedBus::kUserCardMostChannels) {
    bus.add_user_card(static_cast<std::uint16_t>(*base), *channels);
    return true;
  }
  if (kind == "digi" && *channels <= SimulatedBus::kDigipeaterMostChannels) {
    bus.add_digipeater_card(static_cast<std::uint16_t>(*base), *channels);
    return true;
  }
  return false;
}

bool add_fixed(SimulatedBus& bus, std::string_view where) {
  auto parts = split_at(where, '=');
  if (!parts) return false;
  auto port = parse_c_number(parts->first);
  auto value = parse_c_number(parts->second);
  // The value must fit in a byte, so "fixed@0x300=256" fails.
  if (!port || !value || *value > 0xFF) return false;
  bus.add(static_cast<std::uint16_t>(*port),
          SimulatedPort::fixed(static_cast<std::uint8_t>(*value)));
  return true;
}

bool add_device(SimulatedBus& bus, std::string_view device) {
  auto parts = split_at(device, '@');
  if (!parts) return false;
  auto [kind, where] = *parts;
  // Kinds match case-sensitively, so "LATCH@1" is rejected.
  if (kind == "user" || kind == "digi") return add_card(bus, kind, where);
  if (kind == "fixed") return add_fixed(bus, where);
  if (kind == "latch") {
    auto port = parse_c_number(where);
    if (!port) return false;
    bus.add(static_cast<std::uint16_t>(*port), SimulatedPort::latch());
    return true;
  }
  return false;
}

}  // namespace

std::uint8_t SimulatedPort::read() {
  switch (kind_) {
    case Kind::Latch:
    case Kind::Fixed: return value_;
    case Kind::SccControl: return read_scc_control();
  }
  return kFloating;
}

void SimulatedPort::write(std::uint8_t value) {
  switch (kind_) {
    case Kind::Latch: value_ = value; break;
    case Kind::Fixed: break;
    case Kind::SccControl: write_scc_control(value); break;
  }
}

// Every read ends a register selection.
std::uint8_t SimulatedPort::read_scc_control() {
  // Only register 13 reads back. Any other pointer, including one set to another register, reads
  // the status 0x44.
  std::uint8_t value = pointer_ == kReadableRegister ? registers_[kReadableRegister] : kSccStatus;
  pointer_ = 0;
  return value;
}

// With the pointer at 0 the byte goes to register 0, whose low three bits
// select the next register and whose "point high" command (bits 5..3 = 001)
// adds 8. With the pointer elsewhere the byte goes to that register and the
// pointer returns to 0.
void SimulatedPort::write_scc_control(std::uint8_t value) {
  if (pointer_ == 0) {
    registers_[0] = value;
    // For example, 0x0B has bits 5..3 = 001 and low bits 3, which selects register 11. 0x2D has
    // bits 5..3 = 101, so only its low bits count and it selects register 5.
    bool point_high = ((value >> 3) & 7) == 1;
    pointer_ = static_cast<std::uint8_t>((value & 7) + (point_high ? 8 : 0));
  } else {
    registers_[pointer_] = value;
    pointer_ = 0;
  }
}

std::uint8_t SimulatedBus::in(std::uint16_t port) {
  auto found = ports_.find(port);
  return found == ports_.end() ? kFloating : found->second.read();
}

void SimulatedBus::out(std::uint16_t port, std::uint8_t value) {
  auto found = ports_.find(port);
  if (found != ports_.end()) found->second.write(value);
}

void SimulatedBus::add_control_ports(std::uint16_t first, unsigned count) {
  for (unsigned k = 0; k < count; ++k) {
    // This adds consecutive ports, one per channel. add keeps an earlier device on a port, so a
    // clash leaves that port as it was.
    add(static_cast<std::uint16_t>(first + k), SimulatedPort::scc_control());
  }
}

void SimulatedBus::add_user_card(std::uint16_t base, unsigned channels) {
  // For example, base 0x300 with 2 channels answers at 0x304 and 0x305.
  add_control_ports(static_cast<std::uint16_t>(base + kUserCardFirstPort), channels);
}

void SimulatedBus::add_digipeater_card(std::uint16_t base, unsigned channels) {
  // For example, base 768 (0x300) with 1 channel answers at 0x310.
  add_control_ports(static_cast<std::uint16_t>(base + kDigipeaterFirstPort), channels);
}

std::unique_ptr<SimulatedBus> parse_simulated_bus(std::string_view devices, std::string& error) {
  auto bus = std::make_unique<SimulatedBus>();
  while (!devices.empty()) {
    std::size_t end = devices.find(';');
    std::string_view device = devices.substr(0, end);
    // The last device has no ';' after it, so taking it empties the rest of the list.
    devices = end == std::string_view::npos ? std::string_view() : devices.substr(end + 1);
    // Empty entries, such as those from ";;", are skipped.
    if (device.empty()) continue;
    if (!add_device(*bus, device)) {
      error = "ZENK_PORTS: fehlerhaftes Geraet \"" + std::string(device) +
              "\" (erlaubt: user@BASIS/N mit N 0 bis 4, digi@BASIS/N mit N 0 bis 12, "
              "latch@PORT, fixed@PORT=WERT; Zahlen wie 0x300 oder 768)";
      // The first bad device stops parsing: the partly built bus is dropped and the error quotes
      // that device.
      return nullptr;
    }
  }
  // An empty list yields a bus with no devices, on which every port reads 0xFF.
  return bus;
}

}  // namespace zenk::platform
