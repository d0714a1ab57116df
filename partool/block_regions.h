#pragma once
// The block cut into named stretches that together cover every byte, so
// that a difference or a finding in any byte can be named.

#include <cstddef>
#include <string>
#include <vector>

namespace zenk::par {

struct Region {
  std::string name;
  std::size_t offset;
  std::size_t size;
};

// Every stretch once, in block order; a link entry has three stretches of
// one name (route, callsign, mode).
const std::vector<Region>& block_regions();

// The name of the stretch that holds a byte.
const std::string& region_of(std::size_t offset);

}  // namespace zenk::par
