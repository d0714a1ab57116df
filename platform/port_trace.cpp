#include "platform/port_trace.h"

#include <cstdio>

namespace zenk::platform {

namespace {

class TracedPorts final : public PortIo {
 public:
  TracedPorts(std::unique_ptr<PortIo> inner, std::FILE* file)
      : inner_(std::move(inner)), file_(file) {}
  ~TracedPorts() override { std::fclose(file_); }
  TracedPorts(const TracedPorts&) = delete;
  TracedPorts& operator=(const TracedPorts&) = delete;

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
  // Flushed line by line, so the trace is complete up to the last access
  // even when a real card hangs the machine.
  void append(bool is_out, std::uint16_t port, std::uint8_t value) {
    std::fprintf(file_, "%s\n", trace_line(is_out, port, value).c_str());
    std::fflush(file_);
  }

  std::unique_ptr<PortIo> inner_;
  std::FILE* file_;
};

}  // namespace

std::string trace_line(bool is_out, std::uint16_t port, std::uint8_t value) {
  char line[16];
  std::snprintf(line, sizeof line, "%s %04X %02X", is_out ? "OUT" : "IN", port, value);
  return line;
}

std::unique_ptr<PortIo> open_port_trace(std::unique_ptr<PortIo> ports, const char* trace_file,
                                        std::string& error) {
  std::FILE* file = std::fopen(trace_file, "ab");
  if (file == nullptr) {
    error =
        "ZENK_PORT_TRACE: Datei \"" + std::string(trace_file) + "\" kann nicht geoeffnet werden";
    return nullptr;
  }
  return std::make_unique<TracedPorts>(std::move(ports), file);
}

}  // namespace zenk::platform
