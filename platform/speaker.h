#pragma once
// The PC speaker and a millisecond wait, for the tune of -d.

#include <memory>

namespace zenk::platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void tone(unsigned hertz) = 0;
  virtual void off() = 0;
  virtual void wait_ms(unsigned milliseconds) = 0;
};

std::unique_ptr<Speaker> make_speaker();

}  // namespace zenk::platform
