/*
 * Tests read_ini_file by placing files in a virtual file system under a fixed home directory,
 * running the reader on the fixture's block and comparing both what the console printed and the
 * block's bytes. Every looped case first restores the defaults with fill_defaults, clears the file
 * system and resets the line counter, so nothing carries over from the case before. Expected block
 * contents are built as the defaults plus a list of changes, so any other byte that changes fails
 * the comparison.
 */
#include "compiler/ini_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/compile_test_fixture.h"
#include "platform/file_system.h"
#include "platform/virtual_file_system.h"

namespace zenk {
namespace {

using testing::Bytes;
using testing::word_at;

// Files are added under this directory; the password and name tests add "scc.pwd" and
// "CONF/STATION.INI" yet expect them found as "SCC.PWD" and "conf\\station.ini".
constexpr const char* kHome = "/opt/station/";
// Printed before compiling when memory_mode is 0; each expected output of a found INI file starts
// with it.
const std::string kHeader =
    "Initialisierungsfile SCC.INI wird zu Parameterfile SCC.PAR konvertiert.\n";

class IniReaderTest : public testing::CompilerTest {
 protected:
  platform::VirtualFileSystem fs;
  DataFiles files{fs, kHome};
  std::string ini_name = "SCC.INI";
  std::string par_name = "SCC.PAR";
  IniReadResult result;

  // The optional stamp becomes the file's last-write time, which the reader packs into the block;
  // without one the stamp test expects both words to stay 0.
  void add_ini(const std::string& text, std::optional<platform::FileStamp> stamp = {}) {
    fs.add(std::string(kHome) + "SCC.INI", text, stamp);
  }

  // Reads the INI file and returns what was printed.
  std::string read() {
    // Clearing first makes the returned text hold only this read's output; result is overwritten
    // on each call.
    console.clear();
    result = read_ini_file(IniInputs{files, ini_name, par_name}, ctx);
    return console.text();
  }

  std::string read(const std::string& ini) {
    add_ini(ini);
    return read();
  }

