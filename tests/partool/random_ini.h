/*
 * Builds pseudo-random SCC.INI text from a 32-bit seed, so the same seed always gives the same
 * file. RandomIni keeps a single xorshift state; file() draws a line count and calls line() for
 * each line, which picks a keyword family and fills in values through number_text, callsign,
 * address_list, text and filled. Every helper draws from that one state, so the number and order
 * of draws fixes the output: adding or moving a draw anywhere changes every file made after it for
 * a given seed. The values range over accepted and rejected ones alike, and nothing here checks
 * which is which.
 */
#pragma once
// For the tests: SCC.INI files made from a seed, over every kind of keyword,
// with good and bad values, repeated keys, shortened texts and lists,
// deletions of standard texts, texts that fill their line, abbreviated
// keywords, comments, tabs and words that are no keyword.

#include <cstdint>
#include <string>
#include <vector>

namespace zenk::par::testing {

class RandomIni {
 public:
  // A zero seed becomes 1 because xorshift32 started at 0 stays 0 forever.
  explicit RandomIni(std::uint32_t seed) : state_(seed ? seed : 1) {}

  // One INI file, lines ended by "\n".
  std::string file() {
    std::string out;
    // From 0 to 69 lines, so an empty file is one of the outcomes.
    unsigned lines = below(70);
    for (unsigned i = 0; i < lines; ++i) out += line() + "\n";
    return out;
  }

 private:
  // xorshift32: the same numbers on every platform and library.
  std::uint32_t next() {
    // The shifts 13, 17 and 5 are the usual xorshift32 triple; a nonzero state never turns into
    // zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // For n == 0 it returns 0 without drawing, which avoids a modulo by zero.
  unsigned below(unsigned n) { return n == 0 ? 0 : next() % n; }
  // Draws 0 to 99, so chance(30) is true for draws 0 through 29, about 30 percent of the time.
  bool chance(unsigned percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(static_cast<unsigned>(items.size()))];
  }

