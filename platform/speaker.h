#pragma once
// The PC speaker and a millisecond wait, for the tune of -d.

#include <functional>
#include <memory>
#include <vector>

namespace zenk::platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a tone; 0 Hz switches the speaker off.
  virtual void tone(unsigned hertz) = 0;
  virtual void off() = 0;
  virtual void wait_ms(unsigned milliseconds) = 0;
};

// The speaker of this machine. It sounds through the first of these that
// opens and accepts a harmless "off": the console's sound request on
// /dev/console, /dev/tty0 or the controlling terminal, then the PC-speaker
// input device. Where none does, it stays silent; the waits are real
// milliseconds in every case, so a run takes the same time everywhere.
std::unique_ptr<Speaker> make_speaker();

// Silent, but waits real milliseconds.
class SilentSpeaker final : public Speaker {
 public:
  void tone(unsigned) override {}
  void off() override {}
  void wait_ms(unsigned milliseconds) override;
};

// The PC-speaker input device: each tone or off is one EV_SND / SND_TONE
// event written to fd, followed by a SYN_REPORT. Owns fd and switches the
// speaker off when it goes.
class InputEventSpeaker final : public Speaker {
 public:
  explicit InputEventSpeaker(int fd) : fd_(fd) {}
  ~InputEventSpeaker() override;
  InputEventSpeaker(const InputEventSpeaker&) = delete;
  InputEventSpeaker& operator=(const InputEventSpeaker&) = delete;

  void tone(unsigned hertz) override;
  void off() override { tone(0); }
  void wait_ms(unsigned milliseconds) override;

 private:
  int fd_;
};

// Records every call in order and waits not at all, for tests. The listener,
// when set, sees each event as it happens.
class RecordingSpeaker final : public Speaker {
 public:
  enum class Kind { Tone, Off, Wait };
  struct Event {
    Kind kind;
    unsigned value;  // Hz for Tone, ms for Wait, 0 for Off
    bool operator==(const Event&) const = default;
  };

  // A tone as it was heard: the silence before it, its pitch and length.
  struct Note {
    unsigned pause_ms;
    unsigned hertz;
    unsigned duration_ms;
    bool operator==(const Note&) const = default;
  };

  void tone(unsigned hertz) override { record({Kind::Tone, hertz}); }
  void off() override { record({Kind::Off, 0}); }
  void wait_ms(unsigned milliseconds) override { record({Kind::Wait, milliseconds}); }

  // The events folded into notes: waits while silent add to the pause,
  // waits while sounding to the duration; a tone ends at off or the next tone.
  std::vector<Note> notes() const;
  // True when the last event left the speaker silent.
  bool silent_at_end() const;

  std::vector<Event> events;
  std::function<void(const Event&)> listener;

 private:
  void record(Event e) {
    events.push_back(e);
    if (listener) listener(e);
  }
};

}  // namespace zenk::platform
