// zenk-par lint on snippets: each kind of event at its line and column,
// both languages, JSON that parses, and lint against the compile itself.

#include "partool/lint.h"
#include "partool/nearest_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <optional>
#include <utility>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "block/keyword_table.h"
#include "hardware/scc_probe.h"
#include "hardware/serial_port.h"
#include "helpindex/help_index.h"
#include "platform/ports.h"
#include "partool/block_decoder.h"
#include "compiler/finding_table.h"
#include "partool/par_file.h"
#include "platform/data_files.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"
#include "tests/partool/compile_for_tests.h"
#include "tests/partool/random_ini.h"
#include "tests/test_support.h"

namespace zenk::par {
namespace {

std::vector<LintFinding> lint_ini(const std::string& text, bool german = false) {
  return lint_bytes("T.INI", text, LintFileKind::Ini, german, "");
}

bool has(const std::vector<LintFinding>& found, const std::string& code, unsigned line,
         unsigned column, Severity severity) {
  return std::any_of(found.begin(), found.end(), [&](const LintFinding& f) {
    return f.code == code && f.finding.line == line && f.finding.first_column == column &&
           f.finding.severity == severity;
  });
}

struct Row {
  const char* ini;
  const char* code;
  unsigned line;
  unsigned column;
  Severity severity;
  const char* message_part;  // English
};

TEST(Lint, EachKindOfEventAtItsLineAndColumn) {
  const std::string long_line = "BTEXT 0 " + std::string(150, 'x') + "\n";
  // 25 texts of 125 bytes: the 25th finds the store full.
  std::string full_store;
  for (char key = 'A'; key <= 'Y'; ++key) {
    full_store += "ST " + std::string(1, key) + " " + std::string(120, 't') + "\n";
  }
  // Nine stations for a table of eight.
  std::string nine_links;
  for (char n = '1'; n <= '9'; ++n) nine_links += "LINKS A" + std::string(1, n) + " 1 A\n";
  const Row rows[] = {
      {"PACLENN 100\n", "ZK101", 1, 1, Severity::Error, "did you mean PACLEN?"},
      {"FRACK abc\n", "ZK102", 1, 7, Severity::Error, "cannot read the value abc"},
      {"\n  PACLEN 300\n", "ZK103", 2, 10, Severity::Error,
       "PACLEN takes 1 to 256: 300 is too high"},
      {"VLINES 5\n", "ZK104", 1, 8, Severity::Error, "VLINES takes 20 to"},
      {"MYCALL TOOLONGCALL\n", "ZK105", 1, 8, Severity::Warning, "TOOLONGCALL is stored as TOOLON"},
      {"FRACK 12abc\n", "ZK106", 1, 9, Severity::Warning, "FRACK reads 12"},
      {"HBAUD 7 9600\n", "ZK107", 1, 7, Severity::Warning, "port 7 does not exist"},
      {"TXDELAY 0 999\n", "ZK108", 1, 9, Severity::Warning, "should lie in 1 to 100"},
      {"LOOPCALL 1\n", "ZK109", 1, 1, Severity::Warning, "LOOPCALL is read and ignored"},
      {"ENGLISH 1\nENGLISH 0\n", "ZK110", 2, 9, Severity::Warning, "line 1 is overridden"},
      {"LO 1\n", "ZK111", 1, 1, Severity::Warning,
       "LO selects LOOPCALL, which is ignored; write LOG"},
      {"BTEXT 0 Hallo; Welt\n", "ZK113", 1, 14, Severity::Warning, "begins a comment"},
      {long_line.c_str(), "ZK114", 1, 141, Severity::Warning, "longer than 140"},
      {"LOG 1\n\x1AGERMAN 1\n", "ZK115", 2, 1, Severity::Warning, "never read"},
      {"BTEXT 0 Gr\xC3\xBC\xC3\x9F"
       "e\n",
       "ZK116", 1, 11, Severity::Warning, "2 UTF-8 sequences on line 1;"},
      // A change to a value the INI set is a warning at its line.
      {"SCCPORTS 2\nROUTER 0\n", "ZK117", 2, 8, Severity::Warning, "ROUTER changed from 0 to 1"},
      {"COMBASE 100\n", "ZK122", 1, 9, Severity::Error, "COMBASE $0064 is given without COMINT"},
      {"BTEXT 7 Hallo\n", "ZK118", 1, 7, Severity::Warning, "7 does not exist"},
      // Standard texts: a key set again, also by a key that clashes with it;
      // a value without a key; a text lost to the full store.
      {"ST A eins\nST A zwei\n", "ZK110", 2, 4, Severity::Warning, "ST A set again; line 1"},
      {"ST Ab eins\n", "ZK120", 1, 4, Severity::Warning, "ST needs a key"},
      {full_store.c_str(), "ZK112", 25, 4, Severity::Warning, "store is full"},
      // The link table: a station without its route, a ninth station, a
      // mode with more behind it, a station cut, a station set again.
      {"LINKS NODE1\n", "ZK120", 1, 7, Severity::Warning, "LINKS needs a station and its route"},
      {nine_links.c_str(), "ZK121", 9, 7, Severity::Warning,
       "holds 8 stations and is full; LINKS A9 1 A is lost"},
      {"LINKS NODE1 3 XYZ\n", "ZK106", 1, 16, Severity::Warning, "LINKS reads X"},
      {"LINKS TOOLONGCALL 3 A\n", "ZK105", 1, 7, Severity::Warning,
       "TOOLONGCALL is stored as TOOLON"},
      {"LINKS NODE1 3 A\nLINKS NODE1 4 B\n", "ZK110", 2, 7, Severity::Warning,
       "LINKS entry 0 set again; line 1"},
      // Address lists: a list number that does not exist, a full list, a
      // list set again, a keyword without an address.
      {"BADRESS 7 N0CALL\n", "ZK118", 1, 9, Severity::Warning, "7 does not exist"},
      {"BADRESS 1 A B C D E F G H I J K L\n", "ZK105", 1, 31, Severity::Warning,
       "BADRESS holds 10 addresses; the rest of the line is dropped: K L"},
      {"BADRESS TOOLONGCALL\n", "ZK105", 1, 9, Severity::Warning, "stored as TOOLON"},
      {"BADRESS 1 AA\nBADRESS 1 BB\n", "ZK110", 2, 9, Severity::Warning,
       "BADRESS list 1 set again; line 1"},
      {"MCALLS A B C D E F G H I J K\n", "ZK105", 1, 28, Severity::Warning,
       "MCALLS holds 10 addresses"},
      {"CNOT A B C D E F G H I J K\n", "ZK105", 1, 26, Severity::Warning, "dropped: K"},
      {"CNOT\n", "ZK120", 1, 1, Severity::Warning, "CNOT names no address"},
      // Colour cells: digits above the low byte, a word behind the colour,
      // no cell number, the same cell reached from two bases.
      {"SATTRIB 3 1FF\n", "ZK105", 1, 11, Severity::Warning, "SATTRIB: 1FF is stored as FF"},
      {"SATTRIB 3 1F x\n", "ZK106", 1, 14, Severity::Warning, "never read: x"},
      {"SATTRIB\n", "ZK120", 1, 1, Severity::Warning, "needs a cell number"},
      {"CSELECT 2\nSATTRIB 1 1F\nCSELECT 0\nSATTRIB 3 2F\n", "ZK110", 4, 9, Severity::Warning,
       "SATTRIB cell 3 set again; line 2"},
      // Keywords without the value they need.
      {"BTEXT 2\n", "ZK120", 1, 7, Severity::Warning, "BTEXT has no text"},
      {"L2CTEXT\n", "ZK120", 1, 1, Severity::Warning, "L2CTEXT has no text"},
      {"  ENGLISH\n", "ZK120", 1, 3, Severity::Warning, "ENGLISH has no value"},
      {"MONITOR\n", "ZK120", 1, 1, Severity::Warning, "MONITOR has no value"},
      // A switch takes one digit or its first word.
      {"LOG 12\n", "ZK106", 1, 6, Severity::Warning, "LOG reads 1"},
      {"LOG yes please\n", "ZK106", 1, 9, Severity::Warning, "LOG reads yes"},
      // Lines zenk takes without a word, otherwise than they read: a switch
      // word read the other way, a number run into its value, a ";" that
      // ends a list, two keywords of one word, a misspelling by a swap.
      {"LOG FALSE\n", "ZK131", 1, 5, Severity::Warning,
       "reads FALSE by its first letters and "
       "switches LOG on"},
      {"LOG AN\n", "ZK131", 1, 5, Severity::Warning, "switches LOG off"},
      {"CBELL false\n", "ZK131", 1, 7, Severity::Warning, "switches CBELL on"},
      {"INSMODE disabled\n", "ZK131", 1, 9, Severity::Warning, "switches INSMODE on"},
      {"WRITE 10 HALLO\n", "ZK132", 1, 7, Severity::Warning,
       "WRITE: 10 HALLO is read as slot 1 with the value 0 HALLO"},
      {"SATTRIB 21E\n", "ZK132", 1, 9, Severity::Warning,
       "SATTRIB: 21E is read as cell 21 with the value E"},
      {"BADRESS 3A5XYZ\n", "ZK132", 1, 9, Severity::Warning,
       "BADRESS: 3A5XYZ is read as list 3 with the value A5XYZ"},
      {"MCALLS A;B;C\n", "ZK133", 1, 9, Severity::Warning, "MCALLS: the \";\" begins a comment"},
      {"TINFO 5\nITIME 9\n", "ZK134", 2, 7, Severity::Warning,
       "ITIME sets the same word as TINFO; line 1 is overridden"},
      {"FRAKC 5\n", "ZK101", 1, 1, Severity::Error, "did you mean FRACK?"},
      {"\xEF\xBB\xBFMYCALL DL1ABC\n", "ZK130", 1, 1, Severity::Error, "byte-order mark"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    const std::vector<LintFinding> found = lint_ini(row.ini);
    EXPECT_TRUE(has(found, row.code, row.line, row.column, row.severity));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const LintFinding& f) {
      return f.code == row.code && f.message.find(row.message_part) != std::string::npos;
    }));
  }
}

