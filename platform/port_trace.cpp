#include "platform/port_trace.h"

#include <cstdio>

#include "platform/file_system.h"

namespace zenk::platform {

namespace {

class TracedPorts final : public PortIo {
 public:
  TracedPorts(std::unique_ptr<PortIo> inner, std::unique_ptr<File> file)
      : inner_(std::move(inner)), file_(std::move(file)) {}

  std::uint8_t in(std::uint16_t port) override {
    std::uint8_t value = inner_->in(port);
    append(false, port, value);
    return value;
  }
  void out(std::uint16_t port, std::uint8_t value) override {
    inner_->out(port, value);
    append(true, port, value);
  }
  bool reachable() const override { return inner_->reachable(); }

 private:
  // Written line by line, so the trace is complete up to the last access
  // even when a real card hangs the machine.
  void append(bool is_out, std::uint16_t port, std::uint8_t value) {
    std::string line = trace_line(is_out, port, value) + "\n";
    (void)file_->write(line.data(), line.size());
  }

  std::unique_ptr<PortIo> inner_;
  std::unique_ptr<File> file_;
};

}  // namespace

std::string trace_line(bool is_out, std::uint16_t port, std::uint8_t value) {
  char line[16];
  std::snprintf(line, sizeof line, "%s %04X %02X", is_out ? "OUT" : "IN", port, value);
  return line;
}

std::unique_ptr<PortIo> open_port_trace(std::unique_ptr<PortIo> ports, const char* trace_file,
                                        std::string& error) {
  // Appended to under the rules of a written file: through no link of
  // another user, into nothing read-only, and never waiting for a reader.
  Opened<File> file = open_to_append(trace_file);
  if (!file) {
    error =
        "ZENK_PORT_TRACE: Datei \"" + std::string(trace_file) + "\" kann nicht geoeffnet werden";
    return nullptr;
  }
  return std::make_unique<TracedPorts>(std::move(ports), file.take());
}

}  // namespace zenk::platform
