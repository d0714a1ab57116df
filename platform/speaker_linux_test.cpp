/*
 * Checks that InputEventSpeaker writes one tone event plus a sync report per call, switches the
 * speaker off when destroyed, and holds SIGINT only while a tone sounds. The events go to a plain
 * file in a temporary folder.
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

// What the input-device speaker writes, read back from a plain file.
std::vector<input_event> events_in(const std::string& path) {
  std::string bytes = zenk::testing::read_file(path);
  std::vector<input_event> events(bytes.size() / sizeof(input_event));
  std::memcpy(events.data(), bytes.data(), events.size() * sizeof(input_event));
  // A size that is not a whole number of events means a partial write.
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
  // There are four calls, three made here and the destructor's off, and each writes two events.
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

// Reads the current signal mask without changing it, because a null set leaves the mask as it was.
bool interrupt_waits() {
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGINT) == 1;
}

TEST(InputEventSpeaker, CtrlCWaitsWhileATonesSounds) {
  zenk::testing::TempDir dir;
  int fd = ::open((dir / "events").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // SIGINT must start unblocked, or the checks below prove nothing.
  ASSERT_FALSE(interrupt_waits());
  {
    InputEventSpeaker speaker(fd);
    speaker.tone(587);
    EXPECT_TRUE(interrupt_waits());
    speaker.off();
    EXPECT_FALSE(interrupt_waits());
    // The tone is left sounding on purpose, so the destructor's off must release the signals.
    speaker.tone(784);
  }
  EXPECT_FALSE(interrupt_waits());  // the speaker switched off as it went
}

}  // namespace
}  // namespace zenk::platform
