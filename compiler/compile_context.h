#pragma once
// What a value handler works on: the active block, the run state, the bound
// target table, the console, and the line being compiled.

#include <cstdint>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "platform/console.h"

namespace zenk {

struct CompileContext {
  BlockView block;
  RunState& state;
  const TargetTable& targets;
  platform::Console& console;
};

// One line on its way through compile_line.
struct CompileLine {
  CompileContext& ctx;
  const char* text;    // the whole line as handed to compile_line
  std::uint16_t type;  // its keyword type
};

enum class Reason { Falsch, ZuHoch, ZuNiedrig };

// The reason word, the same in both languages.
const char* reason_word(Reason reason);

// Prints the line diagnostic, German or English by the ENGLISH byte of the
// active block at the moment of printing.
void report_bad_line(const CompileLine& line, Reason reason);

}  // namespace zenk
