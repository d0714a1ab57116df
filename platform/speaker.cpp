/*
 * Gives out a speaker whose tones, offs and waits all do nothing, so every wait returns at once.
 */
#include "platform/speaker.h"

namespace zenk::platform {

namespace {
class SilentSpeaker final : public Speaker {
 public:
  void tone(unsigned) override {}
  void off() override {}
  void wait_ms(unsigned) override {}
};
}  // namespace

std::unique_ptr<Speaker> make_speaker() { return std::make_unique<SilentSpeaker>(); }

}  // namespace zenk::platform