  // Returns the raw bytes of a field, NULs included, so comparisons also see the padding behind a
  // stored line.
  std::string text_at(std::size_t offset, std::size_t size) const {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, size);
  }
};

// Each copy gets its own newline, so lines(3, "") is three empty lines and lines(0, x) is "".
std::string lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST_F(IniReaderTest, TheRoadOfOneLine) {
  std::string filler = lines(10, "; station settings") + lines(5, "") + lines(10, "\t ;");
  EXPECT_EQ(read(filler + "PACLEN 128\n"), kHeader + "Zeile 26\rZeile 26 fertig.\n");
  // The word is stored low byte first: 128 gives 0x80 then 0x00.
  EXPECT_EQ(bytes[2603], 0x80);
  EXPECT_EQ(bytes[2604], 0x00);
  EXPECT_TRUE(result.ini_found);

  fill_defaults(block);
  state.line_number = 0;
  fs.files.clear();
  EXPECT_EQ(read(filler + "PACLEN 300\n"),
            kHeader + "Zeile 26\rZeile 26 zu hoch: PACLEN 300\nZeile 26 fertig.\n");
  EXPECT_EQ(block.word(2603), 256);
}

TEST_F(IniReaderTest, LineShapes) {
  struct Case {
    const char* name;
    std::string ini;
    std::string out;  // after the header line
    std::vector<testing::Change> changes;
  };
  // 9 characters of "PACLEN 12" and 131 blanks fill exactly 140, so the first piece ends before
  // "3456789012" and the newline, which then form a second piece.
  const std::string long_line = "PACLEN 12" + std::string(131, ' ') + "3456789012\n";
  ASSERT_EQ(long_line.size(), 151u);
  // compile_lines counts each piece as a line, so the long line's tail reports as "Zeile 2";
  // prepare_line turns the tab into a blank and cuts at ";", which is why "XYZ 1 " keeps its
  // trailing blank.
  const Case cases[] = {
      {"empty file", "", "Zeile 0 fertig.\n", {}},
      {"tab after the keyword", "PACLEN\t128\n", "Zeile 1 fertig.\n", {word_at(2603, 128)}},
      {"comment after a value", "CTEXT x;y\n", "Zeile 1 fertig.\n", {testing::byte_at(2475, 'X')}},
      {"tabs shown as blanks, comment cut",
       "XYZ\t1 ; note\n",
       "Zeile 1 falsch: XYZ 1 \nZeile 1 fertig.\n",
       {}},
      {"CR LF line ends",
       "XYZ\r\nPACLEN 128\r\n",
       "Zeile 1 falsch: XYZ\nZeile 2 fertig.\n",
       {word_at(2603, 128)}},
      {"CR inside a line is dropped", "PAC\rLEN 1\n", "Zeile 1 fertig.\n", {word_at(2603, 1)}},
      {"no final newline",
       "TQUIT 5\nPACLEN 128",
       "Zeile 2 fertig.\n",
       {word_at(2617, 5), word_at(2603, 128)}},
      {"Ctrl-Z ends the file",
       "PACLEN 128\n\x1aTQUIT 5\n",
       "Zeile 1 fertig.\n",
       {word_at(2603, 128)}},
      {"150 characters make two lines",
       long_line,
       "Zeile 2 falsch: 3456789012\nZeile 2 fertig.\n",
       {word_at(2603, 12)}},
      {"comment and separators on line 13",
       lines(12, "") + "; note\n" + lines(12, "") + " ,, \n",
       "Zeile 26 fertig.\n",
       {}},
      {"ignored keyword on line 26",
       lines(25, "") + "NCALL x\n",
       "Zeile 26\rZeile 26 fertig.\n",
       {}},
      {"bytes above 0x7F",
       "\x8e\x99\xE1 1\n",
       "Zeile 1 falsch: \x8e\x99\xE1 1\nZeile 1 fertig.\n",
       {}},
  };
  // Each case compares against the defaults plus only the changes it lists.
  for (const Case& c : cases) {
    fill_defaults(block);
    Bytes before = bytes;
    state.line_number = 0;
    fs.files.clear();
    EXPECT_EQ(read(c.ini), kHeader + c.out) << c.name;
    Bytes expected = testing::with_changes(before, c.changes);
    EXPECT_TRUE(bytes == expected) << c.name << testing::differences(expected, bytes);
  }
}

// After ENGLISH 1 the diagnostic says "Line" rather than "Zeile", but the closing "fertig." line
// still says "Zeile".
TEST_F(IniReaderTest, LanguageOfTheDiagnosticFollowsTheEnglishLine) {
  std::string ini = "PACLEN 128\n\nXYZ 3\n\nENGLISH 1\n\n\n\nXYZ 9\n";
  EXPECT_EQ(read(ini), kHeader + "Zeile 3 falsch: XYZ 3\nLine 9 falsch: XYZ 9\nZeile 9 fertig.\n");
}

// A fixed seed makes the bytes the same on every run; each Ctrl-Z is replaced by 'Z' because a
// Ctrl-Z ends the file, and the reader must see all 20000 bytes.
TEST_F(IniReaderTest, BinaryFileCompilesWithoutHarm) {
  std::string junk;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245 + 12345;
    char c = static_cast<char>(seed >> 16);
    junk += c == '\x1a' ? 'Z' : c;
  }
  std::string out = read(junk);
  EXPECT_EQ(out.rfind(kHeader, 0), 0u);
  EXPECT_NE(out.find(" fertig.\n"), std::string::npos);
  EXPECT_EQ(block.word(off::SIGNATURE), kSignature);
}

TEST_F(IniReaderTest, LineNumbersStayRightBeyond65535) {
  std::string ini = lines(70004, "") + "XMEMORY\nXYZ\n";
  EXPECT_EQ(read(ini), kHeader + "Zeile 70005\rZeile 70006 falsch: XYZ\nZeile 70006 fertig.\n");
}

