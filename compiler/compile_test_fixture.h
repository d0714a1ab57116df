#pragma once
// For the compiler's tests: a block filled with its defaults, bound targets,
// a console that collects the output, and lines compiled one at a time.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "compiler/compile_line.h"
#include "platform/console.h"
#include "platform/string_console.h"

namespace zenk::testing {

using Bytes = std::array<std::uint8_t, kBlockSize>;

// An expected change of the block: a byte, a word or a double word.
struct Change {
  std::size_t offset;
  std::uint32_t value;
  int size;
};
inline Change byte_at(std::size_t offset, std::uint32_t value) { return {offset, value, 1}; }
inline Change word_at(std::size_t offset, std::uint32_t value) { return {offset, value, 2}; }
inline Change dword_at(std::size_t offset, std::uint32_t value) { return {offset, value, 4}; }

inline Bytes with_changes(Bytes bytes, const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    for (int i = 0; i < c.size; ++i)
      bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
  }
  return bytes;
}

// Offsets where two blocks differ, for readable failures.
inline std::string differences(const Bytes& expected, const Bytes& actual) {
  std::string out;
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    if (expected[i] != actual[i]) {
      out += " @" + std::to_string(i) + ": " + std::to_string(expected[i]) + " -> " +
             std::to_string(actual[i]);
    }
  }
  return out;
}

// The diagnostic a refused line gives in German.
inline std::string diagnostic(std::uint32_t number, const std::string& reason,
                              const std::string& line) {
  return "Zeile " + std::to_string(number) + " " + reason + ": " + line + "\n";
}

class CompilerTest : public ::testing::Test {
 protected:
  Bytes bytes{};
  BlockView block{bytes};
  RunState state;
  TargetTable targets = (fill_defaults(block), bind_targets(block, state));
  platform::StringConsole console;
  CompileContext ctx{block, state, targets, console};

  // Compiles one line as line number `number` and returns what it printed.
  std::string compile(const std::string& text, std::uint32_t number = 1) {
    state.line_number = number;
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    console.clear();
    compile_line(ctx, line.data());
    return console.text();
  }
};

// Each line compiled on its own against a block with its defaults, after an
// optional setup line: the bytes it changes (nothing else may change) and the
// reason word it reports.
struct LineCase {
  const char* line;
  std::vector<Change> changes;
  const char* reason = nullptr;  // nullptr: the line prints nothing
  const char* setup = nullptr;
};

class LineCaseTest : public CompilerTest {
 protected:
  void check(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      fill_defaults(block);
      state.attribute_base = 0;
      if (c.setup) compile(c.setup);
      Bytes before = bytes;
      std::string out = compile(c.line);
      std::string expected_out = c.reason ? diagnostic(1, c.reason, c.line) : "";
      EXPECT_EQ(out, expected_out) << c.line;
      Bytes expected = with_changes(before, c.changes);
      EXPECT_TRUE(bytes == expected) << c.line << differences(expected, bytes);
    }
  }
};

}  // namespace zenk::testing
