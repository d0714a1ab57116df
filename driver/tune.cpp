/*
 * Plays a fixed seven-note tune: each note is 50 ms of silence, the tone for its length, then the
 * speaker off.
 */
#include <array>

#include "driver/side_jobs.h"

namespace zenk {

namespace {

struct Note {
  unsigned hertz;
  unsigned milliseconds;
};

constexpr unsigned kPauseBeforeNote = 50;

constexpr std::array<Note, 7> kTune{{
    {587, 80},
    {784, 160},
    {784, 80},
    {987, 160},
    {987, 80},
    {1174, 240},
    {987, 160},
}};

}  // namespace

void play_note(platform::Speaker& speaker, unsigned hertz, unsigned milliseconds) {
  speaker.wait_ms(kPauseBeforeNote);
  speaker.tone(hertz);
  speaker.wait_ms(milliseconds);
  // Ending each note off keeps the next pause, and the end of the tune, silent.
  speaker.off();
}

void play_tune(platform::Speaker& speaker) {
  for (const Note& note : kTune) play_note(speaker, note.hertz, note.milliseconds);
}

}  // namespace zenk
