// Writes the generated configurations that the web core's tests compile both
// natively and in the core. write-fixtures COUNT writes COUNT of them to
// standard output, each as a line "INI <size>" and its bytes: different
// lengths and seeds, every third one from the generator that makes every
// other line a refused or cut value.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/input_generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-fixtures COUNT\n");
    return 2;
  }
  const unsigned count = static_cast<unsigned>(std::atoi(argv[1]));
  for (unsigned i = 0; i < count; ++i) {
    const unsigned lines = 10 + (i * 37) % 300;
    const std::string ini = i % 3 == 2 ? zenk::bench::generate_hard_ini(lines, i + 1)
                                       : zenk::bench::generate_ini(lines, i + 1);
    std::printf("INI %zu\n", ini.size());
    std::fwrite(ini.data(), 1, ini.size(), stdout);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
