#pragma once
// Standard error as a console, for the tool's one-line error messages.

#include "platform/console.h"

namespace zenk::par {

class ErrorConsole final : public platform::Console {
 public:
  void write(std::string_view bytes) override;
};

}  // namespace zenk::par