TEST(Lint, AnOrdinaryIniGivesNoWarning) {
  const char* const inis[] = {
      "MYCALL DL1ABC\nPACLEN 128\nENGLISH 1\n",
      // Keys, lists, stations and cells that differ override nothing, and
      // CSELECT is a base for the lines behind it, set as often as needed.
      "ST A1 eins\nST A2 zwei\nST B drei\n",
      "BADRESS 1 AA\nBADRESS 2 BB\nLINKS NODE1 3 A\nLINKS NODE2 4 B\n",
      "CSELECT 2\nSATTRIB 1 1F\nCSELECT 10\nSATTRIB 1 2F\n",
      // Full but not over: ten addresses, a colour with leading zeros.
      "MCALLS A B C D E F G H I J\nSATTRIB 3 001F\nENGLISH ON\nLOG 1\n",
      // Stored as written, as zenk-par show decodes the record.
      "CONNECT DB0ABC-A\n",
  };
  for (const char* ini : inis) {
    for (const LintFinding& f : lint_ini(ini)) {
      EXPECT_EQ(f.finding.severity, Severity::Note) << ini << f.message;
    }
  }
}

TEST(Lint, ParameterFileFindingsNameTheFieldOffset) {
  testing::Compiled compiled = testing::compile_ini("MYCALL DL1ABC\n");
  compiled.view().set_word(off::PACLEN, 300);
  compiled.view().set_byte(off::SIGNATURE + 1, 0);
  const std::string bytes(compiled.bytes.begin(), compiled.bytes.end());
  std::vector<std::pair<std::string, std::optional<std::size_t>>> seen;
  for (const LintFinding& f : lint_bytes("SCC.PAR", bytes, LintFileKind::Parameters, false, "")) {
    seen.emplace_back(f.message.substr(0, f.message.find(':')), f.finding.offset);
  }
  const std::vector<std::pair<std::string, std::optional<std::size_t>>> expected{
      {"signature", off::SIGNATURE}, {"PACLEN", off::PACLEN}};
  for (const auto& want : expected) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), want), seen.end()) << want.first;
  }
  // A wrong size is about the whole file: no offset.
  const std::vector<LintFinding> short_file =
      lint_bytes("SCC.PAR", bytes.substr(0, 100), LintFileKind::Parameters, false, "");
  ASSERT_EQ(short_file.size(), 1u);
  EXPECT_FALSE(short_file[0].finding.offset);
}

