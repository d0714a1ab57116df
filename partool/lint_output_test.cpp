// lint's writers on findings made by hand: gcc's form with its notes, help
// and caret, JSON and SARIF with fixes and related places, names and text
// that no terminal takes as commands, and --fix's edits.

#include "partool/lint_output.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "partool/lint_fix_file.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk::par {
namespace {

using Json = nlohmann::json;

LintFinding finding(unsigned line, unsigned first, unsigned last, Severity severity,
                    std::string code, std::string message) {
  LintFinding found;
  // The writers take the shown name from LintedFile.path, not from this field: the outputs below
  // carry the path given to written.
  found.file = "shown";
  found.finding.kind = FindingKind::UnknownKeyword;
  found.finding.severity = severity;
  found.finding.line = line;
  found.finding.first_column = first;
  found.finding.last_column = last;
  found.code = std::move(code);
  found.message = std::move(message);
  return found;
}

// The file of the writers' tests: an unknown keyword on line 2 behind a
// UTF-8 é (two bytes, one character), set twice, with an edit for each.
const std::string kFile = "MYCALL DL1ABC\n\xC3\xA9 PACLENN 128\r\nPACLEN=5\n";

std::vector<LintFinding> sample_findings() {
  std::vector<LintFinding> all;
  LintFinding unknown =
      finding(2, 4, 10, Severity::Error, "ZK101", "unknown keyword PACLENN; did you mean PACLEN?");
  unknown.help = "write PACLEN 128";
  unknown.fixes.push_back({17, 24, "PACLEN"});
  unknown.related.push_back({3, 1, 6, "PACLEN is set here as well"});
  all.push_back(unknown);
  LintFinding equals = finding(3, 7, 7, Severity::Warning, "ZK102", "\"=\" is no separator");
  equals.fixes.push_back({36, 37, " "});
  all.push_back(equals);
  LintFinding whole = finding(0, 0, 0, Severity::Note, "ZK117", "COMINT completed");
  all.push_back(whole);
  return all;
}

// One writer, one add and one finish per call, so the output is a complete document in each
// format; the kind decides whether fixes may be written.
std::string written(LintFormat format, const std::string& path, const LintText& text,
                    GccStyle style = {}, LintFileKind kind = LintFileKind::Ini) {
  const std::vector<LintFinding> findings = sample_findings();
  std::string out;
  std::unique_ptr<LintWriter> writer = make_lint_writer(format, text, style);
  writer->add(out, LintedFile{path, kFile, kind, &findings});
  writer->finish(out);
  return out;
}

TEST(LintOutput, NamesAsTheSystemGaveThemBytesThatAreNoUtf8AsHex) {
  const struct {
    std::string path;
    std::string hex;
    std::string uri;
  } rows[] = {
      {"SCC.INI", "SCC.INI", "SCC.INI"},
      {"caf\xC3\xA9.ini", "caf\xC3\xA9.ini", "caf%C3%A9.ini"},
      {"caf\xE9.ini", "caf\\xE9.ini", "caf%E9.ini"},
      // An overlong slash, a lone continuation byte, a cut sequence.
      {"a\xC0\xAF"
       "b\x80\xE2\x82",
       "a\\xC0\\xAFb\\x80\\xE2\\x82", "a%C0%AFb%80%E2%82"},
      {"dir\\my file#1?.ini", "dir\\my file#1?.ini", "dir/my%20file%231%3F.ini"},
      {"/abs/x.ini", "/abs/x.ini", "/abs/x.ini"},
  };
  // Each path is checked both ways: as a name shown in text, where only bytes outside valid UTF-8
  // become \xHH, and as a URI, where every such byte and each reserved character is
  // percent-encoded and a backslash turns into a slash.
  for (const auto& row : rows) {
    EXPECT_EQ(utf8_or_hex(row.path), row.hex) << row.path;
    EXPECT_EQ(uri_of_path(row.path), row.uri) << row.path;
  }
}

// Not a terminal, so the name goes through utf8_or_hex; the related place follows its finding as a
// note line, and the help stands indented beneath both.
TEST(LintOutput, GccFormWithRelatedNotesAndHelpIntoAPipe) {
  platform::StringConsole console;
  const LintText text(console, false);
  EXPECT_EQ(written(LintFormat::Gcc, "caf\xE9.ini", text),
            "caf\\xE9.ini:2:4: error: unknown keyword PACLENN; did you mean PACLEN? [ZK101]\n"
            "caf\\xE9.ini:3:1: note: PACLEN is set here as well\n"
            "  help: write PACLEN 128\n"
            "caf\\xE9.ini:3:7: warning: \"=\" is no separator [ZK102]\n"
            "caf\\xE9.ini: note: COMINT completed [ZK117]\n");
}

// The caret line of a finding on a terminal, for each kind of terminal.
TEST(LintOutput, CaretStandsUnderTheFindingAndALongLineIsCut) {
  const std::string before(20000, 'x');
  // ESC and the byte 0x9B sit just before BAD, in the middle of a 40000-byte line, so the caret
  // line must both cut the line and show those control bytes harmlessly.
  const std::string line = before + "\x1B\x9B" + "BAD" + std::string(20000, 'y');
  std::vector<LintFinding> findings{finding(1, static_cast<unsigned>(before.size()) + 3,
                                            static_cast<unsigned>(before.size()) + 5,
                                            Severity::Error, "ZK101", "unknown keyword")};
  const struct {
    bool utf8;
    std::string shown;  // the two bytes in front of BAD as shown
    std::size_t width;  // and their columns
  } rows[] = {{true, "^[\xC2\xA2", 3}, {false, "^[M-^[", 6}};
  for (const auto& row : rows) {
    platform::StringConsole console;
    console.set_terminal(true);
    console.set_utf8(row.utf8);
    const LintText text(console, true);
    std::string out;
    make_lint_writer(LintFormat::Gcc, text, GccStyle{true, false})
        ->add(out, LintedFile{"T.INI", line, LintFileKind::Ini, &findings});
    // The output is three lines: the finding, the shown source line, then the marker; the marker's
    // substring leaves out its own trailing newline.
    const std::size_t first_end = out.find('\n');
    const std::size_t second_end = out.find('\n', first_end + 1);
    const std::string shown = out.substr(first_end + 1, second_end - first_end - 1);
    const std::string marker = out.substr(second_end + 1, out.size() - second_end - 2);
    // Cut to the neighbourhood, marked as cut on both sides.
    EXPECT_LT(shown.size(), 200u) << row.utf8;
    // The leading " ..." and trailing "..." mark that text was cut off on each side.
    EXPECT_TRUE(shown.starts_with(" ...x")) << shown;
    EXPECT_TRUE(shown.ends_with("y...")) << shown;
    const std::size_t bad = shown.find(row.shown + "BAD");
    ASSERT_NE(bad, std::string::npos) << shown;
    // The caret under B, counted in the columns the terminal shows.
    EXPECT_EQ(marker, std::string(bad + row.width, ' ') + "^~~") << row.utf8;
  }
}

// The JSON writer gives both columns: byte columns 4 to 10 as stored, and character columns 3 to
// 9, because é takes two bytes but one character.
TEST(LintOutput, JsonCarriesHelpFixesRelatedAndColumnsInBytesAndCharacters) {
  platform::StringConsole console;
  const Json all = Json::parse(written(LintFormat::Json, "caf\xE9.ini", LintText(console, false)));
  ASSERT_EQ(all.size(), 3u);
  const Json& first = all[0];
  EXPECT_EQ(first["file"], "caf\\xE9.ini");
  EXPECT_EQ(first["column"], 4);
  EXPECT_EQ(first["end_column"], 10);
  // é is two bytes and one character.
  EXPECT_EQ(first["char_column"], 3);
  EXPECT_EQ(first["end_char_column"], 9);
  EXPECT_EQ(first["help"], "write PACLEN 128");
  EXPECT_EQ(first["fixes"], Json::parse(R"([{"begin":17,"end":24,"replacement":"PACLEN"}])"));
  EXPECT_EQ(first["related"][0]["line"], 3);
  EXPECT_EQ(first["related"][0]["message"], "PACLEN is set here as well");
  EXPECT_EQ(all[2]["line"], 0);
  EXPECT_EQ(all[2]["char_column"], 0);

  // On a terminal every character beyond ASCII is escaped: the UTF-8 of a
  // code page 437 letter holds bytes a terminal that is not UTF-8 takes for
  // commands.
  platform::StringConsole terminal;
  terminal.set_terminal(true);
  std::vector<LintFinding> findings{finding(1, 1, 1, Severity::Error, "ZK101",
                                            "\xBE\x9B"
                                            "2J")};
  std::string out;
  make_lint_writer(LintFormat::Json, LintText(terminal, true), {})
      ->add(out, LintedFile{"caf\xC2\x9B.ini", "x", LintFileKind::Ini, &findings});
  for (unsigned char c : out) ASSERT_LT(c, 0x80) << out;
  // The "]" is appended because add alone leaves the JSON array open; finish is what closes it.
  EXPECT_EQ(Json::parse(out + "]")[0]["message"],
            "\u255B\u00A2"
            "2J");
}

TEST(LintOutput, SarifLogWithRulesLocationsRelatedPlacesAndFixes) {
  platform::StringConsole console;
  const std::string text = written(LintFormat::Sarif, "d\xE9/SCC.INI", LintText(console, false));
  // The CI step checks this log against the SARIF schema.
  if (const char* dir = std::getenv("ZENK_SARIF_DIR")) {
    std::ofstream(std::string(dir) + "/constructed.sarif", std::ios::binary) << text;
  }
  const Json log = Json::parse(text);
  EXPECT_EQ(log["version"], "2.1.0");
  const Json& run = log["runs"][0];
  EXPECT_EQ(run["columnKind"], "unicodeCodePoints");
  const Json& rules = run["tool"]["driver"]["rules"];
  const Json& results = run["results"];
  ASSERT_EQ(results.size(), 3u);
  const Json& first = results[0];
  EXPECT_EQ(rules[first["ruleIndex"].get<std::size_t>()]["id"], "ZK101");
  EXPECT_EQ(first["level"], "error");
  const Json& location = first["locations"][0]["physicalLocation"];
  EXPECT_EQ(location["artifactLocation"]["uri"], "d%E9/SCC.INI");
  // SARIF counts in code points, as columnKind says: the finding's last character, at character
  // column 9, gives endColumn 10, one past it.
  EXPECT_EQ(location["region"], Json::parse(R"({"startLine":2,"startColumn":3,"endColumn":10})"));
  EXPECT_EQ(first["relatedLocations"][0]["physicalLocation"]["region"]["startLine"], 3);
  EXPECT_EQ(first["relatedLocations"][0]["message"]["text"], "PACLEN is set here as well");
  const Json& replacement = first["fixes"][0]["artifactChanges"][0]["replacements"][0];
  // The fix for bytes 17 to 24 becomes byteOffset 17 and byteLength 7.
  EXPECT_EQ(replacement["deletedRegion"], Json::parse(R"({"byteOffset":17,"byteLength":7})"));
  EXPECT_EQ(replacement["insertedContent"]["text"], "PACLEN");
  EXPECT_EQ(first["properties"]["help"], "write PACLEN 128");
  // A finding about the whole file has a location without a region.
  EXPECT_FALSE(results[2]["locations"][0]["physicalLocation"].contains("region"));

  // No edit of a password file goes out, not even its bytes as a fix.
  const Json secret = Json::parse(
      written(LintFormat::Sarif, "SCC.PWD", LintText(console, false), {}, LintFileKind::Password));
  // With LintFileKind::Password every result is written without fixes, although sample_findings
  // attaches edits to the first two.
  for (const Json& result : secret["runs"][0]["results"]) EXPECT_FALSE(result.contains("fixes"));
}

TEST(LintFix, EditsMadeInOrderOverlapsLeftForTheNextRun) {
  const std::string bytes = "PACLENN 128\nPACLEN=5\n";
  std::vector<LintFinding> findings{finding(2, 7, 7, Severity::Error, "ZK102", "b"),
                                    finding(1, 1, 7, Severity::Error, "ZK101", "a")};
  findings[0].fixes = {{18, 19, " "}};
  // Of these five edits on a 21-byte file, three are made: the insertion "; " at 0, PACLEN over
  // bytes 0 to 7, and " " over byte 18. The overlapping {3,5}, the second insertion at 0 and
  // {30,31} beyond the end are left out.
  findings[1].fixes = {{0, 7, "PACLEN"}, {3, 5, "XX"}, {0, 0, "; "}, {0, 0, "?"}, {30, 31, "!"}};
  std::vector<MadeFix> made;
  EXPECT_EQ(apply_fixes(bytes, findings, made), "; PACLEN 128\nPACLEN 5\n");
  // made is in byte order, not in the order of the findings: the insertion at 0 comes first, and
  // ZK102's edit at byte 18 comes last, even though ZK102 is the first finding.
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0].fix->replacement, "; ");
  EXPECT_EQ(made[2].finding->code, "ZK102");
}

