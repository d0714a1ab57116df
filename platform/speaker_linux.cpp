#include "platform/speaker.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

namespace zenk::platform {

namespace {

// The clock of the PC's programmable interval timer; the console's sound
// request takes the timer's divisor, not the frequency.
constexpr unsigned long kTimerClock = 1193180;

void sleep_ms(unsigned milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// While a tone sounds, Ctrl-C and the other stop signals wait: they take
// effect once the speaker is off again, so an interrupted tune never leaves
// the speaker sounding after the program has gone.
sigset_t g_mask_before_tone;
bool g_signals_held = false;

void hold_stop_signals() {
  if (g_signals_held) return;
  sigset_t stop;
  sigemptyset(&stop);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stop, signal);
  g_signals_held = ::sigprocmask(SIG_BLOCK, &stop, &g_mask_before_tone) == 0;
}

void release_stop_signals() {
  if (!g_signals_held) return;
  g_signals_held = false;
  ::sigprocmask(SIG_SETMASK, &g_mask_before_tone, nullptr);
}

int open_for_writing(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

// Tone through the console or a virtual terminal.
class ConsoleSpeaker final : public Speaker {
 public:
  explicit ConsoleSpeaker(int fd) : fd_(fd) {}
  ~ConsoleSpeaker() override {
    off();
    ::close(fd_);
  }
  ConsoleSpeaker(const ConsoleSpeaker&) = delete;
  ConsoleSpeaker& operator=(const ConsoleSpeaker&) = delete;

  void tone(unsigned hertz) override {
    if (hertz == 0) {
      off();
      return;
    }
    unsigned long divisor = kTimerClock / hertz;
    if (divisor == 0) divisor = 1;
    hold_stop_signals();
    ::ioctl(fd_, KIOCSOUND, divisor);
  }
  void off() override {
    ::ioctl(fd_, KIOCSOUND, 0UL);
    release_stop_signals();
  }
  void wait_ms(unsigned milliseconds) override { sleep_ms(milliseconds); }

  // Opens path and keeps it when the sound request is accepted there.
  static std::unique_ptr<Speaker> try_open(const std::string& path) {
    int fd = open_for_writing(path);
    if (fd < 0) return nullptr;
    if (::ioctl(fd, KIOCSOUND, 0UL) != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<ConsoleSpeaker>(fd);
  }

 private:
  int fd_;
};

bool write_event(int fd, unsigned short type, unsigned short code, int value) {
  input_event event;
  std::memset(&event, 0, sizeof event);
  event.type = type;
  event.code = code;
  event.value = value;
  return ::write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Names of the entries of a folder that satisfy keep, folder prefixed.
template <typename Keep>
std::vector<std::string> entries(const std::string& folder, Keep keep) {
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (keep(name)) found.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  return found;
}

bool can_play_tones(int fd) {
  unsigned long bits = 0;
  if (::ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), &bits) < 0) return false;
  return (bits >> SND_TONE) & 1UL;
}

bool is_pc_speaker(int fd) {
  char name[64] = {};
  if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return false;
  return std::strstr(name, "Speaker") != nullptr || std::strstr(name, "pcspkr") != nullptr;
}

// The PC-speaker event device: first the link the system names after it,
// then every event device whose name says speaker and that plays tones.
std::unique_ptr<Speaker> open_input_speaker() {
  for (const std::string& path : entries("/dev/input/by-path", [](const std::string& n) {
         return ends_with(n, "-event-spkr");
       })) {
    int fd = open_for_writing(path);
    if (fd < 0) continue;
    if (write_event(fd, EV_SND, SND_TONE, 0)) return std::make_unique<InputEventSpeaker>(fd);
    ::close(fd);
  }
  for (const std::string& path :
       entries("/dev/input", [](const std::string& n) { return n.rfind("event", 0) == 0; })) {
    int fd = open_for_writing(path);
    if (fd < 0) continue;
    if (is_pc_speaker(fd) && can_play_tones(fd) && write_event(fd, EV_SND, SND_TONE, 0)) {
      return std::make_unique<InputEventSpeaker>(fd);
    }
    ::close(fd);
  }
  return nullptr;
}

}  // namespace

void SilentSpeaker::wait_ms(unsigned milliseconds) { sleep_ms(milliseconds); }

InputEventSpeaker::~InputEventSpeaker() {
  off();
  ::close(fd_);
}

void InputEventSpeaker::tone(unsigned hertz) {
  if (hertz != 0) hold_stop_signals();
  if (write_event(fd_, EV_SND, SND_TONE, static_cast<int>(hertz))) {
    write_event(fd_, EV_SYN, SYN_REPORT, 0);
  }
  if (hertz == 0) release_stop_signals();
}

void InputEventSpeaker::wait_ms(unsigned milliseconds) { sleep_ms(milliseconds); }

std::unique_ptr<Speaker> make_speaker() {
  for (const char* path : {"/dev/console", "/dev/tty0", "/dev/tty"}) {
    if (auto speaker = ConsoleSpeaker::try_open(path)) return speaker;
  }
  if (auto speaker = open_input_speaker()) return speaker;
  return std::make_unique<SilentSpeaker>();
}

}  // namespace zenk::platform
