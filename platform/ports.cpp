/*
 * Builds the port layer from two settings: ZENK_PORTS picks the layer and ZENK_PORT_TRACE names a
 * trace file. choose_ports maps the setting to a layer or to null with error filled. make_ports
 * then wraps a chosen layer in the trace when a file is named. make_ports_from_environment only
 * reads both variables and hands them on.
 */
#include "platform/ports.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/port_trace.h"
#include "platform/simulated_ports.h"

namespace zenk::platform {

namespace {

// Stripped before the rest is parsed, so "sim:latch@0x300" hands on "latch@0x300".
constexpr std::string_view kSimulatedPrefix = "sim:";

// Null and empty count alike, for the setting and for the trace file.
bool is_unset(const char* text) { return text == nullptr || *text == '\0'; }

std::unique_ptr<PortIo> choose_ports(const char* setting, std::string& error,
                                     DirectPortOpener open_direct) {
  if (is_unset(setting)) {
    // Real ports when they can be had; else a bus that says it is not real.
    std::unique_ptr<PortIo> direct = open_direct();
    if (direct) return direct;
    // Unreachable, so whatever the probe concludes can say that real ports were not available.
    return std::make_unique<FloatingBus>(false);
  }
  std::string_view value(setting);
  // Built reachable, unlike the fallback for an unset setting.
  if (value == "none") return std::make_unique<FloatingBus>();
  if (value == "direct") {
    std::unique_ptr<PortIo> direct = open_direct();
    // Asked for explicitly, direct never falls back: null is returned with error filled.
    if (!direct) {
      error = std::string("ZENK_PORTS=direct: kein Zugriff auf die I/O-Ports (") +
              direct_ports_requirement() + ")";
    }
    return direct;
  }
  // Matching is exact and case-sensitive, so "Direct" and a bare "sim" reach the unknown-value
  // error.
  if (value.starts_with(kSimulatedPrefix)) {
    return parse_simulated_bus(value.substr(kSimulatedPrefix.size()), error);
  }
  error = "ZENK_PORTS: unbekannter Wert \"" + std::string(value) +
          "\" (erlaubt: direct, none, sim:GERAET;GERAET;...)";
  return nullptr;
}

}  // namespace

std::unique_ptr<PortIo> make_ports(const char* setting, const char* trace_file, std::string& error,
                                   DirectPortOpener open_direct) {
  std::unique_ptr<PortIo> ports = choose_ports(setting, error, open_direct);
  // A null layer passes through with error as choose_ports left it; with no trace file the layer
  // comes back unwrapped.
  if (!ports || is_unset(trace_file)) return ports;
  // If the file cannot be opened, the chosen layer is dropped and null returned.
  return open_port_trace(std::move(ports), trace_file, error);
}

std::unique_ptr<PortIo> make_ports_from_environment(std::string& error) {
  // An unset variable becomes nullptr, which choose_ports handles like an empty one.
  std::optional<std::string> setting = environment_variable("ZENK_PORTS");
  std::optional<std::string> trace_file = environment_variable("ZENK_PORT_TRACE");
  return make_ports(setting ? setting->c_str() : nullptr,
                    trace_file ? trace_file->c_str() : nullptr, error);
}

}  // namespace zenk::platform
