// The one session a page's program runs in; see web_session.h.

#include <cstdlib>

#include "platform/web_session.h"

extern "C" char** environ;

namespace zenk::platform::web {

namespace {

struct Session {
  VirtualFileSystem folder;
  std::string output;
  std::string error;
};

// Removes every variable, one at a time: emscripten's C library has no
// clearenv.
void clear_environment() {
  while (environ != nullptr && environ[0] != nullptr) {
    const char* first = environ[0];
    const std::string entry = first;
    ::unsetenv(entry.substr(0, entry.find('=')).c_str());
    if (environ != nullptr && environ[0] == first) break;  // not a NAME=VALUE entry
  }
}

Session& session() {
  static Session the_session;
  return the_session;
}

}  // namespace

void begin_session() {
  session() = Session{};
  // The module starts with an environment of its own (a user, a home, a
  // language taken from the browser); none of it may reach a run.
  clear_environment();
}

VirtualFileSystem& folder() { return session().folder; }

const std::string& collected(ConsoleStream stream) {
  return stream == ConsoleStream::Error ? session().error : session().output;
}

void collect(ConsoleStream stream, std::string_view bytes) {
  (stream == ConsoleStream::Error ? session().error : session().output).append(bytes);
}

void set_environment(const char* name, const char* value) { ::setenv(name, value, 1); }

}  // namespace zenk::platform::web
