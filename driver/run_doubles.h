#pragma once
// For the driver's tests: a whole run on test doubles, with the home
// directory /home/ and a memory image of 128 KiB filled with 0xEE.

#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk::testing {

struct RunDoubles {
  platform::VirtualFileSystem fs;
  platform::StringConsole console;
  platform::FloatingBus ports;
  platform::RecordingSpeaker speaker;
  platform::VectorMemory memory{0x20000, 0xEE};
  Services services{fs, console, ports, speaker, memory};

  int run(std::vector<std::string> args) {
    return run_program(std::move(args), services, "/home/");
  }
};

}  // namespace zenk::testing
