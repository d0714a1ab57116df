/*
 * Builds benchmark inputs as whole strings from a std::mt19937 seeded by the caller, so one seed
 * always yields the same text, and ends every line with CR LF. generate_ini cycles ini_line
 * through its 24 kinds. generate_hard_ini interleaves reported_line, a few ini_line kinds and
 * StandardTextChurn, which follows the fill of a 2999-byte standard-text store. generate_clean_ini
 * spreads a fixed settings list among comment notes and blank lines. generate_help writes filler
 * room for an index, then topic heads and lines carrying ^TOPIC^ references.
 */
#include "bench/input_generator.h"

#include <array>
#include <cstdio>
#include <random>

namespace zenk::bench {

namespace {

// snprintf cuts the result at 199 characters plus its NUL; values the pattern does not use are
// ignored.
std::string format(const char* pattern, unsigned a, unsigned b = 0, unsigned c = 0) {
  char line[200];
  std::snprintf(line, sizeof line, pattern, a, b, c);
  return line;
}

// One line of each kind of value, cycled with changing numbers.
std::string ini_line(std::mt19937& rng, unsigned n) {
  // Each call advances rng and reduces its output modulo limit, giving 0 to limit - 1.
  auto r = [&](unsigned limit) { return static_cast<unsigned>(rng() % limit); };
  // The kind depends only on n, so every 24 lines repeat the kinds; for example, n = 25 gives case
  // 1, a TXDELAY line.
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
    // Case 23: a tab-led DISCTIME line with a value from 0 to 69999.
    default: return format("\tDISCTIME\t%u", r(70000));
  }
}

// A line that the compiler reports: a wrong number, an unknown word, a bad
// address or a text too long for its line.
std::string reported_line(std::mt19937& rng, unsigned n) {
  auto r = [&](unsigned limit) { return static_cast<unsigned>(rng() % limit); };
  // Callers pass n / 2, so the ten kinds repeat every 20 lines of the hard file.
  switch (n % 10) {
    // 257 to 5256, all above the 256 of the PACLEN default.
    case 0: return format("PACLEN %u", 257 + r(5000));
    case 1: return format("FRACK %u", 0);
    case 2: return format("DCALL %c%u", 'A' + r(26), r(10));
    case 3: return format("XYZZY%u %u", n, r(100));
    case 4: return format("PACLENS %u", r(256));
    case 5: return format("LINKS NODE%u %c", r(12), 'A' + r(26));
    case 6: return format("LINKS NODE%u FAR%u-%u", r(12), n, r(16));
    case 7: return format("WRITE x%u no slot number %u", r(10), n);
    // At least 180 characters, past the reader's 140-character line buffer, so the tail is read as
    // a separate line.
    case 8: {
      // Longer than a line may be: the rest comes as a line of its own.
      std::string line = format("BTEXT %u ", r(5));
      while (line.size() < 180) line += format("long beacon text %u ", n);
      return line;
    }
    // 200 to 1199 screen lines.
    default: return format("VLINES %u", 200 + r(1000));
  }
}

// The standard-text churn of the hard INI: a fixed set of keys whose texts
// are added, replaced and deleted, with the store's fill followed so that it
// stays near its 2999 bytes.
class StandardTextChurn {
 public:
  // Key k names letter 'A' + k / 10 and digit k % 10; for example, key 37 gives D7. A delete is
  // drawn only when the store is past kNearlyFull, the key holds a text, and r(3) is 0.
  std::string next(std::mt19937& rng) {
    auto r = [&](unsigned limit) { return static_cast<unsigned>(rng() % limit); };
    const unsigned key = r(kKeys);
    const char character = static_cast<char>('A' + key / 10);
    const char digit = static_cast<char>('0' + key % 10);
    if (used_ > kNearlyFull && length_[key] != 0 && r(3) == 0) {  // delete
      // Frees the text's length plus one byte, the amount an add charges.
      used_ -= length_[key] + 1;
      length_[key] = 0;
      return format("ST %c", static_cast<unsigned>(character)) + digit;
    }
    // Add or replace; the new text may not fit, which the compiler reports.
    const unsigned text = 8 + r(24);
    // The key letter, digit and blank plus the text; for example, a 10-letter text counts 13 and
    // adds 14 to used_.
    const unsigned length = 3 + text;
    // A replaced text is removed from the count first, so a new text that does not fit leaves the
    // key counted as empty.
    if (length_[key] != 0) used_ -= length_[key] + 1;
    length_[key] = 0;
    // Only a text that fits within 2999 bytes is counted; the line is emitted either way.
    if (used_ + length + 1 <= kStoreLimit) {
      length_[key] = length;
      used_ += length + 1;
    }
    std::string line = "ST ";
    // Half the time the letter is lower case.
    line += r(2) ? static_cast<char>(character + ('a' - 'A')) : character;
    line += digit;
    line += ' ';
    // The letters depend only on key and position, so texts are repeatable.
    for (unsigned i = 0; i < text; ++i) line += static_cast<char>('a' + (i * 7 + key) % 26);
    return line;
  }

