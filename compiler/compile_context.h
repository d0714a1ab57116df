#pragma once
// What a value handler works on: the active block, the run state, the bound
// target table, the console, and the line being compiled.

#include <cstdint>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "compiler/findings.h"
#include "platform/console.h"

namespace zenk {

struct CompileContext {
  BlockView block;
  RunState& state;
  const TargetTable& targets;
  platform::Console& console;
  FindingSink* findings = nullptr;  // only a lint run collects findings
  LinePlace place{};                // where the current piece stands in the file
};

// One line on its way through compile_line.
struct CompileLine {
  CompileContext& ctx;
  const char* text;             // the whole line as handed to compile_line
  std::uint16_t type;           // its keyword type
  const char* value = nullptr;  // where its value begins (the keyword for type 0)
};

enum class Reason { Falsch, ZuHoch, ZuNiedrig };

// The reason word, the same in both languages.
const char* reason_word(Reason reason);

// Prints the line diagnostic, German or English by the ENGLISH byte of the
// active block at the moment of printing.
void report_bad_line(const CompileLine& line, Reason reason);

// Hands a finding about the line to the sink, when there is one. The line
// and the columns come from the line's place; the columns cover [from, to)
// of the line's text, the whole value when from is null.
void report_finding(const CompileLine& line, Finding finding, const char* from = nullptr,
                    const char* to = nullptr);

// Tells the sink that the line's value reached its field.
void report_stored(const CompileLine& line, int index = -1);

inline bool collecting(const CompileLine& line) { return line.ctx.findings != nullptr; }

}  // namespace zenk
