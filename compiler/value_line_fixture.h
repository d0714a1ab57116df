#pragma once
// A compile context around a freshly defaulted block, for driving value
// handlers one line at a time the way compile_line hands them over.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "compiler/compile_context.h"
#include "platform/console.h"
#include "platform/string_console.h"

namespace zenk::testing_support {

class ValueLineFixture {
 public:
  using Handler = void (*)(const CompileLine&, char*);

  ValueLineFixture() {
    fill_defaults(block);
    targets = bind_targets(block, state);
  }

  // Compiles "KEYWORD value" with the handler; the value text is mutable as
  // compile_line leaves it.
  void run(Handler handler, std::uint16_t type, std::string_view value) {
    line_text = std::string(keyword_name(type)) + " " + std::string(value);
    ++state.line_number;
    CompileLine line{ctx, line_text.c_str(), type};
    handler(line, line_text.data() + keyword_name(type).size() + 1);
  }

  std::string bytes_at(std::size_t offset, std::size_t size) const {
    return std::string(reinterpret_cast<const char*>(storage.data()) + offset, size);
  }

  std::array<std::uint8_t, kBlockSize> storage{};
  BlockView block{storage};
  RunState state;
  TargetTable targets;
  platform::StringConsole console;
  CompileContext ctx{block, state, targets, console};
  std::string line_text;
};

}  // namespace zenk::testing_support
