/*
 * Folds the recorded speaker events into notes, and tells whether the speaker is left sounding.
 */
#include "platform/speaker.h"

namespace zenk::platform {

// Each nonzero tone starts a note whose pause is the waiting since the last sound. Waits while
// sounding lengthen the current note, and a zero tone or Off ends it.
std::vector<RecordingSpeaker::Note> RecordingSpeaker::notes() const {
  std::vector<Note> result;
  bool sounding = false;
  unsigned pause = 0;
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Tone:
        if (e.value == 0) {
          sounding = false;
          break;
        }
        result.push_back({sounding ? 0 : pause, e.value, 0});
        pause = 0;
        sounding = true;
        break;
      case Kind::Off: sounding = false; break;
      case Kind::Wait:
        if (sounding) result.back().duration_ms += e.value;
        else pause += e.value;
        break;
    }
  }
  return result;
}

bool RecordingSpeaker::silent_at_end() const {
  bool sounding = false;
  for (const Event& e : events) {
    if (e.kind == Kind::Tone) sounding = e.value != 0;
    if (e.kind == Kind::Off) sounding = false;
  }
  return !sounding;
}

}  // namespace zenk::platform