TEST(Lint, IniFindingsNameTheFieldOffset) {
  const struct {
    const char* ini;
    const char* code;
    std::optional<std::size_t> offset;
  } rows[] = {
      {"PACLEN 300\n", "ZK103", off::PACLEN},
      {"TXDELAY 2 999\n", "ZK108", off::TXDELAY + 4},
      {"MYCALL TOOLONGCALL\n", "ZK105", off::MYCALL},
      {"XYZ 1\n", "ZK101", std::nullopt},  // no keyword, no field
  };
  for (const auto& row : rows) {
    const std::vector<LintFinding> found = lint_ini(row.ini);
    const auto it = std::find_if(found.begin(), found.end(),
                                 [&](const LintFinding& f) { return f.code == row.code; });
    ASSERT_NE(it, found.end()) << row.ini;
    EXPECT_EQ(it->finding.offset, row.offset) << row.ini;
  }
}

TEST(Lint, ReadsFilesOfAnyLength) {
  // lint reads INIs and help files whole, far beyond a parameter file's size.
  platform::VirtualFileSystem fs;
  const std::string big(300000, 'x');
  fs.add("/d/TERMHELP.SCC", big);
  EXPECT_EQ(read_file_bytes(fs, "/d/TERMHELP.SCC", SIZE_MAX).bytes.size(), big.size());
  EXPECT_EQ(read_file_bytes(fs, "/d/TERMHELP.SCC").bytes.size(), kBlockSize + 1);
}

TEST(Lint, GermanMessages) {
  const struct {
    const char* ini;
    const char* part;
  } rows[] = {
      {"PACLEN 300\n", "PACLEN nimmt 1 bis 256: 300 ist zu hoch"},
      {"PACLENN 100\n", "unbekanntes Schl\x81sselwort PACLENN; gemeint ist wohl PACLEN?"},
      {"HBAUD 7 9600\n", "Port 7 gibt es nicht"},
      {"LINKS NODE1\n", "LINKS braucht eine Station und ihren Weg; die Zeile \x84ndert nichts"},
      {"MYCALL A B C D E\n", "MYCALL fasst 4 Adressen; der Rest der Zeile f\x84llt weg: E"},
  };
  for (const auto& row : rows) {
    const std::vector<LintFinding> found = lint_ini(row.ini, true);
    ASSERT_FALSE(found.empty()) << row.ini;
    EXPECT_NE(found[0].message.find(row.part), std::string::npos) << found[0].message;
  }
}

TEST(Lint, PasswordLinesAreDescribedByLengthOnly) {
  const std::string secret(120, 's');
  const auto found =
      lint_bytes("SCC.PWD", secret + "\nabcdefghijklmnop\n", LintFileKind::Password, false, "");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].code, "ZK119");
  EXPECT_EQ(found[0].finding.line, 1u);
  EXPECT_EQ(found[1].finding.line, 2u);
  for (const LintFinding& f : found) {
    EXPECT_EQ(f.message.find("sss"), std::string::npos);
    EXPECT_EQ(f.message.find("abc"), std::string::npos);
  }
}

