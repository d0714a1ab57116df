/*
 * Runs the "-r" option through RunDoubles against a virtual file system. Each test checks the head
 * line naming the PAR and INI files, the echo of each collected line as "/text//", and whether the
 * resident memory at the -p address received the parameter file. Memory in the double is filled
 * with 0xEE, so any written byte shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/run_doubles.h"
#include "driver/side_jobs.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk {
namespace {

const std::string kHead =
    "Parameterfile SCC.PAR wird zu Initialisierungsfile SCC.INI konvertiert.\n";

struct EchoFixture : zenk::testing::RunDoubles {
  // Echo of an SCC.INI with the given bytes; the head line is checked and cut.
  std::string echo(const std::string& ini) {
    // Files are placed under "/home/", the home the doubles resolve data names against.
    fs.add("/home/SCC.INI", ini);
    EXPECT_EQ(run({"-r"}), 0);
    const std::string& out = console.text();
    EXPECT_EQ(out.substr(0, kHead.size()), kHead);
    // The head is cut only when the output is long enough, so a missing head still leaves text to
    // compare.
    return out.size() >= kHead.size() ? out.substr(kHead.size()) : out;
  }
};

// Only a newline flushes a line, so the final "LOG 1" without one is never echoed. Blank or
// comment-only lines and a lone CR collect nothing, and the cases show Ctrl-Z ending the text.
TEST(LineEcho, CollectsUpToTheCommentAndEightyCharacters) {
  const std::string hundred = std::string(60, 'A') + std::string(40, 'B');
  struct Case {
    const char* what;
    std::string ini;
    std::string out;
  } cases[] = {
      {"four-line example", "PACLEN 128 ; max\r\n\r\n; only a comment\r\nLOG 1",
       "/PACLEN 128 //\n"},
      {"hundred characters", hundred + "\r\n", "/" + hundred.substr(0, 80) + "//\n"},
      {"line of blanks", "     \r\n", "/     //\n"},
      {"tab kept, case kept", "\tmyCall x;y\n", "/\tmyCall x//\n"},
      {"comment ends at the newline", ";a\nb;c;d\ne\n", "/b//\n/e//\n"},
      {"cut line goes on to the next", std::string(85, 'x') + ";\nshort\n",
       "/" + std::string(80, 'x') + "//\n/short//\n"},
      {"Ctrl-Z ends the text", "ONE\n\x1ATWO\n", "/ONE//\n"},
      {"lone CR collects nothing", "\r\nA\rB\n", "/AB//\n"},
      {"code page 437 bytes pass unchanged", "TEXT \x84\x81\n", "/TEXT \x84\x81//\n"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    EchoFixture f;
    EXPECT_EQ(f.echo(c.ini), c.out) << c.what;
  }
}

// Only a -i given before -r counts, and -o renames the PAR file in the head. Both names are
// printed upper-cased.
TEST(LineEcho, ReadsTheIniNamedBeforeTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-iTEST.INI", "-r"},
       "Parameterfile SCC.PAR wird zu Initialisierungsfile TEST.INI konvertiert.\n/TEST//\n"},
      {{"-r", "-iTEST.INI"}, kHead + "/SCC//\n"},
      {{"-otest.par", "-itest.ini", "-r"},
       "Parameterfile TEST.PAR wird zu Initialisierungsfile TEST.INI konvertiert.\n/TEST//\n"},
  };
  for (const Case& c : cases) {
    EchoFixture f;
    f.fs.add("/home/SCC.INI", "SCC\n");
    f.fs.add("/home/TEST.INI", "TEST\n");
    EXPECT_EQ(f.run(c.args), 0);
    EXPECT_EQ(f.console.text(), c.out) << c.args[0];
    // Echoing creates no file, even when the named PAR file does not exist.
    EXPECT_EQ(f.fs.files.size(), 2u);  // nothing written
  }
}

// A read-only INI fails the update open just as a missing one does; both print "nicht gefunden"
// and return 1.
TEST(LineEcho, MissingOrReadOnlyIniIsNotFound) {
  EchoFixture missing;
  EXPECT_EQ(missing.run({"-itest.ini", "-r"}), 1);
  EXPECT_EQ(missing.console.text(), "Parameterfile TEST.INI nicht gefunden\n");

  EchoFixture read_only;
  read_only.fs.add("/home/SCC.INI", "PACLEN 128\n");
  read_only.fs.find("/home/SCC.INI")->read_only = true;
  EXPECT_EQ(read_only.run({"-r"}), 1);
  EXPECT_EQ(read_only.console.text(), "Parameterfile SCC.INI nicht gefunden\n");
}

std::string par_image() {
  std::string par(kBlockSize, '\0');
  // The index-dependent pattern makes a shifted or partial copy differ from the expected image.
  for (std::size_t i = 0; i < par.size(); ++i) par[i] = static_cast<char>(i * 7 + 3);
  return par;
}

// Segment 0x1000, offset 0x0010: linear 0x10010.
const std::uint32_t kFar = (0x1000u << 16) | 0x0010u;
// Segment × 16 + offset: 0x10000 + 0x10 = 0x10010.
const std::size_t kLinear = 0x10010;

TEST(LineEcho, AfterPLoadsTheParameterFileIntoTheResidentBlock) {
  EchoFixture f;
  const std::string par = par_image();
  f.fs.add("/home/SCC.PAR", par + "trailing bytes are not read");
  f.fs.add("/home/SCC.INI", "PACLEN 128\n");
  EXPECT_EQ(f.run({"-p" + std::to_string(kFar), "-r"}), 0);
  EXPECT_EQ(f.console.text(), kHead + "/PACLEN 128//\n");
  const auto& m = f.memory.bytes;
  EXPECT_EQ(std::string(m.begin() + kLinear, m.begin() + kLinear + kBlockSize), par);
  // The bytes on either side of the block keep the 0xEE fill, so exactly kBlockSize bytes were
  // written.
  EXPECT_EQ(m[kLinear - 1], 0xEE);
  EXPECT_EQ(m[kLinear + kBlockSize], 0xEE);
  // 27 is the length of the trailing text; the PAR file is only read.
  EXPECT_EQ(f.fs.find("/home/SCC.PAR")->data.size(), kBlockSize + 27);  // left as it was
}

// A missing, short (5000 bytes) or empty PAR file, or a -p after -r, leaves all memory at 0xEE
// while the echo still runs and returns 0.
TEST(LineEcho, ResidentBlockUntouchedUnlessAWholeRecordLoads) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> par;
  } cases[] = {
      {"no parameter file", {"-p" + std::to_string(kFar), "-r"}, std::nullopt},
      {"short parameter file", {"-p" + std::to_string(kFar), "-r"}, par_image().substr(0, 5000)},
      {"empty parameter file", {"-p" + std::to_string(kFar), "-r"}, std::string()},
      {"-p after -r", {"-r", "-p" + std::to_string(kFar)}, par_image()},
  };
  for (const Case& c : cases) {
    EchoFixture f;
    if (c.par) f.fs.add("/home/SCC.PAR", *c.par);
    f.fs.add("/home/SCC.INI", "PACLEN 128\n");
    EXPECT_EQ(f.run(c.args), 0) << c.what;
    EXPECT_EQ(f.console.text(), kHead + "/PACLEN 128//\n") << c.what;  // the echo goes on
    EXPECT_TRUE(std::all_of(f.memory.bytes.begin(), f.memory.bytes.end(), [](std::uint8_t b) {
      return b == 0xEE;
    })) << c.what;
  }
}

// echo_ini_lines loads the PAR file before it opens the INI, so the block is filled even though
// the call returns 1.
TEST(LineEcho, LoadsIntoTheGivenBlockEvenWhenTheIniIsMissing) {
  platform::VirtualFileSystem fs;
  fs.add("/home/OUT.PAR", par_image());
  DataFiles files(fs, "/home/");
  platform::StringConsole console;
  std::vector<std::uint8_t> bytes(kBlockSize, 0);
  BlockView block(std::span<std::uint8_t, kBlockSize>(bytes.data(), kBlockSize));
  EXPECT_EQ(echo_ini_lines(files, console, block, "SCC.INI", "OUT.PAR"), 1);
  EXPECT_EQ(console.text(), "Parameterfile SCC.INI nicht gefunden\n");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), par_image());
}

}  // namespace
}  // namespace zenk
