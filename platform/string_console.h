#pragma once
// A console that collects everything written: the tests' console, and where
// the program holds messages back to show them later.

#include <string>
#include <string_view>

#include "platform/console.h"

namespace zenk::platform {

// Collects everything written. fail_writes() makes it behave as a full
// disk: from then on nothing is taken and failed() is true.
class StringConsole final : public Console {
 public:
  void write(std::string_view bytes) override {
    if (!failing_) text_.append(bytes);
  }
  bool failed() const override { return failing_; }
  std::string failure() const override { return failing_ ? "No space left on device" : ""; }
  void fail_writes() { failing_ = true; }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
  bool failing_ = false;
};

}  // namespace zenk::platform
