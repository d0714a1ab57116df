// Writes the generated inputs of the page's tests: make_inputs DIR COUNT
// gives DIR/GEN_01.INI ... of varied length, every third one of the hard
// kind (refused values, over-long lines, a busy standard-text store), and a
// help file not yet indexed, DIR/help/TERMHELP.SCC.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/input_generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_inputs DIR COUNT\n");
    return 2;
  }
  const std::string dir = argv[1];
  const unsigned count = static_cast<unsigned>(std::stoul(argv[2]));
  for (unsigned i = 1; i <= count; ++i) {
    const unsigned lines = 5 + (i * 37) % 400;
    const std::string text = i % 3 == 0 ? zenk::bench::generate_hard_ini(lines, 100 + i)
                                        : zenk::bench::generate_ini(lines, 100 + i);
    char name[32];
    std::snprintf(name, sizeof name, "/GEN_%02u.INI", i);
    std::ofstream(dir + name, std::ios::binary) << text;
  }
  std::ofstream(dir + "/help/TERMHELP.SCC", std::ios::binary)
      << zenk::bench::generate_help(24, 30, 7, zenk::bench::HelpShape::TwoReferences);
  return 0;
}
