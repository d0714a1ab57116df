#pragma once
// Reproducible inputs for the benchmark: large SCC.INI files and large help
// files with cross-references, each made from a fixed seed.

#include <cstdint>
#include <string>

namespace zenk::bench {

// An INI file of `lines` lines (CR LF) over every kind of keyword.
std::string generate_ini(unsigned lines, std::uint32_t seed);

// An INI file of `lines` lines where every other line is reported (wrong
// numbers, unknown words, bad addresses, over-long lines and texts), and the
// lines between add, replace and delete standard texts in a store kept
// nearly full.
std::string generate_hard_ini(unsigned lines, std::uint32_t seed);

// An INI file of `lines` lines that lint finds nothing in: a whole
// configuration, each field set once, among notes in comments and blank
// lines, as a heavily commented station file has them.
std::string generate_clean_ini(unsigned lines, std::uint32_t seed);

enum class HelpShape {
  Plain,          // a cross-reference on every fourth line
  TwoReferences,  // two cross-references on every line
  LongLines,      // every line several 79-character pieces long
};

// A help file of `topics` topics of `lines_per_topic` lines each, head
// included, with room in front of the first topic for its index.
std::string generate_help(unsigned topics, unsigned lines_per_topic, std::uint32_t seed,
                          HelpShape shape = HelpShape::Plain);

}  // namespace zenk::bench
