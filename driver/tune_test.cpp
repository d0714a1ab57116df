/*
 * Tests the tune player and where the tune falls in a whole run. The unit tests check the speaker
 * calls directly. The run tests log port reads, port writes and speaker events in one shared
 * EventLog in call order, so a test can tell whether the card probe finished before the first tone
 * and whether SCC.PAR existed by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/side_jobs.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk {
namespace {

using Note = platform::RecordingSpeaker::Note;

const std::vector<Note> kExpectedTune{
    {50, 587, 80}, {50, 784, 160},  {50, 784, 80},  {50, 987, 160},
    {50, 987, 80}, {50, 1174, 240}, {50, 987, 160},
};

TEST(Tune, SevenNotesEachAfterFiftyMillisecondsOfSilence) {
  platform::RecordingSpeaker speaker;
  play_tune(speaker);
  EXPECT_EQ(speaker.notes(), kExpectedTune);
  EXPECT_TRUE(speaker.silent_at_end());
}

TEST(Tune, NoteIsPauseToneWaitOff) {
  platform::RecordingSpeaker speaker;
  play_note(speaker, 440, 123);
  using K = platform::RecordingSpeaker::Kind;
  EXPECT_EQ(speaker.events, (std::vector<platform::RecordingSpeaker::Event>{
                                {K::Wait, 50}, {K::Tone, 440}, {K::Wait, 123}, {K::Off, 0}}));
}

// Port accesses and speaker events in one list, in the order they happen.
struct EventLog {
  std::vector<std::string> entries;
  // Index of the first entry starting with prefix, or entries.size() when none does; rfind at
  // position 0 only tests for a prefix.
  std::size_t first(const std::string& prefix) const {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return static_cast<std::size_t>(it - entries.begin());
  }
  std::size_t last(const std::string& prefix) const {
    // Counting down from the size stops the unsigned index after entry 0 instead of letting it
    // wrap; returns the size when no entry matches.
    for (std::size_t i = entries.size(); i-- > 0;) {
      if (entries[i].rfind(prefix, 0) == 0) return i;
    }
    return entries.size();
  }
};

class LoggingBus final : public platform::PortIo {
 public:
  explicit LoggingBus(EventLog& log) : log_(log) {}
  // Each read is logged before it answers 0xFF, so every access keeps its place among the speaker
  // events.
  std::uint8_t in(std::uint16_t port) override {
    log_.entries.push_back("port in " + std::to_string(port));
    return 0xFF;
  }
  void out(std::uint16_t port, std::uint8_t) override {
    log_.entries.push_back("port out " + std::to_string(port));
  }

 private:
  EventLog& log_;
};

struct RunFixture {
  EventLog log;
  platform::VirtualFileSystem fs;
  platform::StringConsole console;
  LoggingBus ports{log};
  platform::RecordingSpeaker speaker;
  platform::VectorMemory memory{0x20000};
  // Member order matters: log comes before ports and every service before services, so each
  // reference binds to an object already constructed.
  Services services{fs, console, ports, speaker, memory};
  bool par_existed_at_first_tone = false;

  RunFixture() {
    fs.add("/home/SCC.INI", "PACLEN 128\n");
    speaker.listener = [this](const platform::RecordingSpeaker::Event& e) {
      // The check runs before this event is pushed, so first("tone") equals the size only for the
      // run's first tone.
      if (e.kind == platform::RecordingSpeaker::Kind::Tone &&
          log.first("tone") == log.entries.size()) {
        par_existed_at_first_tone = fs.find("/home/SCC.PAR") != nullptr;
      }
      log.entries.push_back(e.kind == platform::RecordingSpeaker::Kind::Tone ? "tone" : "speaker");
    };
  }
  int run(std::vector<std::string> args) {
    return run_program(std::move(args), services, "/home/");
  }
};

TEST(Tune, PlaysOnceAfterTheProbeAndBeforeTheFileIsWritten) {
  RunFixture f;
  EXPECT_EQ(f.run({"-d", "-D"}), 0) << f.console.text();
  EXPECT_EQ(f.speaker.notes(), kExpectedTune);  // once, however many -d
  EXPECT_FALSE(f.par_existed_at_first_tone);
  ASSERT_NE(f.fs.find("/home/SCC.PAR"), nullptr);
  // Every access of the card probe comes before the first note.
  std::size_t last_port = f.log.last("port");
  // last returns the size when no port was touched, and then there is nothing to order.
  if (last_port != f.log.entries.size()) {
    EXPECT_LT(last_port, f.log.first("tone"));
  }

  RunFixture plain;  // the tune prints nothing
  plain.run({});
  EXPECT_EQ(f.console.text(), plain.console.text());
}

TEST(Tune, SilentWithoutDOrWhenTheRunEndsEarly) {
  // Without -d there is no tune; with -d, both -x and -b end the run before it would play.
  for (auto args : std::vector<std::vector<std::string>>{{}, {"-d", "-x"}, {"-d", "-b"}}) {
    RunFixture f;
    f.run(args);
    EXPECT_TRUE(f.speaker.events.empty()) << (args.empty() ? "" : args.back());
  }
  RunFixture usage;
  EXPECT_EQ(usage.run({"-d", "-x"}), 2);
  // rfind at 0 returning 0 means the console text starts with the usage line.
  EXPECT_EQ(usage.console.text().rfind("ZENK.EXE  erzeugt", 0), 0u);
  EXPECT_EQ(usage.fs.find("/home/SCC.PAR"), nullptr);
}

}  // namespace
}  // namespace zenk
