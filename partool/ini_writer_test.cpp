#include "partool/ini_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_line.h"
#include "tests/partool/compile_for_tests.h"

namespace zenk::par {
namespace {

using testing::compile_ini;

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The lines of the decompiled text that are neither comments nor blank.
std::vector<std::string> setting_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != ';') lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Compiles the INI, decompiles the block and compiles the result: the two
// blocks agree and the second compile reports nothing. Returns the
// decompiled text.
std::string decompile_round(const std::string& ini) {
  testing::Compiled first = compile_ini(ini);
  std::string decompiled = write_ini(first.view(), "SCC.PAR");
  testing::Compiled second = compile_ini(decompiled);
  EXPECT_EQ(testing::ini_differences(first.bytes, second.bytes), "") << decompiled;
  EXPECT_FALSE(testing::reports_a_line(second.console)) << second.console;
  return decompiled;
}

TEST(IniWriter, EveryKeywordNameSelectsItselfWhenWrittenInFull) {
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    std::string name(keyword_name(type));
    const char* cursor = name.c_str();
    EXPECT_EQ(find_keyword(cursor), type) << name;
  }
}

TEST(IniWriter, ADefaultBlockGivesNoSettings) {
  testing::Bytes bytes = testing::default_bytes();
  EXPECT_TRUE(setting_lines(write_ini(BlockView(bytes), "SCC.PAR")).empty());
}

TEST(IniWriter, WritesEachKindOfValueAsItsLine) {
  std::string out = decompile_round(
      "PACLEN 128\nITIME 150\nSCCBASE $310\nKNAX 1\nTAIL 2 7\nCSELECT 13\nSATTRIB 2 1E\n"
      "MONITOR 0 2 3\nCTEXT x\nQTEXT 7\nMYCALL NODE NODE-1\nDCALL AB\nBADRESS 3 NODE\n"
      "WRITE 3 hello\nBTEXT 4,Bye\nRCMD ab cd\nST a1 hallo\n");
  for (const char* line :
       {"PACLEN 128", "ITIME 150", "SCCBASE $310", "KNAX 1", "TAIL 2 7", "SATTRIB 15 1E",
        "MONITOR 0 2 3", "CTEXT X", "QTEXT 7", "MYCALL NODE, NODE-1", "DCALL VIA AB",
        "BADRESS 3 NODE", "WRITE 3 HELLO", "BTEXT 4 Bye", "RCMD AB CD", "ST A1 hallo"}) {
    EXPECT_TRUE(has_line(out, line)) << line << "\n" << out;
  }
}

TEST(IniWriter, ShortenedTextsAndListsAreWrittenLongestFirst) {
  std::string out = decompile_round(
      "WRITE 3 HELLO WORLD\nWRITE 3 HI\nCNOT A B C D\nCNOT E\nL2CTEXT abcdef\nL2CTEXT x\n");
  std::vector<std::string> lines = setting_lines(out);
  std::vector<std::string> expected = {"CNOT X, B, C, D", "CNOT E",         "WRITE 3 XXXLO WORLD",
                                       "WRITE 3 HI",      "L2CTEXT XXXdef", "L2CTEXT x"};
  EXPECT_EQ(lines, expected);
}

TEST(IniWriter, StationsComeFirstWhenARouteNamesALaterEntry) {
  std::string out = decompile_round("LINKS N0NODE 1\nLINKS RELAY 2 S\nLINKS N0NODE RELAY d\n");
  std::vector<std::string> expected = {"LINKS N0NODE 0", "LINKS RELAY 0", "LINKS N0NODE RELAY d",
                                       "LINKS RELAY 2 S"};
  EXPECT_EQ(setting_lines(out), expected);
  // A station whose callsign begins with V keeps it behind a comma.
  decompile_round("LINKS VIA 3\nLINKS V,VIA,Q\n");
  // A callsign beginning with 0x80 stores a 0 byte first: the entry looks
  // free, and is written all the same, also when a route names it.
  out = decompile_round(
      "LINKS N0NODE 1\nLINKS \x80"
      "B 9 S\nLINKS N0NODE \x80"
      "B\n");
  expected = {"LINKS N0NODE 0",
              "LINKS \x80"
              "B 0",
              "LINKS N0NODE \x80"
              "B",
              "LINKS \x80"
              "B 9 S"};
  EXPECT_EQ(setting_lines(out), expected);
}