  std::string number_text() {
    // Eight shapes: small, medium, past 16 bits (up to 69999), negative, hex with a "$" in either
    // letter case (for example "$4ff"), empty, a word that is not a number, and up to 1099.
    switch (below(8)) {
      case 0: return std::to_string(below(20));
      case 1: return std::to_string(below(300));
      case 2: return std::to_string(below(70000));
      case 3: return "-" + std::to_string(below(40000));
      case 4: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, chance(50) ? "$%x" : "$%X", below(0x500));
        return buffer;
      }
      case 5: return "";
      case 6: return "x" + std::to_string(below(9));
      default: return std::to_string(below(1100));
    }
  }

  char text_char(bool allow_lower) {
    static const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      .,:!?-+*/=#()<>'\"";
    static const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    unsigned r = below(100);
    // About 4 draws in 100 give a byte from 0x80 to 0xFF, one a tab and one a semicolon; with
    // lowercase allowed, draws 6 to 29 give a lowercase letter, and the rest come from plain,
    // where the repeated blanks make blanks common.
    if (r < 4) return static_cast<char>(0x80 + below(128));
    if (r < 5) return '\t';
    if (r < 6) return ';';
    if (allow_lower && r < 30) return lower[below(static_cast<unsigned>(lower.size()))];
    return plain[below(static_cast<unsigned>(plain.size()))];
  }

  std::string text(unsigned max_length) {
    std::string out;
    // The length runs from 0 to max_length inclusive.
    unsigned n = below(max_length + 1);
    for (unsigned i = 0; i < n; ++i) out.push_back(text_char(true));
    return out;
  }

  // A text keyword in full or as its shortest abbreviation, then one or
  // several blanks: the value behind them carries no blank in front.
  std::string keyword(const char* name, const char* shortest) {
    std::string out = chance(30) ? shortest : name;
    // In 30 percent of cases 2 to 5 blanks follow, otherwise exactly one.
    return out + std::string(chance(30) ? 2 + below(4) : 1, ' ');
  }

  // The line filled with text up to 139 or 140 characters: the reader takes
  // 140 characters into one piece, and the line end of a 140-character line
  // then reads as an empty line.
  std::string filled(std::string line) {
    // The fill comes from text_char, so it may hold tabs, semicolons and high bytes; a line that
    // is already longer than the length is returned unchanged.
    std::size_t length = chance(50) ? 139 : 140;
    while (line.size() < length) line.push_back(text_char(true));
    return line;
  }

  std::string callsign() {
    static const std::vector<std::string> pool = {
        "N0CALL", "N0NODE", "RELAY", "VIA", "V", "DB0ABC", "X", "AB", "n1xyz", "NODE7", "VA"};
    std::string call;
    if (chance(60)) {
      call = pick(pool);
    } else {
      unsigned n = 1 + below(8);
      for (unsigned i = 0; i < n; ++i) {
        char c = text_char(true);
        // Separators become 'Q', so a generated call stays a single list item and only the suffix
        // adds a hyphen.
        if (c == ' ' || c == ',' || c == ';' || c == '\t' || c == '-') c = 'Q';
        call.push_back(c);
      }
    }
    // Three of the twelve entries are empty, so about a quarter of calls get no suffix; the rest
    // include values such as -16, a letter and a bare hyphen.
    static const std::vector<std::string> suffixes = {"",   "",    "",    "-0",  "-1", "-7",
                                                      "-9", "-10", "-15", "-16", "-A", "-"};
    call += pick(suffixes);
    // The prefix ends in a blank, so the call then reads as two words.
    if (chance(5)) call = pick(std::vector<std::string>{"via ", "VA ", "v "}) + call;
    return call;
  }

  std::string address_list(unsigned max) {
    std::string out;
    // From 0 to max calls, separated by a comma and blank or by a blank alone.
    unsigned n = below(max + 1);
    for (unsigned i = 0; i < n; ++i) {
      if (i) out += chance(50) ? ", " : " ";
      out += callsign();
    }
    return out;
  }

  // An ST line: a key alone deletes; a key and a text, the text behind one
  // or several blanks, stores it; some texts fill the line.
  std::string standard_text_line() {
    static const std::string keys = "ABCQ0159Zx!";
    std::string line = keyword("ST", "S");
    // Keys include digits, a lowercase x and '!' besides capital letters.
    line.push_back(keys[below(static_cast<unsigned>(keys.size()))]);
    unsigned shape = below(10);
    // Shapes 0 to 3 append a digit 0 to 3 and shape 9 a hyphen; shapes 4 to 8 leave the key alone.
    if (shape < 4) line.push_back(static_cast<char>('0' + below(4)));
    if (shape == 9) line.push_back('-');
    // In 20 percent of cases the key stands alone, which is the deleting form.
    if (chance(20)) return line;
    line += std::string(chance(25) ? 2 + below(3) : 1, ' ');
    if (chance(15)) return filled(line);
    // Texts of up to 135 characters, behind the keyword, key and blanks, can run past 140
    // characters without going through filled().
    return line + text(chance(10) ? 135 : 40);
  }

  // A text line, now and then filled up to the end of the line.
  std::string text_line(std::string line, unsigned max_length) {
    return chance(10) ? filled(line) : line + text(max_length);
  }

  std::string line() {
    static const std::vector<std::string> numbers = {
        "MAXPOLLS", "MAXMULTI", "MAXTXD",   "XCHANNEL", "DISCTIME", "MSELECT",   "PARSAVE",
        "TINFO",    "LINKTIME", "RESPTIME", "FRACK",    "IPOLL",    "DAMA",      "TQUIT",
        "VADAPTER", "BUFFER",   "MBUFFER",  "RBUFFER",  "TBUFFER",  "NBUFFER",   "RS232",
        "D1LINES",  "D2LINES",  "TPORTS",   "NPORTS",   "SCCPORTS", "SAVEPORTS", "PACLEN",
        "ITIME",    "RETRY",    "CSELECT",  "DPORTS",   "VLINES",   "VCOLUMNS",  "WWRAP",
        "CRTSAVE",  "CWID",     "SCCBASE",  "SCCINT",   "SCCBASE2", "SCCINT2",   "COMBASE",
        "COMINT"};
    static const std::vector<std::string> switches = {
        "LOG",      "REMOTE", "GERMAN",  "MHEADER", "COMMAND",   "MINFOCUT", "ENGLISH", "INSMODE",
        "DOSCLEAR", "ECHO",   "EXITLOG", "KNAX",    "CBELL",     "ANSWER",   "BLINK",   "HDSENSE",
        "NTFILE",   "SYSLOG", "ROUTER",  "MOUSE",   "CMDPROMPT", "FULLSTAT"};
    static const std::vector<std::string> switch_values = {"0",    "1", "ON", "OFF", "ja",
                                                           "nein", "5", "23", "",    "x"};
    static const std::vector<std::string> per_port = {"TXDELAY",  "TAIL",    "DWAIT",  "BEACON",
                                                      "HBAUD",    "CARRIER", "TCHAN",  "MAXFRAME",
                                                      "EXCLUSIV", "XMITOK",  "QUARZIN"};
    static const std::vector<std::string> others = {"XMEMORY 5",   "NCALL X", "FOO 1",     "",
                                                    "; a comment", "   ,,",   "PACLEN,128"};
    // 22 outcomes weighted by the repeated case labels: numbers 3 in 22, switches, port values and
    // standard texts 2 each, and others only for outcome 21.
    switch (below(22)) {
      case 0:
      case 1:
      case 2: return pick(numbers) + (chance(10) ? "\t" : " ") + number_text();
      case 3:
      case 4: return pick(switches) + " " + pick(switch_values);
      case 5:
      case 6: {
        // The port runs from -1 to 6; in 20 percent of cases it is left out, so the value stands
        // where the port would be.
        std::string value = chance(80) ? std::to_string(static_cast<int>(below(8)) - 1) + " " : "";
        return pick(per_port) + " " + value + number_text();
      }
      case 7: {
        static const std::vector<std::string> values = {"x",  "Q", "off",  "AUS",
                                                        "xy", "",  "\xE1", "7"};
        return std::string(chance(50) ? "CTEXT " : "QTEXT ") + pick(values);
      }
      case 8: {
        char buffer[32];
        // The first number runs from -2 to 42 and the hex value up to 0x12F; these draws are spent
        // even when the CSELECT form is returned.
        std::snprintf(buffer, sizeof buffer, "SATTRIB %d %X", static_cast<int>(below(45)) - 2,
                      below(0x130));
        return chance(15) ? "CSELECT " + std::to_string(below(35)) : std::string(buffer);
      }
      case 9: {
        std::string out = "MONITOR";
        unsigned n = 1 + below(5);
        // 1 to 5 numbers from 0 to 33; 5 percent of lines end in a word that is not a number.
        for (unsigned i = 0; i < n; ++i) out += " " + std::to_string(below(34));
        if (chance(5)) out += " x";
        return out;
      }
      case 10: return "MYCALL " + address_list(6);
      case 11: return pick(std::vector<std::string>{"CONNECT ", "DCALL "}) + callsign();
      case 12: return pick(std::vector<std::string>{"CNOT ", "MCALLS "}) + address_list(12);
      case 13:
        // An optional leading number from 0 to 6, then up to 11 calls.
        return "BADRESS " + (chance(80) ? std::to_string(below(7)) + " " : "") + address_list(11);
      case 14: {
        static const std::vector<std::string> routes = {"0",     "3", "9", "N0NODE",
                                                        "RELAY", "V", "X", "NODE7"};
        static const std::vector<std::string> modes = {"", " S", " d", " 1", ",Q"};
        return "LINKS " + callsign() + " " + pick(routes) + pick(modes);
      }
      case 15:
        // WRITE numbers run from 0 to 10; the text runs to 12 characters, or to 50 in 20 percent
        // of cases.
        return text_line(keyword("WRITE", "W") + std::to_string(below(11)) + " ",
                         chance(20) ? 50 : 12);
      case 16: return text_line(keyword("L2CTEXT", "L2"), chance(20) ? 100 : 30);
      case 17: {
        // A number from 0 to 5 followed by 1 to 3 blanks, or no number in 20 percent of cases.
        std::string number =
            chance(80) ? std::to_string(below(6)) + std::string(1 + below(3), ' ') : "";
        return text_line(keyword("BTEXT", "B") + number, chance(20) ? 90 : 25);
      }
      case 18: return text_line(keyword("RCMD", "R"), chance(20) ? 100 : 20);
      case 19:
      case 20: return standard_text_line();
      default: return pick(others);
    }
  }

  // Never zero, given the constructor and the xorshift steps.
  std::uint32_t state_;
};

}  // namespace zenk::par::testing