// Neither file exists: no header, no password message, and the block is left exactly as it was.
TEST_F(IniReaderTest, MissingIniFileKeepsTheDefaults) {
  ini_name = "my.ini";
  Bytes before = bytes;
  EXPECT_EQ(read(), "Parameterfile my.ini nicht gefunden\n");
  EXPECT_FALSE(result.ini_found);
  EXPECT_FALSE(result.password_read);
  EXPECT_TRUE(bytes == before);
}

// The names print as given on the command line, backslash and case kept, not as the resolved path;
// a nonzero memory_mode replaces the conversion header.
TEST_F(IniReaderTest, NamesAsGivenAndTheMemoryModeMessage) {
  fs.add(std::string(kHome) + "CONF/STATION.INI", "");
  ini_name = "conf\\station.ini";
  par_name = "out.par";
  EXPECT_EQ(read(),
            "Initialisierungsfile conf\\station.ini wird zu Parameterfile out.par konvertiert.\n"
            "Zeile 0 fertig.\n");
  state.memory_mode = 1;
  EXPECT_EQ(read(), "Parameter werden im Speicher abgelegt.\nZeile 0 fertig.\n");
}

TEST_F(IniReaderTest, PasswordFileShapes) {
  struct Case {
    const char* name;
    std::optional<std::string> pwd;
    std::string line1;  // bytes stored in pwd_line1, NUL included
    std::string line2;
  };
  const std::string s88(88, 'a');
  const std::string s89(89, 'b');
  const std::string s100(100, 'c');
  using namespace std::string_literals;
  const Case cases[] = {
      {"no file", std::nullopt, "", ""},
      {"empty file", "", "", ""},
      {"one line", "0123456789\n", "0123456789\n\0"s, ""},
      {"one line without newline", "geheim", "geheim\0"s, ""},
      {"two lines", "first\nsecret\n", "first\n\0"s, "secret\n\0"s},
      {"second line of seven", "x\n1234567\n", "x\n\0"s, "1234567\n\0"s},
      {"second line cut after eight", "x\n123456789012\n", "x\n\0"s, "12345678\0"s},
      {"CR LF", "abc\r\nxy\r\n", "abc\n\0"s, "xy\n\0"s},
      {"first line of 88", s88 + "\nsec\n", s88 + "\n\0"s, "sec\n\0"s},
      {"first line of 89", s89 + "\nsec\n", s89 + "\0"s, "sec\n\0"s},
      {"first line of 100", s100 + "\nsec\n", s100.substr(0, 89) + "\0"s, "sec\n\0"s},
      {"over-long line without a second", s100, s100.substr(0, 89) + "\0"s, ""},
  };
  for (const Case& c : cases) {
    fs.files.clear();
    fill_defaults(block);
    Bytes before = bytes;
    if (c.pwd) fs.add(std::string(kHome) + "scc.pwd", *c.pwd);
    std::string out = read("");
    std::string expected_out = c.pwd ? "Passwortfile SCC.PWD wird eingelesen.\n" : "";
    EXPECT_EQ(out, expected_out + kHeader + "Zeile 0 fertig.\n") << c.name;
    EXPECT_EQ(result.password_read, c.pwd.has_value()) << c.name;
    // Behind the stored line the test expects the fields to be all NUL up to their full size.
    std::string line1 = c.line1 + std::string(off::PWD_LINE1_SIZE - c.line1.size(), '\0');
    std::string line2 = c.line2 + std::string(off::PWD_LINE2_SIZE - c.line2.size(), '\0');
    EXPECT_EQ(text_at(off::PWD_LINE1, off::PWD_LINE1_SIZE), line1) << c.name;
    EXPECT_EQ(text_at(off::PWD_LINE2, off::PWD_LINE2_SIZE), line2) << c.name;
    // Nothing outside the two fields changes.
    std::copy(bytes.begin() + off::PWD_LINE1, bytes.begin() + off::PWD_LINE2 + off::PWD_LINE2_SIZE,
              before.begin() + off::PWD_LINE1);
    // Copying the two fields from bytes into before restricts this comparison to the bytes outside
    // them.
    EXPECT_TRUE(bytes == before) << c.name << testing::differences(before, bytes);
  }
}

