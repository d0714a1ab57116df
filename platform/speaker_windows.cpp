// The speaker on Windows: Beep sounds a tone of a given length, so a tone
// is held until the wait that follows it and then played for that long.

#include <windows.h>

#include "platform/speaker.h"

namespace zenk::platform {

namespace {

// The pitches Beep accepts.
constexpr unsigned kLowest = 37;
constexpr unsigned kHighest = 32767;

class BeepSpeaker final : public Speaker {
 public:
  void tone(unsigned hertz) override { hertz_ = hertz; }
  void off() override { hertz_ = 0; }
  void wait_ms(unsigned milliseconds) override {
    if (hertz_ >= kLowest && hertz_ <= kHighest && milliseconds > 0 &&
        ::Beep(hertz_, milliseconds)) {
      return;
    }
    ::Sleep(milliseconds);  // silent, or no speaker: the time still passes
  }

 private:
  unsigned hertz_ = 0;
};

}  // namespace

void SilentSpeaker::wait_ms(unsigned milliseconds) { ::Sleep(milliseconds); }

std::unique_ptr<Speaker> make_speaker() { return std::make_unique<BeepSpeaker>(); }

}  // namespace zenk::platform
