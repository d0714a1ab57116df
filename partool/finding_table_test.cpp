// The table of finding kinds against lint: every row's example file gives
// the row's kind, and the findings carry only the arguments their rows name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/finding_table.h"
#include "partool/code_manual.h"
#include "partool/lint.h"
#include "partool/lint_words.h"
#include "tests/test_support.h"

namespace zenk::par {
namespace {

// Lints each row's example in both languages. The row's kind must be found either as a finding of
// its own or as a related note beneath a finding that carries the row's code.
TEST(FindingTable, EveryExampleGivesItsKindWithTheArgumentsItsRowNames) {
  for (const FindingRow& row : finding_rows()) {
    SCOPED_TRACE(std::string(row.code) + " " + std::string(row.name) + " kind " +
                 std::to_string(static_cast<int>(row.kind)));
    const std::string bytes = example_bytes(row.example);
    const std::string file(row.example.file);
    // Both languages are run so the German templates and help are checked with the same arguments
    // as the English ones.
    for (const bool german : {false, true}) {
      const std::vector<LintFinding> found = lint_bytes(file, bytes, lint_file_kind(file, bytes),
                                                        german, std::string(row.example.ports));
      const auto it = std::find_if(found.begin(), found.end(), [&](const LintFinding& f) {
        return f.finding.kind == row.kind;
      });
      // A note of a pair stands beneath the finding of its pair, under its code.
      const auto noted = std::find_if(found.begin(), found.end(), [&](const LintFinding& f) {
        return std::any_of(f.related.begin(), f.related.end(),
                           [&](const RelatedPlace& note) { return note.kind == row.kind; });
      });
      // A kind that is only ever reported as a note of a pair passes when the finding holding the
      // note has this row's code.
      if (it == found.end() && noted != found.end()) {
        EXPECT_EQ(noted->code, row.code);
        continue;
      }
      // ADD_FAILURE instead of an assertion lets the other language and the remaining rows still
      // run.
      if (it == found.end()) {
        ADD_FAILURE() << "not given; the first finding: "
                      << (found.empty() ? "none" : found[0].message);
        continue;
      }
      EXPECT_EQ(it->code, row.code);
      // Every finding the example produces is checked, not only the row's own kind. Each argument
      // it carries must be among the first count names of its own kind's row.
      for (const LintFinding& f : found) {
        const ArgList& named = row_of(f.finding.kind).arguments;
        for (std::size_t i = 0; i < f.finding.args.size(); ++i) {
          const Arg arg = f.finding.args.name_at(i);
          EXPECT_NE(std::find(named.names.begin(), named.names.begin() + named.count, arg),
                    named.names.begin() + named.count)
              << f.code << " carries argument " << static_cast<int>(arg) << ": " << f.message;
        }
        // Every place of the templates was filled, and the help line is the
        // finding's own, not the code's general fix.
        EXPECT_EQ(f.message.find('{'), std::string::npos) << f.message;
        EXPECT_FALSE(f.message.empty()) << f.code;
        EXPECT_EQ(f.help.find('{'), std::string::npos) << f.help;
        EXPECT_FALSE(f.help.empty()) << f.code;
        // The help must be worded for this finding, so it may not equal the row's general advice
        // text.
        EXPECT_NE(f.help, row_of(f.finding.kind).fix.pick(german)) << f.code;
      }
    }
  }
}

struct HelpCase {
  const char* ini;
  FindingKind kind;
  bool german;
  const char* help;
};

// Each case lints one SCC.INI line with no ports and compares the exact help of the first finding
// of the kind. The expected texts show that the corrected line keeps leading spaces and a trailing
// comment, while a word with no near keyword gets only the rule.
TEST(FindingTable, HelpLinesSayTheRuleAndTheCorrectedLine) {
  const HelpCase cases[] = {
      {"PACLEN=128\r\n", FindingKind::UnknownKeyword, false,
       "a line begins with a keyword of scc.ini(5); write PACLEN 128"},
      {"  pacLENN 100 ; slow\r\n", FindingKind::UnknownKeyword, false,
       "a line begins with a keyword of scc.ini(5); write   PACLEN 100 ; slow"},
      {"QWXZY 1\r\n", FindingKind::UnknownKeyword, false,
       "a line begins with a keyword of scc.ini(5)"},
      {"LO 1\r\n", FindingKind::Abbreviation, false,
       "an abbreviation selects the first keyword in table order that begins with it; for LOG "
       "write LOG 1"},
      {"FRACK 12abc ; x\r\n", FindingKind::ReadInPart, false,
       "zenk reads no further than 12; write FRACK 12 ; x, or put the rest behind a \";\""},
      {"PACLEN 300\r\n", FindingKind::TooHigh, false, "PACLEN takes a whole number from 1 to 256"},
      {"PACLEN 300\r\n", FindingKind::TooHigh, true, "PACLEN nimmt eine ganze Zahl von 1 bis 256"},
      {"LOG\r\n", FindingKind::NoValue, false,
       "LOG takes 1 for on or 0 for off; a word beginning with A or N, or with F as its second "
       "letter, is off, any other word is on"},
      {"BTEXT 7 Hallo\r\n", FindingKind::ListEntryDropped, true,
       "BTEXT nimmt vorn eine Nummer von 0 bis 4"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.ini);
    const std::vector<LintFinding> found =
        lint_bytes("SCC.INI", c.ini, LintFileKind::Ini, c.german, "");
    const auto it = std::find_if(found.begin(), found.end(),
                                 [&](const LintFinding& f) { return f.finding.kind == c.kind; });
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->help, c.help);
  }
}

// A field's value as the block decodes it is worded in the message's
// language too.
TEST(FindingTable, GermanMessagesWordTheDecodedValuesInGerman) {
  // Built by hand, so only the three arguments set here fill the template.
  Finding f(FindingKind::Adjusted);
  f.args.set(Arg::Field, "RS232");
  f.args.set(Arg::Before, "1 (COM1)");
  f.args.set(Arg::Stored, "0 (no serial port)");
  // The decoded value in the stored field is reworded in German while "1 (COM1)" stays as it is,
  // so the translation reaches text inside a value and not only the template.
  EXPECT_EQ(message_of(f, true, 5),
            "RS232 ge\x84ndert von 1 (COM1) auf 0 (keine serielle Schnittstelle) nach dem Lesen "
            "der Zeilen");
  EXPECT_EQ(message_of(f, false, 5),
            "RS232 changed from 1 (COM1) to 0 (no serial port) after the lines were read");
}

TEST(FindingTable, ManualPageListsTheCodesOfTheTable) {
  // Reads the page as checked in under the source tree. It must equal its own regeneration by
  // with_lint_codes, so any change to the finding table requires rewriting the page with the
  // command named in the message.
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/zenk-par.1");
  ASSERT_NE(page.find(".SH \"LINT CODES\""), std::string::npos);
  EXPECT_TRUE(page == with_lint_codes(page))
      << "the LINT CODES of man/zenk-par.1 differ from the table: run build/zenk-manual "
         "--lint-codes man/zenk-par.1 > zenk-par.1 && mv zenk-par.1 man/zenk-par.1";
}

}  // namespace
}  // namespace zenk::par
