#include "helpindex/reference_check.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace zenk {
namespace {

using namespace std::string_literals;

constexpr char kHeader[] =
    "Querverweise werden auf Konsistenz gepr\x81"
    "ft...\n";

HelpTopicTable table_of(std::initializer_list<const char*> keywords) {
  HelpTopicTable table;
  for (const char* k : keywords) {
    HelpTopic& t = table.entries[table.count++];
    std::strncpy(t.keyword, k, sizeof t.keyword - 1);
    t.keyword[sizeof t.keyword - 1] = '\0';
    t.offset = 0;
  }
  return table;
}

// What the check prints behind its first line.
std::string warnings_for(const std::string& text, const HelpTopicTable& table) {
  platform::VirtualFileSystem fs;
  fs.add("/h", text);
  auto file = fs.open("/h", platform::OpenMode::Read);
  platform::StringConsole console;
  check_help_references(*file, table, console);
  EXPECT_EQ(console.text().rfind(kHeader, 0), 0u);
  return console.text().substr(std::strlen(kHeader));
}

TEST(ReferenceCheck, Cases) {
  HelpTopicTable table = table_of({"HELP", "ABCDEFGHIJ", "Beacon"});
  struct Case {
    std::string text;
    const char* warnings;
  } cases[] = {
      {"see ^help^ and ^BEACON^\r\n", ""},
      {"\r\nsee ^Unknown1^\r\n", "Warnung: 'Unknown1' in Zeile 1 nicht im Index\n"},
      // Only the first ten characters are looked up.
      {"^ABCDEFGHIJKL^\r\n", ""},
      {"^ABCDEFGHIJKLM^\r\n", ""},
      {"^ABCDEFGHIJKLMN^\r\n", "Warnung: Stichwort zu lang in Zeile 0\n"},
      {"^XBCDEFGHIJKLMN^\r\n",
       "Warnung: Stichwort zu lang in Zeile 0\n"
       "Warnung: 'XBCDEFGHIJ' in Zeile 0 nicht im Index\n"},
      // A lone caret in a short rest of the line.
      {"press ^Z to end\r\n^help^\r\n", "Warnung: Stichwort nicht geschlossen in Zeile 1\n"},
      // A reference reported as too long stays open across the line end; the
      // carets then pair up one place later until a line end meets an open one.
      {"x ^QBCDEFGHIJKLMNOP\r\nline ^help^ and ^Beacon^\r\n^help^\r\n",
       "Warnung: Stichwort zu lang in Zeile 0\n"
       "Warnung: 'QBCDEFGHIJ' in Zeile 1 nicht im Index\n"
       "Warnung: ' and ' in Zeile 1 nicht im Index\n"
       "Warnung: Stichwort nicht geschlossen in Zeile 2\n"},
      // An empty reference is looked up as the empty text, whatever came before.
      {"^^\r\n", "Warnung: '' in Zeile 0 nicht im Index\n"},
      {"^Missing^ ^^\r\n",
       "Warnung: 'Missing' in Zeile 0 nicht im Index\n"
       "Warnung: '' in Zeile 0 nicht im Index\n"},
      // A reference still open at the end of the file is dropped; so is one
      // cut short by a Ctrl-Z.
      {"^help^ ^Beac", ""},
      {"^Beac\x1A"
       "on^ ^x^\r\n",
       ""},
      // A reference is looked up by its text up to the first NUL; the bytes
      // behind it still count towards the length.
      {"^Help\0xyz^ ^Se\0cond^\r\n"s, "Warnung: 'Se' in Zeile 0 nicht im Index\n"},
      {"^Help\0xyzabcdefgh^\r\n"s, "Warnung: Stichwort zu lang in Zeile 0\n"},
      // Bare line ends count like CR LF.
      {"a\nb\n^x^\n", "Warnung: 'x' in Zeile 2 nicht im Index\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warnings_for(c.text, table), c.warnings) << c.text;
  }
}

// Runs of many bytes are searched in wider steps than short ones; the
// messages must not depend on how the file's bytes are handed in.
TEST(ReferenceCheck, SameMessagesWhateverTheRuns) {
  HelpTopicTable table = table_of({"HELP", "ABCDEFGHIJ", "Beacon", "x"});
  const std::string pieces[] = {"see ^help^ and ^BEACON^\r\n",
                                "^Unknown1^",
                                "^ABCDEFGHIJKLMN^",
                                "^XBCDEFGHIJ^",
                                "^^",
                                "^x^^help^",
                                "press ^Z to end\r\n",
                                "^Help\0xyz^"s,
                                "^Se\0c^"s,
                                "\r\n",
                                "\n",
                                "plain text of a line that runs past sixteen bytes ",
                                "^Beac\ron^",
                                "^Beacon\r\n",
                                "^QBCDEFGHIJKLMNOP",
                                "^abcdefghij^",
                                "^abcdefghijk^",
                                "a^b",
                                "\r\r\n"};
  std::string text;
  unsigned seed = 7;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += pieces[(seed >> 16) % std::size(pieces)];
  }
  auto messages = [&](std::size_t run) {
    platform::StringConsole console;
    ReferenceCheck check(table, console);
    for (std::size_t at = 0; at < text.size(); at += run) {
      check.take(std::string_view(text).substr(at, run));
    }
    return console.text();
  };
  const std::string whole = messages(text.size());
  EXPECT_NE(whole.find("nicht im Index"), std::string::npos);
  EXPECT_NE(whole.find("zu lang"), std::string::npos);
  EXPECT_NE(whole.find("nicht geschlossen"), std::string::npos);
  for (std::size_t run : {1, 7, 16, 17, 4096}) {
    EXPECT_EQ(messages(run), whole) << run;
  }
}

TEST(ReferenceCheck, EmptyKeywordMatchesEmptyReference) {
  EXPECT_EQ(warnings_for("^^\r\n", table_of({"Help", ""})), "");
}

TEST(ReferenceCheck, ProgressEveryFiftySevenLineEnds) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "line\r\n";
  EXPECT_EQ(warnings_for(text, table_of({})), "Zeile 57\rZeile 114\r");
}

}  // namespace
}  // namespace zenk
