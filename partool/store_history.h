#pragma once
// The ST lines that give the standard-text store back: its entries, and,
// where deleted texts left bytes behind the store's end, a run of lines
// before them that leaves the same bytes there.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zenk::par {

struct StorePlan {
  std::vector<std::string> values;  // the values of the ST lines, in order
  std::vector<std::string> notes;   // what no ST line gives
  std::string history_comment;      // set when the first lines rebuild old bytes
};

StorePlan plan_store(std::span<const std::uint8_t> store);

}  // namespace zenk::par