TEST(Lint, ReportedFindingsLeaveOutWhatIsSilenced) {
  // Each finding of a line left, as code@line, in order (the probe's notes
  // on the whole file are left aside).
  struct Case {
    const char* ini;
    std::set<std::string> ignored;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"XYZZY 1\nXYZZY 2 ; lint: ignore=ZK101\n", {}, {"ZK101@1"}},
      {"XYZZY 1 ; lint: ignore=zk101\n", {}, {}},
      {"XYZZY 1 ; lint: ignore=ZK110\n", {}, {"ZK101@1"}},
      {"XYZZY 1 ; lint: ignore=ZK110, ZK101\n", {}, {"ZK101@1"}},
      {"XYZZY 1 ; lint: ignore=ZK110,ZK101\n", {}, {}},
      {"XYZZY 1 ; lint: ignore=ZK101\r\n", {}, {}},
      {"XYZZY 1 lint: ignore=ZK101\n", {}, {"ZK101@1"}},
      // The note of a pair goes with the line that overrides it.
      {"PACLEN 100\nPACLEN 200 ; lint: ignore=ZK110\n", {}, {}},
      {"PACLEN 100 ; lint: ignore=ZK110\nPACLEN 200\n", {}, {"ZK110@2"}},
      {"XYZZY 1\nPACLEN 100\nPACLEN 200\n", {"ZK110"}, {"ZK101@1"}},
      {"XYZZY 1\nPACLEN 100\nPACLEN 200\n", {"ZK101", "ZK110"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> left;
    for (const LintFinding& f :
         lint_reported("T.INI", c.ini, LintFileKind::Ini, false, "", c.ignored)) {
      if (f.finding.line != 0) left.push_back(f.code + "@" + std::to_string(f.finding.line));
    }
    EXPECT_EQ(left, c.left) << c.ini;
  }
}

TEST(Lint, NearestKeywordByEditDistance) {
  EXPECT_EQ(nearest_keyword("paclenn"), "PACLEN");
  EXPECT_EQ(nearest_keyword("TXDELY"), "TXDELAY");
  EXPECT_EQ(nearest_keyword("QQQQQQQQ"), "");
  // Two neighbours swapped are one edit.
  EXPECT_EQ(nearest_keyword("FRAKC"), "FRACK");
  EXPECT_EQ(nearest_keyword("PCALEN"), "PACLEN");
}

// The search for the nearest keyword leaves names out early; it must pick
// what a full count over every name picks: fewer than three edits, at most
// one for every three characters of the name, the first of equally near; a
// swap of two neighbours is one edit.
TEST(Lint, NearestKeywordPicksWhatAFullCountPicks) {
  const auto distance = [](const std::string& a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      for (std::size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min(
            {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
      }
    }
    return d[a.size()][b.size()];
  };
  std::mt19937 random(7);
  const std::string letters = "ABCDEKLNOPRSTXY019";
  for (int round = 0; round < 400; ++round) {
    std::string word(kKeywordNames[random() % kKeywordNames.size()]);
    for (int edits = static_cast<int>(random() % 4); edits > 0; --edits) {
      const std::size_t at = random() % (word.size() + 1);
      const char letter = letters[random() % letters.size()];
      switch (random() % 4) {
        case 0: word.insert(at, 1, letter); break;
        case 1:
          if (at < word.size()) word.erase(at, 1);
          break;
        case 2:
          if (at + 1 < word.size()) std::swap(word[at], word[at + 1]);
          break;
        default:
          if (at < word.size()) word[at] = letter;
      }
    }
    std::string expected;
    std::size_t best = 3;
    for (std::string_view name : kKeywordNames) {
      const std::size_t d = distance(word, name);
      if (d < best && d * 3 <= std::max<std::size_t>(name.size(), 3)) {
        best = d;
        expected = name;
      }
    }
    EXPECT_EQ(nearest_keyword(word), expected) << word;
  }
}

TEST(Lint, EveryCodeHasItsExplanationAndItsEntryInTheManual) {
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/zenk-par.1");
  for (const FindingRow* row : code_rows()) {
    EXPECT_NE(page.find(".BR " + std::string(row->code) + " "), std::string::npos) << row->code;
    EXPECT_EQ(find_row(row->code), row);
    EXPECT_EQ(find_row(row->name), row);
  }
}

// Every line the compile refuses has its error at that physical line, and
// lint reports no error on a line the compile took without complaint.
// zenk counts each 140-character piece of a line as a line; the test maps
// its numbers onto the physical lines lint gives.
TEST(Lint, AgreesWithTheCompileOverRandomInis) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    testing::RandomIni random(seed);
    const std::string ini = random.file();
    std::vector<unsigned> refused;
    for (const LintFinding& f : lint_ini(ini)) {
      if (f.finding.severity == Severity::Error &&
          f.finding.kind != FindingKind::SerialPairMissing) {
        refused.push_back(f.finding.line);
      }
    }
    // zenk's line numbers, one for each piece of up to 140 characters, and
    // the physical line each stands in.
    std::vector<unsigned> physical{0};
    {
      const std::string text = ini.substr(0, ini.find('\x1A'));
      unsigned line = 1;
      std::size_t length = 0;
      for (char c : text) {
        if (c == '\r') continue;
        ++length;
        if (c == '\n' || length == 140) {
          physical.push_back(line);
          if (c == '\n') ++line;
          length = 0;
        }
      }
      if (length != 0) physical.push_back(line);
    }
    // The compile's own voice: the line diagnostics it prints.
    const std::string console = testing::compile_ini(ini).console;
    static const std::regex diagnostic("(Zeile|Line) ([0-9]+) (falsch|zu hoch|zu niedrig): ");
    std::vector<unsigned> printed;
    for (auto it = std::sregex_iterator(console.begin(), console.end(), diagnostic);
         it != std::sregex_iterator(); ++it) {
      printed.push_back(physical[std::stoul((*it)[2].str())]);
    }
    std::sort(refused.begin(), refused.end());
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(refused, printed) << "seed " << seed << "\n" << ini;
  }
}

// The fields of the block after the first `lines` lines of an INI, decoded
// as zenk-par show decodes them, less those the step after the last line
// rewrites.
std::map<std::string, std::string> fields_after(const std::string& ini, unsigned lines) {
  std::size_t end = 0;
  for (unsigned n = 0; n < lines && end != std::string::npos; ++n) {
    end = ini.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  testing::Compiled compiled = testing::compile_ini(ini.substr(0, end));
  std::map<std::string, std::string> fields;
  for (const Field& f : describe_block(compiled.view())) {
    if (f.name == "SAVEPORTS" || f.name == "SCCBASE" || f.name == "ROUTER" ||
        f.name.starts_with("ini_")) {
      continue;
    }
    fields[f.name] = f.value;
  }
  return fields;
}

std::vector<std::string> split(const std::string& value, const std::string& between) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = value.find(between, start)) != std::string::npos;
       start = at + between.size()) {
    parts.push_back(value.substr(start, at - start));
  }
  parts.push_back(value.substr(start));
  return parts;
}