 private:
  static constexpr unsigned kKeys = 160;  // A0 to P9
  static constexpr unsigned kStoreLimit = 2999;
  static constexpr unsigned kNearlyFull = 2850;
  std::array<unsigned, kKeys> length_{};
  unsigned used_ = 1;  // the leading CR
};

}  // namespace

std::string generate_ini(unsigned lines, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string ini;
  // 32 bytes a line is only a size estimate for reserve.
  ini.reserve(lines * 32);
  for (unsigned n = 0; n < lines; ++n) {
    ini += ini_line(rng, n);
    ini += "\r\n";
  }
  return ini;
}

std::string generate_hard_ini(unsigned lines, std::uint32_t seed) {
  std::mt19937 rng(seed);
  StandardTextChurn churn;
  std::string ini;
  ini.reserve(lines * 40);
  for (unsigned n = 0; n < lines; ++n) {
    // Odd lines are reported lines; of every six lines, n % 6 of 0 and 2 go to the churn and 4 to
    // an ordinary line.
    if (n % 2 == 1) {
      ini += reported_line(rng, n / 2);
    } else if (n % 6 == 4) {
      // One of the ordinary lines that compile cleanly.
      unsigned kind = static_cast<unsigned>(rng() % 12);
      // The drawn kind is 0 to 11, so only the first twelve ini_line kinds appear, and the draw
      // also advances the shared rng.
      ini += ini_line(rng, kind);
    } else {
      ini += churn.next(rng);
    }
    ini += "\r\n";
  }
  return ini;
}