// SCC.PWD is read before the INI file is looked for, so a missing INI file does not prevent it.
TEST_F(IniReaderTest, PasswordFileIsReadEvenWithoutAnIniFile) {
  fs.add(std::string(kHome) + "SCC.PWD", "pw\n");
  EXPECT_EQ(read(),
            "Passwortfile SCC.PWD wird eingelesen.\nParameterfile SCC.INI nicht gefunden\n");
  EXPECT_TRUE(result.password_read);
  EXPECT_EQ(text_at(off::PWD_LINE1, 4), std::string("pw\n\0", 4));
}

// Year 2024 packs as 44 << 9 and 31 seconds as 15, since DOS keeps two-second steps; 1980-01-01
// gives (1 << 5) | 1 = 0x0021. Years outside 1980 to 2107, and a missing stamp, leave both words
// at 0.
TEST_F(IniReaderTest, StampPacksTheLastWriteTimeInDosForm) {
  struct Case {
    std::optional<platform::FileStamp> stamp;
    std::uint16_t date, time;
  };
  const Case cases[] = {
      {platform::FileStamp{2024, 3, 15, 13, 45, 31}, (44 << 9) | (3 << 5) | 15,
       (13 << 11) | (45 << 5) | 15},
      {platform::FileStamp{1980, 1, 1, 0, 0, 0}, 0x0021, 0},
      {platform::FileStamp{2107, 12, 31, 23, 59, 59}, (127 << 9) | (12 << 5) | 31,
       (23 << 11) | (59 << 5) | 29},
      {platform::FileStamp{1979, 12, 31, 23, 59, 59}, 0, 0},
      {platform::FileStamp{2108, 1, 1, 0, 0, 0}, 0, 0},
      {std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    fs.files.clear();
    fill_defaults(block);
    add_ini("", c.stamp);
    read();
    EXPECT_EQ(block.word(off::INI_DATE), c.date);
    EXPECT_EQ(block.word(off::INI_TIME), c.time);
  }
}

// SAVEPORTS is clamped to TPORTS whichever line comes first; any nonzero SCCPORTS forces SCCBASE
// to 0x300 and ROUTER to 1 over the written values, while SCCBASE alone stays as written.
TEST_F(IniReaderTest, FinishingAdjustments) {
  struct Case {
    const char* ini;
    std::vector<testing::Change> changes;
  };
  const Case cases[] = {
      {"SAVEPORTS 7\nTPORTS 3\n", {word_at(off::SAVEPORTS, 3), word_at(off::TPORTS, 3)}},
      {"TPORTS 3\nSAVEPORTS 7\n", {word_at(off::SAVEPORTS, 3), word_at(off::TPORTS, 3)}},
      {"SAVEPORTS 5\n", {word_at(off::SAVEPORTS, 5)}},
      {"SCCPORTS 2\nSCCBASE $200\nROUTER 0\n",
       {word_at(off::SCCPORTS, 2), word_at(off::SCCBASE, 0x300), testing::byte_at(off::ROUTER, 1)}},
      {"SCCBASE $200\n", {word_at(off::SCCBASE, 0x200)}},
  };
  for (const Case& c : cases) {
    fs.files.clear();
    fill_defaults(block);
    Bytes before = bytes;
    read(c.ini);
    Bytes expected = testing::with_changes(before, c.changes);
    EXPECT_TRUE(bytes == expected) << c.ini << testing::differences(expected, bytes);
  }
}

}  // namespace
}  // namespace zenk