// What a finding says the line stored, or that it stored nothing, is what
// the block holds after the line: each line's claim is held to the INI
// compiled up to the line before it and up to the line itself.
TEST(Lint, WhatAFindingSaysWasStoredIsWhatTheBlockHolds) {
  const std::string cases[] = {"MONITOR 0-3\n",  "MONITOR 1 x\n",       "MONITOR 0 32\n",
                               "DCALL AB\n",     "MYCALL DL1ABC - 1\n", "CONNECT DB0ABC-A\n",
                               "DCALL DB0ABC-\n"};
  std::vector<std::string> inis(std::begin(cases), std::end(cases));
  for (std::uint32_t seed = 1; seed <= 300; ++seed) inis.push_back(testing::RandomIni(seed).file());
  std::size_t claims = 0;
  for (const std::string& ini : inis) {
    std::map<unsigned, std::map<std::string, std::string>> after_line;
    for (const LintFinding& found : lint_ini(ini)) {
      const Finding& f = found.finding;
      const FindingKind k = f.kind;
      const bool nothing =
          k == FindingKind::BadValue || k == FindingKind::TooHigh || k == FindingKind::TooLow ||
          k == FindingKind::NoSuchPort || k == FindingKind::ListEntryDropped ||
          k == FindingKind::NoKey || k == FindingKind::NoCell || k == FindingKind::NoRoute ||
          k == FindingKind::NoAddress || k == FindingKind::NoText || k == FindingKind::NoValue ||
          k == FindingKind::IgnoredKeyword || k == FindingKind::LinkTableFull;
      const bool stored = k == FindingKind::ValueCut || k == FindingKind::TextCut ||
                          k == FindingKind::ListFull || k == FindingKind::OutsidePortLimit;
      if ((!nothing && !stored) || f.line == 0) continue;
      if (f.type == kw::LINKS || (k == FindingKind::ListFull && f.type == kw::BADRESS)) continue;
      SCOPED_TRACE(ini + "\n" + found.message);
      const auto decoded = [&](unsigned lines) -> const std::map<std::string, std::string>& {
        auto it = after_line.find(lines);
        if (it == after_line.end()) it = after_line.emplace(lines, fields_after(ini, lines)).first;
        return it->second;
      };
      const std::map<std::string, std::string>& before = decoded(f.line - 1);
      const std::map<std::string, std::string>& after = decoded(f.line);
      ++claims;
      const std::string field(k == FindingKind::ListFull ? keyword_name(f.type)
                                                         : f.args.text(Arg::Field));
      const std::string claimed(f.args.text(k == FindingKind::ListFull ? Arg::Room : Arg::Stored));
      if (nothing && field.empty()) {
        EXPECT_EQ(before, after);
        continue;
      }
      if (field.empty() || !after.count(field)) {
        ADD_FAILURE() << "no field for the claim: " << field;
        continue;
      }
      const std::string& value = after.at(field);
      EXPECT_NE(found.message.find(claimed), std::string::npos);
      if (nothing) {
        EXPECT_EQ(value, claimed);
        EXPECT_NE(before.at(field), value);
      } else if (k == FindingKind::OutsidePortLimit) {
        EXPECT_EQ(split(value, " ").at(static_cast<std::size_t>(f.port)), claimed);
      } else if (k == FindingKind::ListFull) {  // the addresses the full list holds
        EXPECT_EQ(std::to_string(value == "(none)" ? 0 : split(value, ", ").size()), claimed);
      } else if (k == FindingKind::TextCut) {  // a text, shown between quotes
        EXPECT_EQ(value, "\"" + claimed + "\"");
      } else if (f.type != kw::CONNECT && f.type != kw::DCALL && f.type != kw::SATTRIB) {
        EXPECT_EQ(split(value, ", ").at(static_cast<std::size_t>(f.port)), claimed);
      } else {
        EXPECT_EQ(value, claimed);
      }
    }
  }
  EXPECT_GT(claims, 300u);
}

// One cause, one finding: the byte-order mark, not the keyword it hides,
// with the edit that removes it; an abbreviation of an ignored keyword; the
// UTF-8 of a whole file, with its count and lines. Words meant as written
// give none.
TEST(Lint, OneCauseIsOneFinding) {
  const auto codes = [](const std::vector<LintFinding>& found) {
    std::vector<std::string> out;
    for (const LintFinding& f : found) out.push_back(f.code + "@" + std::to_string(f.finding.line));
    return out;
  };
  const std::vector<LintFinding> mark = lint_ini("\xEF\xBB\xBFMYCALL DL1ABC\nPACLEN 100\n");
  EXPECT_EQ(codes(mark), std::vector<std::string>{"ZK130@1"});
  ASSERT_EQ(mark[0].fixes.size(), 1u);
  EXPECT_EQ(mark[0].fixes[0].begin, 0u);
  EXPECT_EQ(mark[0].fixes[0].end, 3u);
  EXPECT_EQ(mark[0].fixes[0].replacement, "");
  // Behind the mark a word that is no keyword stays unknown: that is the
  // line's one error, as zenk refuses it once, and the mark a warning.
  const std::vector<LintFinding> unknown = lint_ini("\xEF\xBB\xBFXYZZY 1\n");
  EXPECT_EQ(codes(unknown), (std::vector<std::string>{"ZK101@1", "ZK130@1"}));
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[0].finding.severity, Severity::Error);
  EXPECT_EQ(unknown[1].finding.severity, Severity::Warning);
  // The second piece of a long first line is a line of its own: the mark
  // stays the cause of the first piece's refusal.
  const std::vector<LintFinding> long_first =
      lint_ini("\xEF\xBB\xBFMYCALL DL1ABC" + std::string(140, ' ') + "XYZZY 1\n");
  EXPECT_EQ(codes(long_first), (std::vector<std::string>{"ZK130@1", "ZK114@1", "ZK101@1"}));
  ASSERT_EQ(long_first.size(), 3u);
  EXPECT_EQ(long_first[0].finding.severity, Severity::Error);
  EXPECT_EQ(codes(lint_ini("LO 1\n")), std::vector<std::string>{"ZK111@1"});
  const std::vector<LintFinding> utf8 = lint_ini(
      "BTEXT 0 Gr\xC3\xBC\xC3\x9F"
      "e\nPACLEN 100\nBTEXT 1 \xE2\x82\xAC\n");
  ASSERT_EQ(codes(utf8), std::vector<std::string>{"ZK116@1"});
  EXPECT_NE(utf8[0].message.find("3 UTF-8 sequences on lines 1, 3;"), std::string::npos)
      << utf8[0].message;
  for (const char* ini :
       {"LOG OFF\nCBELL NEIN\nECHO ON\nKNAX JA\nBLINK 0\n", "WRITE 1 HALLO\n", "SATTRIB 2 1E\n",
        "BADRESS 3 A5XYZ\n", "MCALLS A B ; my calls\n", "TINFO 5\nPACLEN 100\n"}) {
    for (const LintFinding& f : lint_ini(ini)) {
      EXPECT_TRUE(f.code != "ZK131" && f.code != "ZK132" && f.code != "ZK133" &&
                  f.code != "ZK134" && f.code != "ZK110")
          << ini << f.message;
    }
  }
}

