/*
 * Checks how RecordingSpeaker folds calls into notes, and that SilentSpeaker still takes real time
 * to wait.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/speaker.h"

namespace zenk::platform {
namespace {

using K = RecordingSpeaker::Kind;

TEST(RecordingSpeaker, FoldsEventsIntoNotes) {
  RecordingSpeaker s;
  std::vector<RecordingSpeaker::Event> seen;
  s.listener = [&](const RecordingSpeaker::Event& e) { seen.push_back(e); };
  s.wait_ms(20);
  s.wait_ms(30);
  s.tone(500);
  s.wait_ms(100);
  s.tone(600);  // a new tone without off in between
  s.wait_ms(10);
  s.off();
  s.wait_ms(5);
  s.tone(700);
  EXPECT_EQ(s.notes(),
            (std::vector<RecordingSpeaker::Note>{{50, 500, 100}, {0, 600, 10}, {5, 700, 0}}));
  EXPECT_FALSE(s.silent_at_end());
  s.tone(0);
  EXPECT_TRUE(s.silent_at_end());
  // The listener saw every event, in the order recorded.
  EXPECT_EQ(seen, s.events);
}

TEST(SilentSpeaker, StillWaitsRealMilliseconds) {
  SilentSpeaker speaker;
  auto start = std::chrono::steady_clock::now();
  speaker.tone(587);
  speaker.wait_ms(60);
  speaker.off();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

}  // namespace
}  // namespace zenk::platform
