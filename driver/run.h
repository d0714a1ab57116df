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

// The installed program, started from the installation's bindir (by its bare
// name on the PATH): that folder is no configuration folder, and the
// program reads and writes no data file there. `examples` is the folder of
// the installed examples, named in the advice.
struct InstalledProgram {
  std::string examples;
};

// Exit status: 0 the job ran; 1 an input file named for the job is missing,
// the output could not be written, a "Fatal:" line refused the job, or the
// installed program was asked for a job on data files; 2 after the usage
// text.
int run_program(std::vector<std::string> args, Services& services, const std::string& home,
                const InstalledProgram* installed = nullptr);

void print_usage(platform::Console& console);

}  // namespace zenk
