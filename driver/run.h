#pragma once
// The program's run: options, then one side job or the compile.

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/ports.h"
#include "platform/resident_memory.h"
#include "platform/speaker.h"

namespace zenk {

// Every OS effect of a run goes through these.
struct Services {
  platform::FileSystem& files;
  platform::Console& console;
  platform::PortIo& ports;
  platform::Speaker& speaker;
  platform::ResidentMemory& memory;
};

// Exit status: 0 the job ran; 1 an input file named for the job is missing,
// the output could not be written, or a "Fatal:" line refused the job;
// 2 after the usage text.
int run_program(std::vector<std::string> args, Services& services, const std::string& home);

void print_usage(platform::Console& console);

}  // namespace zenk