TEST(LintFix, ThroughTheSafeReplaceNeverIntoAPasswordFile) {
  std::vector<LintFinding> findings{finding(1, 1, 7, Severity::Error, "ZK101", "a")};
  findings[0].fixes = {{0, 7, "PACLEN"}};
  const std::string bytes = "PACLENN 128\n";
  platform::VirtualFileSystem fs;
  fs.add("/h/SCC.INI", bytes);
  fs.add("/h/SCC.PWD", bytes);
  fs.add("/h/RO.INI", bytes);
  fs.find("/h/RO.INI")->read_only = true;

  // An INI is rewritten through the file system, and the returned bytes are the new contents, so a
  // second lint can run on them.
  FixResult fixed = fix_file(fs, "/h/SCC.INI", LintFileKind::Ini, bytes, findings);
  EXPECT_EQ(fixed.error, platform::FileError::None);
  EXPECT_EQ(fixed.made.size(), 1u);
  EXPECT_EQ(fs.find("/h/SCC.INI")->data, "PACLEN 128\n");
  EXPECT_EQ(fixed.bytes, "PACLEN 128\n");

  // For the password and parameter kinds nothing is made and the file keeps its bytes, whatever
  // edits the findings carry.
  for (LintFileKind kind : {LintFileKind::Password, LintFileKind::Parameters}) {
    fixed = fix_file(fs, "/h/SCC.PWD", kind, bytes, findings);
    EXPECT_TRUE(fixed.made.empty());
    EXPECT_EQ(fs.find("/h/SCC.PWD")->data, bytes);
  }

  // A read-only file yields the ReadOnly error, no made edits and the original bytes, and its data
  // stays as it was.
  fixed = fix_file(fs, "/h/RO.INI", LintFileKind::Ini, bytes, findings);
  EXPECT_EQ(fixed.error, platform::FileError::ReadOnly);
  EXPECT_TRUE(fixed.made.empty());
  EXPECT_EQ(fixed.bytes, bytes);
  EXPECT_EQ(fs.find("/h/RO.INI")->data, bytes);
}

}  // namespace
}  // namespace zenk::par