TEST(IniWriter, TextsThatFillTheirLineComeBackAsLines) {
  auto chars = [](char first, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(first + i % 26));
    return out;
  };
  struct Case {
    std::string ini;       // one line
    std::string expected;  // the line written back
  } cases[] = {
      // "ST " carries a value of 136 characters; "S " one of 137, and one of
      // 138 in a line of 140 characters, whose line end reads as an empty line.
      {"ST C1 " + chars('a', 133), "ST C1 " + chars('a', 133)},
      {"S D " + chars('a', 135), "S D " + chars('a', 135)},
      {"S E " + chars('a', 136), "S E " + chars('a', 136)},
      {"S , F " + chars('a', 134), "ST F " + chars('a', 134)},
      // Texts behind several blanks, in the store and in the slots.
      {"ST G    spaced", "ST G    spaced"},
      {"ST H1  " + chars('a', 132), "ST H1  " + chars('a', 132)},
      {"L2    " + chars('a', 134), "L2CTEXT " + chars('a', 76)},
      {"B 3    " + chars('a', 133), "BTEXT 3 " + chars('a', 75)},
      {"W  5   " + chars('a', 133), "WRITE 5 " + chars('A', 39)},
      {"R    " + chars('a', 135), "RCMD " + chars('A', 88)},
  };
  for (const Case& c : cases) {
    std::string out = decompile_round(c.ini + "\n");
    EXPECT_EQ(setting_lines(out), std::vector<std::string>{c.expected}) << c.ini;
  }
}

TEST(IniWriter, DeletedStandardTextsLeaveTheirBytesAgain) {
  // Deleting A1 leaves "hello", CR, NUL behind the end of the store.
  std::string out = decompile_round("ST A1 one\nST B hello\nST A1\nST 00 long text here\nST 0\n");
  EXPECT_NE(out.find("; The first lines leave"), std::string::npos) << out;
}

TEST(IniWriter, NamesWhatNoLineCanSet) {
  testing::Bytes bytes = testing::default_bytes();
  BlockView block(bytes);
  block.set_word(off::PACLEN, 300);
  block.set_port_word(off::TXDELAY, 5, 40);
  block.set_word(off::ATTRIBUTES + 2, 0x1234);
  block.set_dword(off::MONITOR, 0);
  block.set_word(off::RS232, 3);
  block.set_word(off::SCCPORTS, 4);
  block.set_word(off::SCC_CARD_TYPE, 4);
  block.set_byte(off::PWD_LINE1, 'p');
  block.set_byte(500, 1);
  block.set_byte(off::TEXT_LINES + off::TEXT_LINE_SIZE, 'x');
  block.set_byte(off::WRITE, 'a');  // lower case, no NUL problem: the slot is short
  block.set_byte(off::KNAX, 12);
  std::string out = write_ini(block, "SCC.PAR");
  for (const char* line :
       {"; PACLEN holds 300, outside the 1 to 256 that its line takes",
        "; TXDELAY of port 5 holds 40: a line sets ports 0 to 4 only",
        "; SATTRIB 1 holds the word $1234: a line sets the high byte only",
        "; MONITOR holds no port: a MONITOR line sets at least one", "RS232 0",
        "; RS232 3 (COM3) follows from COMBASE and COMINT on every compile",
        "; SCCPORTS 4 and scc_card_type 4 are found by the card probe of every compile",
        "; The password lines come from SCC.PWD, not from SCC.INI",
        "; The reserved bytes 478 to 846 are not zero: no INI line writes them",
        "; text_lines slot 1 is not empty: no INI line writes it",
        "; WRITE 0 holds bytes that no run of WRITE 0 lines gives",
        "; KNAX holds 12: a switch line gives 0 to 9 only"}) {
    EXPECT_TRUE(has_line(out, line)) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("PACLEN 300"), std::string::npos);
}

}  // namespace
}  // namespace zenk::par
