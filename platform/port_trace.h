#pragma once
// A record of every port access, one line each: "OUT 0300 AA", "IN 0304 44".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace zenk::platform {

std::string trace_line(bool is_out, std::uint16_t port, std::uint8_t value);

// Wraps ports so that every access is appended to the file trace_file as it
// happens. Returns null and fills error when the file cannot be opened.
std::unique_ptr<PortIo> open_port_trace(std::unique_ptr<PortIo> ports, const char* trace_file,
                                        std::string& error);

// Passes every access on to inner and keeps its trace line, for tests.
class RecordingPorts final : public PortIo {
 public:
  explicit RecordingPorts(PortIo& inner) : inner_(inner) {}
  std::uint8_t in(std::uint16_t port) override {
    std::uint8_t value = inner_.in(port);
    lines_.push_back(trace_line(false, port, value));
    ports_.push_back(port);
    return value;
  }
  void out(std::uint16_t port, std::uint8_t value) override {
    inner_.out(port, value);
    lines_.push_back(trace_line(true, port, value));
    ports_.push_back(port);
  }
  bool reachable() const override { return inner_.reachable(); }

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::uint16_t>& ports() const { return ports_; }

 private:
  PortIo& inner_;
  std::vector<std::string> lines_;
  std::vector<std::uint16_t> ports_;
};

}  // namespace zenk::platform