// A password file's findings carry no byte of its passwords, whatever the
// lines hold: not in the message, the help, the arguments or the notes.
TEST(Lint, PasswordFileFindingsCarryNoPasswordByte) {
  const std::string first = "geheim123" + std::string(100, 'q') + "\xC3\xBC";
  const std::string second = "XYZZY\xEF\xBB\xBF" + std::string(200, 'w');
  for (const std::string& bytes :
       {first + "\n" + second + "\n", "\xEF\xBB\xBF" + first + "\n", second + "\n" + first}) {
    for (const bool german : {false, true}) {
      for (const LintFinding& f :
           lint_bytes("SCC.PWD", bytes, LintFileKind::Password, german, "")) {
        std::string said = f.message + "\n" + f.help;
        for (std::size_t i = 0; i < f.finding.args.size(); ++i) {
          said += "\n" + std::string(f.finding.args.text(f.finding.args.name_at(i)));
        }
        for (const RelatedPlace& note : f.related) said += "\n" + note.message;
        for (const FixIt& fix : f.fixes) said += "\n" + fix.replacement;
        for (const char* secret : {"geheim", "qqq", "www", "XYZZY", "\xC3\xBC"}) {
          EXPECT_EQ(said.find(secret), std::string::npos) << said;
        }
      }
    }
  }
}