std::string generate_clean_ini(unsigned lines, std::uint32_t seed) {
  // A whole configuration, each field set once, as the example has it.
  static constexpr const char* kSettings[] = {
      "MYCALL N0CALL N0CALL-1 N0CALL-7",
      "CONNECT N0NODE",
      "DCALL N0DIGI-2",
      "MCALLS N0CALL N1CALL-5 N2CALL",
      "CNOT N9AAA N9BBB-3",
      "BADRESS 0 N9CCC N9CCC-1",
      "BADRESS 1 N8DDD",
      "LINKS N0NODE 0 S",
      "LINKS N1NODE 1",
      "LINKS N2NODE N0NODE",
      "BTEXT 0 N0CALL terminal - mail and chat welcome",
      "BTEXT 1 Club net every Tuesday at 19:30 local time",
      "L2CTEXT Hello, this is the N0CALL terminal. The operator will be with you soon.",
      "WRITE 0 N0CALL",
      "WRITE 1 73 and good luck",
      "RCMD d h i m q",
      "CTEXT C",
      "QTEXT off",
      "ST C Welcome to N0CALL. Type H for help.",
      "ST Q Thanks for the visit, 73!",
      "ST I1 Station: 10 W into a vertical antenna, locator JJ00AA",
      "ST I2 Terminal with a serial TNC on COM1",
      "GERMAN 1",
      "LOG on",
      "EXITLOG ja",
      "CBELL yes",
      "ECHO no",
      "KNAX aus",
      "ENGLISH off",
      "PACLEN 128",
      "FRACK 40",
      "RETRY 10",
      "MAXTXD 40",
      "IPOLL 80",
      "DISCTIME 600",
      "BUFFER 100",
      "TPORTS 4",
      "SAVEPORTS 3",
      "TXDELAY 0 25",
      "TXDELAY 1 30",
      "TAIL 0 3",
      "MAXFRAME 1 2",
      "HBAUD 1 9600",
      "MONITOR 0 1",
      "RS232 1",
      "COMBASE $3F8",
      "COMINT 4",
      "SATTRIB 11 0E",
      "CSELECT 26",
      "SATTRIB 9 1F"};
  constexpr unsigned kCount = sizeof kSettings / sizeof kSettings[0];
  std::mt19937 rng(seed);
  auto r = [&](unsigned limit) { return static_cast<unsigned>(rng() % limit); };
  std::string ini;
  ini.reserve(lines * 48);
  // Settings go on the last line of each block of `every` lines; with fewer lines than settings,
  // every is 1, every line is a setting, and the surplus settings are dropped.
  const unsigned every = lines / kCount > 0 ? lines / kCount : 1;
  unsigned setting = 0;
  for (unsigned n = 0; n < lines; ++n) {
    // A setting takes precedence over the blank-line rule.
    if (n % every == every - 1 && setting < kCount) {
      ini += kSettings[setting++];
    } else if (n % 7 == 6) {
      // A blank line between the notes.
    } else {
      ini += format("; note %u: antenna checked, SWR 1.%u, %u W into the dummy load", n, r(10),
                    5 + r(95));
    }
    ini += "\r\n";
  }
  return ini;
}

std::string generate_help(unsigned topics, unsigned lines_per_topic, std::uint32_t seed,
                          HelpShape shape) {
  std::mt19937 rng(seed);
  auto topic = [&] { return static_cast<unsigned>(rng() % topics); };
  std::string help;
  // Room for the index: an index line, a cell of the topic page and some
  // spare for every topic.
  const unsigned room = 40 * topics + 512;
  for (unsigned used = 0; used < room; used += 42)
    help += "(room for the index of this file)   \r\n";
  for (unsigned t = 0; t < topics; ++t) {
    // The head is the topic's first line, so the loop below starts at 1.
    help += format("\\\\TOPIC%u\r\n", t);
    for (unsigned l = 1; l < lines_per_topic; ++l) {
      switch (shape) {
        case HelpShape::Plain: {
          // Drawn on every line, even where no reference is written, so the rng sequence does not
          // depend on l.
          const unsigned other = topic();
          if (l % 4 == 0) {
            help += format("See also ^TOPIC%u^ and the text that follows it.", other);
          } else {
            help += format("Line %u of topic %u explains one setting of the terminal.", l, t);
          }
          break;
        }
        case HelpShape::TwoReferences:
          // The second reference is written in lower case.
          help +=
              format("Line %u: see ^TOPIC%u^ and ^topic%u^ for the details.", l, topic(), topic());
          break;
        case HelpShape::LongLines: {
          // Two to four pieces of 79 characters, a reference in the first.
          const unsigned pieces = 2 + static_cast<unsigned>(rng() % 3);
          std::string line = format("Line %u of topic %u, see ^TOPIC%u^; ", l, t, topic());
          while (line.size() < pieces * 79 - 10) line += "the text runs on and on. ";
          help += line;
          break;
        }
      }
      help += "\r\n";
    }
  }
  return help;
}

}  // namespace zenk::bench
