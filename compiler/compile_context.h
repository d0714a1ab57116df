#pragma once
// What a value handler works on: the active block, the run state, the bound
// target table, the console, where findings go, and the line being compiled.

#include <cstdint>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "compiler/console_voice.h"
#include "compiler/findings.h"
#include "platform/console.h"

namespace zenk {

struct CompileContext {
  BlockView block;
  RunState& state;
  const TargetTable& targets;
  platform::Console& console;
  FindingSink* findings = nullptr;  // lint's collecting sink; null: zenk's console voice
  LinePlace place{};                // where the current piece stands in the file
  ConsoleVoice voice{console, block};

  // Where the compile's findings go.
  FindingSink& sink() { return findings != nullptr ? *findings : voice; }
};

// One line on its way through compile_line.
struct CompileLine {
  CompileContext& ctx;
  const char* text;             // the whole line as handed to compile_line
  std::uint16_t type;           // its keyword type
  const char* value = nullptr;  // where its value begins (the keyword for type 0)
};

enum class Reason { Falsch, ZuHoch, ZuNiedrig };

// The line is refused: an error finding, which the console voice prints as
// the line diagnostic.
void report_bad_line(const CompileLine& line, Reason reason);

// Hands a finding about the line to the context's sink. The line and the
// columns come from the line's place; the columns cover [from, to) of the
// line's text, the whole value when from is null.
void report_finding(const CompileLine& line, Finding&& finding, const char* from = nullptr,
                    const char* to = nullptr);

// Tells a collecting sink of what stands behind `end` but blanks: the value
// was read from `read` up to `end`, and the rest is never read.
void report_rest_unread(const CompileLine& line, const char* read, const char* end);

// Tells a collecting sink that the line changes nothing, as its value lacks
// a part the keyword needs: at the value, or at the keyword when the value
// is empty.
void report_no_effect(const CompileLine& line);

// Tells a collecting sink that a slot, cell or list number [number, value)
// ran into the value behind it without a blank: the line reads as `index`
// with the value [value, end).
void report_number_runs_on(const CompileLine& line, const char* number, int index,
                           const char* value, const char* end);

// Tells a collecting sink that the line's value reached its field.
void report_stored(const CompileLine& line, int index = -1);

inline bool collecting(const CompileLine& line) { return line.ctx.findings != nullptr; }

}  // namespace zenk
