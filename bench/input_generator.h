#pragma once
// Reproducible inputs for the benchmark: a large SCC.INI over every kind of
// keyword, and a large help file with cross-references.

#include <cstdint>
#include <string>

namespace zenk::bench {

// An INI file of `lines` lines (CR LF), made from a fixed seed.
std::string generate_ini(unsigned lines, std::uint32_t seed);

// A help file of `topics` topics of `lines_per_topic` lines each, head
// included, with room in front of the first topic for its index.
std::string generate_help(unsigned topics, unsigned lines_per_topic, std::uint32_t seed);

}  // namespace zenk::bench
