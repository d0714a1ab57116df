/*
 * Checks how RecordingSpeaker folds events into notes and feeds its listener. It also repeats the
 * InputEventSpeaker event and signal checks and times SilentSpeaker's wait.
 */
#include "platform/speaker.h"

#include <fcntl.h>
#include <signal.h>
#include <linux/input.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "tests/test_support.h"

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
  // Waits of 20 and 30 give a 50 ms pause before 500 Hz, which is held 100 ms. 600 Hz follows with
  // no pause and lasts 10 ms. The 5 ms after off come before 700 Hz, which has no wait after it
  // and so lasts 0 ms.
  EXPECT_EQ(s.notes(), (std::vector<RecordingSpeaker::Note>{{50, 500, 100}, {0, 600, 10}, {5, 700, 0}}));
  EXPECT_FALSE(s.silent_at_end());
  // A tone of 0 Hz leaves the speaker silent for silent_at_end, just as off does.
  s.tone(0);
  EXPECT_TRUE(s.silent_at_end());
  // The listener saw every event, in the order recorded.
  EXPECT_EQ(seen, s.events);
}

// What the input-device speaker writes, read back from a plain file.
std::vector<input_event> events_in(const std::string& path) {
  std::string bytes = zenk::testing::read_file(path);
  std::vector<input_event> events(bytes.size() / sizeof(input_event));
  std::memcpy(events.data(), bytes.data(), events.size() * sizeof(input_event));
  EXPECT_EQ(bytes.size() % sizeof(input_event), 0u);
  return events;
}

TEST(InputEventSpeaker, WritesToneEventsAndSwitchesOffWhenDone) {
  zenk::testing::TempDir dir;
  std::string path = dir / "events";
  {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    InputEventSpeaker speaker(fd);
    speaker.tone(987);
    speaker.off();
    speaker.tone(1174);
  }
  std::vector<input_event> ev = events_in(path);
  // Four calls each give a tone event and a sync report.
  ASSERT_EQ(ev.size(), 8u);
  const int values[] = {987, 0, 1174, 0};  // the last off comes from the destructor
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ev[2 * i].type, EV_SND);
    EXPECT_EQ(ev[2 * i].code, SND_TONE);
    EXPECT_EQ(ev[2 * i].value, values[i]);
    EXPECT_EQ(ev[2 * i + 1].type, EV_SYN);
    EXPECT_EQ(ev[2 * i + 1].code, SYN_REPORT);
  }
}

// A null set makes sigprocmask only report the current mask.
bool interrupt_waits() {
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGINT) == 1;
}

TEST(InputEventSpeaker, CtrlCWaitsWhileATonesSounds) {
  zenk::testing::TempDir dir;
  int fd = ::open((dir / "events").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // SIGINT must start unblocked for the checks below to mean anything.
  ASSERT_FALSE(interrupt_waits());
  {
    InputEventSpeaker speaker(fd);
    speaker.tone(587);
    EXPECT_TRUE(interrupt_waits());
    speaker.off();
    EXPECT_FALSE(interrupt_waits());
    speaker.tone(784);
  }
  EXPECT_FALSE(interrupt_waits());  // the speaker switched off as it went
}

TEST(SilentSpeaker, StillWaitsRealMilliseconds) {
  SilentSpeaker speaker;
  auto start = std::chrono::steady_clock::now();
  speaker.tone(587);
  speaker.wait_ms(60);
  speaker.off();
  // tone and off make no sound, but the 60 ms wait must still pass in full.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

}  // namespace
}  // namespace zenk::platform