// The other line of a pair, and the line whose value made a later rule
// change a field, stand beneath the finding as its notes; a value completed
// where the INI set nothing is no finding.
TEST(Lint, TheOtherLineOfAPairIsANoteBeneathItsFinding) {
  const struct {
    const char* ini;
    const char* code;
    unsigned line;
    std::vector<std::pair<unsigned, std::string>> related;
  } cases[] = {
      {"ENGLISH 1\nENGLISH 0\n", "ZK110", 2, {{1, "line 2 sets it again"}}},
      {"ST A1 eins\nST A\n", "ZK110", 2, {{1, "ST A1 is set here first; line 2"}}},
      {"SCCPORTS 2\nROUTER 0\n", "ZK117", 2, {{1, "SCCPORTS set here makes zenk change ROUTER"}}},
      {"TPORTS 3\nSAVEPORTS 5\n", "ZK117", 2, {{1, "TPORTS set here makes zenk change SAVEPORTS"}}},
      {"SCCBASE $280\nSCCPORTS 2\n", "ZK126", 2, {{1, "SCCBASE changed from 0x0280 to 0x0300"}}},
      {"SCCBASE $30C\n", "ZK123", 1, {}},
      {"CSELECT 2\nSATTRIB 1 1F\nCSELECT 0\nSATTRIB 3 2F\n",
       "ZK110",
       4,
       {{1, "CSELECT set here makes zenk change SATTRIB 3"},
        {2, "SATTRIB cell 3 is set here first; line 4"},
        {3, "CSELECT set here makes zenk change SATTRIB 3"}}},
      {"COMBASE $2F8\nCOMINT 0\n", "ZK122", 1, {{2, "COMINT changed from 0 to 4"}}},
      {"RS232 0\nCOMBASE 0\n", "ZK129", 1, {{2, "COMBASE changed from 0x0000 to 0x03F8"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    const std::vector<LintFinding> found =
        lint_reported("T.INI", c.ini, LintFileKind::Ini, false, "");
    const auto it = std::find_if(found.begin(), found.end(), [&](const LintFinding& f) {
      return f.code == c.code && f.finding.line == c.line;
    });
    ASSERT_NE(it, found.end());
    ASSERT_EQ(it->related.size(), c.related.size());
    for (std::size_t i = 0; i < c.related.size(); ++i) {
      EXPECT_EQ(it->related[i].line, c.related[i].first);
      EXPECT_NE(it->related[i].message.find(c.related[i].second), std::string::npos)
          << it->related[i].message;
    }
    // The notes stand beneath it, not on their own; nothing stands without
    // a line.
    for (const LintFinding& f : found) {
      EXPECT_NE(f.finding.severity, Severity::Note) << f.message;
      EXPECT_NE(f.finding.line, 0u) << f.message;
    }
  }
  EXPECT_TRUE(lint_ini("MYCALL DL1ABC\n").empty());
  // The help file's first topic of two stands beneath the second.
  const std::vector<LintFinding> help =
      lint_bytes("TERMHELP.SCC", std::string(12 * 72, ' ') + "\r\n\\\\ONE\r\nx\r\n\\\\one\r\ny\r\n",
                 LintFileKind::HelpFile, false, "");
  ASSERT_EQ(help.size(), 1u);
  ASSERT_EQ(help[0].related.size(), 1u);
  EXPECT_EQ(help[0].related[0].line, 2u);
  EXPECT_NE(help[0].related[0].message.find("topic 'ONE' is defined here first; line 4"),
            std::string::npos);
}

// zenk's whole compile of an INI, as the driver runs it on an empty bus:
// what its console says.
std::string zenk_console(const std::string& ini) {
  testing::Compiled compiled = testing::compile_ini(ini);
  platform::StringConsole console;
  settle_serial_port(compiled.view(), console);
  platform::FloatingBus bus;
  probe_scc_card(compiled.view(), console, bus);
  return compiled.console + console.text();
}

// Every "Fatal:", "SCC-Init:" and "Warnung:" line zenk prints about an INI
// has its finding at the line that set the value, and no finding of an INI
// stands without a line. (The "Hinweis:" of unreachable ports is about the
// machine, not the INI: lint's bus is always reachable.)
TEST(Lint, EveryWarningZenkPrintsHasItsFindingAtALine) {
  const struct {
    const char* head;
    std::set<FindingKind> kinds;
  } heads[] = {
      {"Fatal:", {FindingKind::SerialPairMissing}},
      {"SCC-Init:",
       {FindingKind::SccAddressNotBy8, FindingKind::SccAddressNotBy32, FindingKind::SccCardNotFound,
        FindingKind::SccCardOnEmptyBus, FindingKind::SccOddChannels, FindingKind::SccWrongCard}},
      {"Warnung:", {FindingKind::NoInterface}},
  };
  std::vector<std::string> inis{"RS232 0\n", "SCCBASE $30C\nRS232 0\n", "COMINT 3\nRS232 0\n",
                                "SCCPORTS 4\n"};
  for (std::uint32_t seed = 1; seed <= 400; ++seed) inis.push_back(testing::RandomIni(seed).file());
  std::map<std::string, std::size_t> seen;
  for (const std::string& ini : inis) {
    const std::string console = zenk_console(ini);
    const std::vector<LintFinding> found = lint_ini(ini);
    for (const auto& head : heads) {
      std::size_t said = 0;
      for (std::size_t at = console.find(head.head); at != std::string::npos;
           at = console.find(head.head, at + 1)) {
        ++said;
      }
      const auto reported = std::count_if(found.begin(), found.end(), [&](const LintFinding& f) {
        return head.kinds.count(f.finding.kind) != 0;
      });
      EXPECT_EQ(static_cast<std::size_t>(reported), said) << head.head << "\n" << ini << console;
      seen[head.head] += said;
    }
    for (const LintFinding& f : found) EXPECT_NE(f.finding.line, 0u) << f.message << "\n" << ini;
  }
  // Each kind of line came up.
  for (const char* head : {"Fatal:", "SCC-Init:", "Warnung:"}) EXPECT_GT(seen[head], 0u) << head;
}

// A help file of CR LF lines: room enough before the first topic unless
// room is 0, then the lines given.
std::string help_file(const std::vector<std::string>& lines, int room = 12) {
  std::string text;
  for (int i = 0; i < room; ++i) text += std::string(70, ' ') + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<LintFinding> lint_help(const std::string& text, bool german = false) {
  return lint_bytes("TERMHELP.SCC", text, LintFileKind::HelpFile, german, "");
}

struct HelpRow {
  std::vector<std::string> lines;
  int room;
  const char* code;
  unsigned line;
  unsigned column;
  Severity severity;
  const char* message_part;
};

TEST(Lint, EachHelpFileEventAtTheLineOfTheFileRead) {
  std::vector<std::string> long_topic{"\\\\LONG"};
  long_topic.insert(long_topic.end(), 170, "text");
  const HelpRow rows[] = {
      {{"\\\\ONE", std::string(75, 'w')}, 12, "ZK201", 14, 1, Severity::Warning, "'ONE'"},
      // 68 characters fit the help window, 69 do not.
      {{"\\\\ONE", std::string(68, 'w'), std::string(69, 'w')},
       12,
       "ZK201",
       15,
       1,
       Severity::Warning,
       "69 characters, at most 68"},
      {long_topic, 12, "ZK202", 174, 1, Severity::Warning, "161 lines"},
      {{"\\\\ABCDEFGHIJKLMNOP", "x"}, 12, "ZK203", 13, 1, Severity::Warning, "too long"},
      {{"\\\\ONE", "x", "\\\\one", "y"},
       12,
       "ZK206",
       15,
       1,
       Severity::Warning,
       "topic 'one' is defined again; line 13 defines it first"},
      {{"\\\\ONE", "see ^TWO^ and ^ONF^", "\\\\TWO"},
       12,
       "ZK207",
       14,
       15,
       Severity::Warning,
       "^ONF^ names no topic; did you mean ONE?"},
      {{"\\\\ONE", "see ^ABCDEFGHIJKLMNOP^"}, 12, "ZK208", 14, 1, Severity::Warning, "too long"},
      {{"\\\\ONE", "x", "see ^ONE"}, 12, "ZK209", 15, 1, Severity::Warning, "not closed"},
      {{"\\\\ONE", "see ^TWO^", "\\\\TWO"},
       0,
       "ZK210",
       1,
       1,
       Severity::Error,
       "needs 101 more bytes before its first topic: add 2 lines of 70 blanks above line 1"},
      {{"\x1A", "\\\\ONE"}, 0, "ZK212", 0, 0, Severity::Error, "Ctrl-Z at offset"},
      {{"\\\\ONE", std::string("ab\0cd", 5)},
       12,
       "ZK214",
       14,
       3,
       Severity::Warning,
       "a NUL byte in a help line"},
      {{"\x1A", "\\\\ONE", "x", "\\\\TWO"},
       12,
       "ZK215",
       13,
       1,
       Severity::Error,
       "the index holds none of the 2 topics behind it"},
  };
  for (const HelpRow& row : rows) {
    SCOPED_TRACE(row.code);
    const std::vector<LintFinding> found = lint_help(help_file(row.lines, row.room));
    EXPECT_TRUE(has(found, row.code, row.line, row.column, row.severity));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const LintFinding& f) {
      return f.code == row.code && f.message.find(row.message_part) != std::string::npos;
    }));
  }
  // German
  const std::vector<LintFinding> de = lint_help(help_file({"\\\\ONE", "see ^ONF^"}), true);
  ASSERT_FALSE(de.empty());
  EXPECT_NE(de[0].message.find("meinten Sie ONE?"), std::string::npos);
}

TEST(Lint, AddingTheSuggestedBlankLinesLetsTheIndexFit) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("\\\\T" + std::to_string(i) + "\r\nx");
  const std::string text = help_file(lines, 0);
  const std::vector<LintFinding> found = lint_help(text);
  const auto room = std::find_if(found.begin(), found.end(),
                                 [](const LintFinding& f) { return f.code == "ZK210"; });
  ASSERT_NE(room, found.end());
  const auto needed = static_cast<int>(room->finding.args.number(Arg::Lines));
  const auto still_short = [&](int blank_lines) {
    const std::vector<LintFinding> again = lint_help(help_file(lines, blank_lines));
    return std::any_of(again.begin(), again.end(),
                       [](const LintFinding& f) { return f.code == "ZK210"; });
  };
  EXPECT_FALSE(still_short(needed));
  EXPECT_TRUE(still_short(needed - 1));
}

