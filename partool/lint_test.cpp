// zenk-par lint on snippets: each kind of event at its line and column,
// both languages, JSON that parses, and lint against the compile itself.

#include "partool/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "partool/lint_codes.h"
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
  const Row rows[] = {
      {"PACLENN 100\n", "ZK101", 1, 1, Severity::Error, "did you mean PACLEN?"},
      {"FRACK abc\n", "ZK102", 1, 7, Severity::Error, "cannot read the value abc"},
      {"\n  PACLEN 300\n", "ZK103", 2, 10, Severity::Error,
       "PACLEN takes 1 to 256; 300 is too high"},
      {"VLINES 5\n", "ZK104", 1, 8, Severity::Error, "VLINES takes 20 to"},
      {"MYCALL TOOLONGCALL\n", "ZK105", 1, 8, Severity::Warning, "TOOLONGCALL is stored as TOOLON"},
      {"FRACK 12abc\n", "ZK106", 1, 9, Severity::Warning, "FRACK reads 12"},
      {"HBAUD 7 9600\n", "ZK107", 1, 7, Severity::Warning, "port 7 does not exist"},
      {"TXDELAY 0 999\n", "ZK108", 1, 9, Severity::Warning, "should lie in 1 to 100"},
      {"LOOPCALL 1\n", "ZK109", 1, 1, Severity::Warning, "LOOPCALL is read and ignored"},
      {"ENGLISH 1\nENGLISH 0\n", "ZK110", 2, 9, Severity::Warning, "line 1 is overridden"},
      {"ENGLISH 1\nENGLISH 0\n", "ZK110", 1, 9, Severity::Note, "line 2 sets it again"},
      {"LO 1\n", "ZK111", 1, 1, Severity::Warning,
       "LO selects LOOPCALL, which is ignored; write LOG"},
      {"BTEXT 0 Hallo; Welt\n", "ZK113", 1, 14, Severity::Warning, "begins a comment"},
      {long_line.c_str(), "ZK114", 1, 141, Severity::Warning, "longer than 140"},
      {"LOG 1\n\x1AGERMAN 1\n", "ZK115", 2, 1, Severity::Warning, "never read"},
      {"BTEXT 0 Gr\xC3\xBC\xC3\x9F"
       "e\n",
       "ZK116", 1, 11, Severity::Warning, "UTF-8 sequence C3 BC"},
      {"SCCPORTS 2\nROUTER 0\n", "ZK117", 0, 0, Severity::Warning, "ROUTER changed from 0 to 1"},
      {"BTEXT 7 Hallo\n", "ZK118", 1, 7, Severity::Warning, "7 does not exist"},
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

TEST(Lint, GermanMessages) {
  const struct {
    const char* ini;
    const char* part;
  } rows[] = {
      {"PACLEN 300\n", "PACLEN nimmt 1 bis 256; 300 ist zu hoch"},
      {"PACLENN 100\n", "unbekanntes Schl\x81sselwort PACLENN; gemeint ist wohl PACLEN?"},
      {"HBAUD 7 9600\n", "Port 7 gibt es nicht"},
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

TEST(Lint, NearestKeywordByEditDistance) {
  EXPECT_EQ(nearest_keyword("paclenn"), "PACLEN");
  EXPECT_EQ(nearest_keyword("TXDELY"), "TXDELAY");
  EXPECT_EQ(nearest_keyword("QQQQQQQQ"), "");
}

TEST(Lint, EveryCodeHasItsExplanationAndItsEntryInTheManual) {
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/zenk-par.1");
  for (const LintCode& code : lint_codes()) {
    EXPECT_NE(page.find(".BR " + std::string(code.code) + " "), std::string::npos) << code.code;
    EXPECT_FALSE(code.explanation.empty()) << code.code;
    EXPECT_FALSE(code.example.empty()) << code.code;
    EXPECT_TRUE(find_code(code.code)) << code.code;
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
      if (f.finding.severity == Severity::Error) refused.push_back(f.finding.line);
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

}  // namespace
}  // namespace zenk::par
