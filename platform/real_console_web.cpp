// Standard output and standard error in the browser: collected for the page,
// as a pipe would take them (no terminal, bytes as written).

#include <string>

#include "platform/console.h"
#include "platform/web_session.h"

namespace zenk::platform {

RealConsole::RealConsole(ConsoleStream stream) : fd_(stream == ConsoleStream::Error ? 2 : 1) {}

RealConsole::~RealConsole() { flush(); }

void RealConsole::write_name(std::string_view shown_name) { write(shown_name); }

void RealConsole::write(std::string_view bytes) {
  web::collect(fd_ == 2 ? ConsoleStream::Error : ConsoleStream::Output, bytes);
}

void RealConsole::flush() {}

std::string RealConsole::failure() const { return {}; }

void RealConsole::write_all(std::string_view bytes) { write(bytes); }

// Nothing reads the output while the program runs, so no reader can leave.
void keep_running_when_reader_leaves() {}
void end_when_reader_leaves() {}

bool console_shows_cp437(const Console&) { return false; }

}  // namespace zenk::platform
