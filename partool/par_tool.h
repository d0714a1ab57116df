#pragma once
// The zenk-par program: show, ini, diff and check on parameter files.

#include <string>
#include <vector>

#include "platform/byte_streams.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace zenk::par {

struct ToolServices {
  platform::FileSystem& files;
  platform::Console& out;  // standard output
  platform::Console& err;  // standard error
  // From the environment: ZENK_PORTS, the message locale (LC_ALL, else
  // LC_MESSAGES, else LANG), and whether NO_COLOR is set.
  std::string ports_setting{};
  std::string locale{};
  bool no_colour = false;
  // The console shows code page 437 itself (the Windows console); else lint
  // writes UTF-8.
  bool cp437_console = false;
  // Standard input and output as bytes, for lsp; none where the program
  // has no such streams.
  platform::ByteStreams* streams = nullptr;
};

// The exit status of every command of zenk-par.
inline constexpr int kClean = 0;    // done: no difference, no finding (lint: no error)
inline constexpr int kFound = 1;    // differences, faults, or findings that fail the run
inline constexpr int kTrouble = 2;  // wrong use, or a file that cannot be read or used

// Exit status: kClean done (diff: no difference; check: no finding), kFound
// diff found differences or check found faults, kTrouble bad use or a file
// that is not a usable parameter file.
int run_par_tool(const std::vector<std::string>& args, ToolServices& services);

}  // namespace zenk::par
