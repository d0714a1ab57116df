// The browser has no PC speaker, and a run there may not block the page:
// the tune is silent and its waits take no time.

#include "platform/speaker.h"

namespace zenk::platform {

void SilentSpeaker::wait_ms(unsigned) {}

std::unique_ptr<Speaker> make_speaker() { return std::make_unique<SilentSpeaker>(); }

}  // namespace zenk::platform
