#pragma once
// The option scan: left to right, each argument upper-cased, its second
// character selects the option; an option that ends the run stops the scan.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenk {

// Usage is a mistake (exit 2); Help is a request for the usage text (exit 0).
enum class Job { Compile, ListKeywords, IndexHelp, EchoLines, Usage, Help, Version };

struct Options {
  Job job = Job::Compile;
  std::string ini_name = "SCC.INI";
  std::string par_name = "SCC.PAR";
  bool memory_mode = false;
  // The -p far address when digits were given; digits beyond 32 bits make
  // an address that no memory holds.
  std::optional<std::uint64_t> block_address;
  unsigned tune_requests = 0;
};

// Scans the arguments (the program name already dropped). Arguments up to
// the one that ends the run are upper-cased in place.
Options scan_options(std::vector<std::string>& args);

}  // namespace zenk