// zenk -h on the same bytes: its console output.
std::string index_output(const std::string& text) {
  platform::VirtualFileSystem fs;
  fs.add("/h/TERMHELP.SCC", text);
  DataFiles files(fs, "/h/");
  platform::StringConsole console;
  auto indexer = std::make_unique<HelpIndexer>(files, console);
  indexer->run();
  return console.text();
}

TEST(Lint, AgreesWithTheHelpIndexerOverRandomHelpFiles) {
  std::mt19937 random(20);
  const std::vector<std::string> names{"ONE", "TWO", "three", "FOUR", "one", "ABCDEFGHIJKLMNO"};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> lines;
    const int topics = 1 + static_cast<int>(random() % 6);
    for (int t = 0; t < topics; ++t) {
      lines.push_back("\\\\" + names[random() % names.size()]);
      const int length = static_cast<int>(random() % (random() % 4 == 0 ? 200 : 25));
      for (int l = 0; l < length; ++l) {
        std::string line(random() % (random() % 8 == 0 ? 78 : 40), 'x');
        // Lines stay within one piece of 79 characters, as zenk counts them.
        if (random() % 5 == 0) {
          line.resize(std::min<std::size_t>(line.size(), 40));
          line += " ^" + names[random() % names.size()] + "^";
        }
        if (random() % 15 == 0) {
          line.resize(std::min<std::size_t>(line.size(), 40));
          line += " ^" + names[random() % names.size()];
        }
        if (random() % 6 == 0) line.clear();
        lines.push_back(line);
      }
    }
    const std::string text = help_file(lines, static_cast<int>(random() % 14));
    const std::string console = index_output(text);
    const std::vector<LintFinding> found = lint_help(text);
    // Every warning, hint and refusal zenk prints has its finding; the note
    // at the first of two equal topics goes with the warning of the second.
    std::size_t said = 0;
    for (const char* head : {"Warnung:", "Hinweis:", "Fatal:"}) {
      for (std::size_t at = console.find(head); at != std::string::npos;
           at = console.find(head, at + 1)) {
        ++said;
      }
    }
    EXPECT_EQ(found.size(), said) << console;
    // The scan counts lines of at most 79 characters as zenk does, from 1:
    // a wide line is reported at the line zenk names.
    const std::regex wide("Zeile zu lang im Text '[^']*' ab Zeile ([0-9]+)");
    std::vector<unsigned> zenk_lines, lint_lines;
    for (std::sregex_iterator it(console.begin(), console.end(), wide), end; it != end; ++it) {
      zenk_lines.push_back(static_cast<unsigned>(std::stoul((*it)[1])));
    }
    for (const LintFinding& f : found) {
      if (f.code == "ZK201") lint_lines.push_back(f.finding.line);
    }
    EXPECT_EQ(zenk_lines, lint_lines);
    // A reference zenk finds in the rewritten file stands on the line lint
    // names.
    const std::vector<std::string> file_lines = [&] {
      std::vector<std::string> out(1);
      for (char c : text) {
        if (c == '\n') out.emplace_back();
        else if (c != '\r') out.back() += c;
      }
      return out;
    }();
    for (const LintFinding& f : found) {
      // A reference cut at ten characters may close lines later.
      const std::string word(f.finding.args.text(Arg::Written));
      if (f.code != "ZK207" || word.size() >= 10) continue;
      ASSERT_GE(f.finding.line, 1u);
      EXPECT_NE(file_lines[f.finding.line - 1].find("^" + word + "^"), std::string::npos)
          << f.finding.line << " " << word << "\n"
          << console;
    }
    // Both topics of a duplicate pair are reported at their own heads: the
    // first as the note beneath the finding at the second.
    for (const LintFinding& f : found) {
      if (f.finding.kind != FindingKind::HelpDuplicate) continue;
      ASSERT_GE(f.finding.line, 1u);
      ASSERT_LE(f.finding.line, file_lines.size());
      EXPECT_TRUE(file_lines[f.finding.line - 1].starts_with(
          "\\\\" + std::string(f.finding.args.text(Arg::Written))))
          << f.message << " at line " << f.finding.line;
      ASSERT_EQ(f.related.size(), 1u) << f.message;
      EXPECT_EQ(f.related[0].line, f.finding.other_line);
      EXPECT_TRUE(file_lines[f.finding.other_line - 1].starts_with("\\\\"))
          << f.message << " names line " << f.finding.other_line;
    }
  }
}
}  // namespace
}  // namespace zenk::par
