#include "bench/input_generator.h"

#include <array>
#include <cstdio>
#include <random>

namespace zenk::bench {

namespace {

std::string format(const char* pattern, unsigned a, unsigned b = 0, unsigned c = 0) {
  char line[200];
  std::snprintf(line, sizeof line, pattern, a, b, c);
  return line;
}

// One line of each kind of value, cycled with changing numbers.
std::string ini_line(std::mt19937& rng, unsigned n) {
  auto r = [&](unsigned limit) { return static_cast<unsigned>(rng() % limit); };
  switch (n % 24) {
    case 0: return format("PACLEN %u", 1 + r(300));
    case 1: return format("TXDELAY %u %u", r(6), r(100));
    case 2: return std::string("LOG ") + (r(2) ? "ON" : "AUS");
    case 3: return format("FRACK $%X", 10 + r(190));
    case 4: return format("MYCALL N%uCALL-%u", r(10), r(16));
    case 5: return format("MCALLS N%uAA N%uBB-2 N%uCC-15", r(10), r(10), r(10));
    case 6: return format("LINKS NODE%u %u S", r(12), r(10));
    case 7: return format("BTEXT %u Beacon text number %u from the club station", r(5), n);
    case 8: return format("WRITE %u connect text %u", r(10), n);
    case 9:
      return r(2) ? format("ST %c%u standard text %u", 'A' + r(26), r(10), n)
                  : format("ST %c standard text number %u", 'A' + r(26), n);
    case 10: return format("SATTRIB %u %X", r(39), r(256));
    case 11: return format("MONITOR %u %u,%u", r(32), r(32), r(32));
    case 12: return "; a comment line that the reader cuts off";
    case 13: return "";
    case 14: return format("CTEXT %c", 'a' + r(26));
    case 15: return format("HBAUD %u %u", r(5), 1200 * (1 + r(8)));
    case 16: return format("DCALL N%uDIGI-%u", r(10), r(16));
    case 17: return format("CNOT N%uBAD N%uWORSE", r(10), r(10));
    case 18: return format("BADRESS %u N%uXX-%u", r(5), r(10), r(16));
    case 19: return format("RCMD remote command list %u", n);
    case 20: return format("L2CTEXT Welcome to the mailbox, line %u", n);
    case 21: return format("VLINES %u ; screen lines", 20 + r(60));
    case 22: return format("UNKNOWN%u value", n);
    default: return format("\tDISCTIME\t%u", r(70000));
  }
}

}  // namespace

std::string generate_ini(unsigned lines, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string ini;
  ini.reserve(lines * 32);
  for (unsigned n = 0; n < lines; ++n) {
    ini += ini_line(rng, n);
    ini += "\r\n";
  }
  return ini;
}

std::string generate_help(unsigned topics, unsigned lines_per_topic, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string help;
  // Room for the index: an index line, a cell of the topic page and some
  // spare for every topic.
  const unsigned room = 40 * topics + 512;
  for (unsigned used = 0; used < room; used += 42) help += "(room for the index of this file)   \r\n";
  for (unsigned t = 0; t < topics; ++t) {
    help += format("\\\\TOPIC%u\r\n", t);
    for (unsigned l = 1; l < lines_per_topic; ++l) {
      unsigned other = static_cast<unsigned>(rng() % topics);
      if (l % 4 == 0) {
        help += format("See also ^TOPIC%u^ and the text that follows it.\r\n", other);
      } else {
        help += format("Line %u of topic %u explains one setting of the terminal.\r\n", l, t);
      }
    }
  }
  return help;
}

}  // namespace zenk::bench
