/*
 * Runs whole invocations on fresh RunDoubles and checks the status, console text, files and memory
 * image. The cases cover usage errors, the installed program's refusal, the compile's file and
 * failure cases, the -p write into the image, and how control characters are shown. Each case
 * builds its own fixture, so nothing carries over between cases.
 */
#include "driver/run.h"

#include <gtest/gtest.h>

#include <map>

#include "block/parameter_block.h"
#include "driver/run_doubles.h"

namespace zenk {
namespace {

using Fixture = zenk::testing::RunDoubles;

TEST(Run, UsageForUnknownOptions) {
  const std::string usage =
      "ZENK.EXE  erzeugt ein Vantrel Parameterfile aus SCC.INI\n\n"
      "zenk -p<adresse>  legt Parameter direkt im Speicher ab\n"
      "     -i<name>     Name des ASCII-Parameterfiles\n"
      "     -o<name>     Name des Maschinen-Parameterfiles\n"
      "     -d           Produziert ein in Bayern bekanntes Ger\x84usch\n"
      "     -h           Indiziert das Terminal-Helpfile\n";
  // Each list reaches Job::Usage: an unknown letter, an unknown letter after a valid -d, and
  // arguments shorter than two characters. None of them creates a file.
  for (auto args : std::vector<std::vector<std::string>>{{"-x"}, {"-d", "-x"}, {"-"}, {"q"}}) {
    Fixture f;
    EXPECT_EQ(f.run(args), 2);
    EXPECT_EQ(f.console.text(), usage);
    EXPECT_TRUE(f.fs.files.empty());
  }
}

// Started from the installation's bindir, zenk touches no data file there,
// even with an SCC.INI and a TERMHELP.SCC beside it: the job's line for a
// missing input, the advice, status 1. The jobs without data files run.
TEST(Run, InstalledProgramRefusesJobsOnDataFiles) {
  const InstalledProgram installed{"/usr/share/doc/zenk/examples/"};
  const std::string advice =
      "Hinweis: /usr/bin/ ist der Ordner des installierten Programms, kein "
      "Konfigurationsordner. Einrichten: mkdir ~/radio && cd ~/radio && ln -s /usr/bin/zenk zenk "
      "&& cp /usr/share/doc/zenk/examples/SCC.INI . && ./zenk\n";
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  // -p65536 is refused too, because the installed-program check comes before the resident block is
  // read.
  const Case refused[] = {{{}, "Parameterfile SCC.INI nicht gefunden\n"},
                          {{"-d", "-itest.ini"}, "Parameterfile TEST.INI nicht gefunden\n"},
                          {{"-p65536"}, "Parameterfile SCC.INI nicht gefunden\n"},
                          {{"-r"}, "Parameterfile SCC.INI nicht gefunden\n"},
                          {{"-h"}, "Helpfile TERMHELP.SCC nicht gefunden\n"}};
  for (const Case& c : refused) {
    Fixture f;
    f.fs.add("/usr/bin/SCC.INI", "PACLEN 100\n");
    f.fs.add("/usr/bin/TERMHELP.SCC", "\\\\TOPIC\r\ntext\r\n");
    // The compile removes SCC.VID by this bare name, outside the home folder, so its survival
    // shows the compile never ran.
    f.fs.add("SCC.VID", "video");
    const auto contents = [&f] {
      std::map<std::string, std::string> all;
      for (const auto& [path, entry] : f.fs.files) all[path] = entry.data;
      return all;
    };
    const auto before = contents();
    EXPECT_EQ(run_program(c.args, f.services, "/usr/bin/", &installed), 1);
    EXPECT_EQ(f.console.text(), c.first_line + advice);
    EXPECT_EQ(contents(), before);
    // Even -d plays no tune, because the refusal comes first.
    EXPECT_TRUE(f.speaker.notes().empty());
  }
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-b"}, {"--help"}, {"--version"}}) {
    Fixture installed_run;
    Fixture own_folder;
    // -b, --help and --version use no data file, so the installed flag must not change their
    // output.
    EXPECT_EQ(run_program(args, installed_run.services, "/usr/bin/", &installed), 0);
    EXPECT_EQ(run_program(args, own_folder.services, "/usr/bin/"), 0);
    EXPECT_EQ(installed_run.console.text(), own_folder.console.text());
  }
}

TEST(Run, CompileWithoutIniWritesDefaultsAndFails) {
  Fixture f;
  f.fs.add("SCC.VID", "video");
  EXPECT_EQ(f.run({}), 1);
  // A missing INI still writes a full block of defaults to SCC.PAR, while status 1 reports the
  // missing input.
  EXPECT_EQ(f.console.text().rfind("Parameterfile SCC.INI nicht gefunden\n", 0), 0u);
  auto* par = f.fs.find("/home/SCC.PAR");
  ASSERT_NE(par, nullptr);
  ASSERT_EQ(par->data.size(), kBlockSize);
  EXPECT_EQ(static_cast<unsigned char>(par->data[5686]), 0x55);
  EXPECT_EQ(f.fs.find("SCC.VID"), nullptr);
}

TEST(Run, UnwritableParameterFileIsFatal) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  f.fs.fail_writes(true);
  EXPECT_EQ(f.run({"-oout.par"}), 1);
  EXPECT_NE(
      f.console.text().find("\aFatal: Parameterfile OUT.PAR kann nicht geschrieben werden!\n"),
      std::string::npos);
}

TEST(Run, UnreadableIniKeepsTheOldParameterFile) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "PACLEN 128\nLOG 1\n");
  f.fs.add("/home/SCC.PAR", "old");
  // The failed read makes the compile return before any write, so the old SCC.PAR keeps its bytes.
  f.fs.fail_reads_after(5);
  EXPECT_EQ(f.run({}), 1);
  EXPECT_NE(f.console.text().find("\aFatal: Parameterfile SCC.INI kann nicht gelesen werden!\n"),
            std::string::npos);
  EXPECT_EQ(f.fs.find("/home/SCC.PAR")->data, "old");
}

TEST(Run, MemoryModeWritesOnlyTheResidentBlock) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  // Segment 0x1000, offset 0x0010: linear 0x10010.
  const std::uint32_t far = (0x1000u << 16) | 0x0010u;
  EXPECT_EQ(f.run({"-p" + std::to_string(far)}), 0);
  // With an address, the block goes only into the image and no SCC.PAR is written.
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
  const auto& m = f.memory.bytes;
  // The bytes just before and just after the block keep the 0xEE fill, so the write covers exactly
  // kBlockSize bytes.
  EXPECT_EQ(m[0x1000F], 0xEE);
  EXPECT_EQ(m[0x10010 + 2239], 0x20);
  EXPECT_EQ(m[0x10010 + 5686], 0x55);
  EXPECT_EQ(m[0x10010 + 5687], 0xAA);
  EXPECT_EQ(m[0x10010 + kBlockSize], 0xEE);
}

// Watches the resident block while the tune plays, the last stage before the
// block is handed over.
class WatchingSpeaker final : public platform::Speaker {
 public:
  explicit WatchingSpeaker(const std::vector<std::uint8_t>& memory) : memory_(memory) {}
  // Each tone copies the whole image, so seen holds the image as it was at the last tone. memory_
  // is a reference, so the watched vector must outlive the speaker.
  void tone(unsigned) override { seen = memory_; }
  void off() override {}
  void wait_ms(unsigned) override {}
  std::vector<std::uint8_t> seen;

 private:
  const std::vector<std::uint8_t>& memory_;
};

TEST(Run, MemoryModeChangesTheResidentBlockOnlyWhenTheCompileIsDone) {
  const std::string ini = "PACLEN 128\nMYCALL DL1ABC\nENGLISH 1\n";
  Fixture file_run;
  file_run.fs.add("/home/SCC.INI", ini);
  ASSERT_EQ(file_run.run({}), 0);
  // A plain file compile of the same INI gives the bytes the image must hold afterwards.
  const std::string& compiled = file_run.fs.find("/home/SCC.PAR")->data;

  Fixture f;
  WatchingSpeaker speaker(f.memory.bytes);
  Services services{f.fs, f.console, f.ports, speaker, f.memory};
  f.fs.add("/home/SCC.INI", ini);
  const std::vector<std::uint8_t> before = f.memory.bytes;
  const std::size_t at = 0x10010;
  // -d makes the compile play its tune after the probe and the serial port rules, so the speaker
  // sees the image before the block is written.
  EXPECT_EQ(
      run_program({"-d", "-p" + std::to_string((0x1000u << 16) | 0x0010u)}, services, "/home/"), 0);
  // Probe and serial port rules done, tune playing: nothing written yet.
  EXPECT_EQ(speaker.seen, before);
  // Afterwards exactly the block's bytes, and the same as the file holds.
  const auto& m = f.memory.bytes;
  EXPECT_TRUE(std::equal(m.begin(), m.begin() + at, before.begin()));
  EXPECT_TRUE(std::equal(m.begin() + at + kBlockSize, m.end(), before.begin() + at + kBlockSize));
  EXPECT_TRUE(std::equal(compiled.begin(), compiled.end(), m.begin() + at,
                         [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));
}

TEST(Run, MemoryModeLeavesTheResidentBlockAsItWasWhenTheIniCannotBeRead) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "PACLEN 128\nLOG 1\n");
  f.fs.fail_reads_after(5);
  const std::vector<std::uint8_t> before = f.memory.bytes;
  // The read fails before the compile reaches its single write, so the image stays all 0xEE.
  EXPECT_EQ(f.run({"-p65536"}), 1);
  EXPECT_NE(f.console.text().find("\aFatal: Parameterfile SCC.INI kann nicht gelesen werden!\n"),
            std::string::npos);
  EXPECT_TRUE(f.memory.bytes == before);
}

TEST(Run, MemoryModeWithoutIniStillGivesTheDefaults) {
  Fixture f;
  // Status 1 reports the missing INI, yet the default block still lands in the image.
  EXPECT_EQ(f.run({"-p65536"}), 1);  // segment 1: linear 16
  EXPECT_EQ(f.memory.bytes[16 + off::PACLEN], 0x00);
  EXPECT_EQ(f.memory.bytes[16 + off::PACLEN + 1], 0x01);
  EXPECT_EQ(f.memory.bytes[16 + off::SIGNATURE], 0x55);
}

TEST(Run, OnATerminalLinesAndNamesFromTheOperatorShowTheirControlCharacters) {
  // Both lines hold ESC and BEL. On a terminal these must show as ^[ and ^G in messages, in echoed
  // lines and in the file name.
  const std::string ini = "\x1B[2J\x1B]0:x\x07 1\nPACLEN\t999\x1B[5m\n";
  Fixture compile;
  compile.console.set_terminal(true);
  compile.fs.add("/home/A\x1B[1mB.INI", ini);
  // The name is upper-cased before it is shown, so ESC[1m appears as ^[[1M.
  compile.run({"-ia\x1B[1mb.ini"});
  EXPECT_NE(compile.console.text().find("Initialisierungsfile A^[[1MB.INI wird zu"),
            std::string::npos);
  EXPECT_NE(compile.console.text().find("Zeile 1 falsch: ^[[2J^[]0:x^G 1\n"), std::string::npos)
      << compile.console.text();
  EXPECT_NE(compile.console.text().find(": PACLEN 999^[[5m\n"), std::string::npos);
  EXPECT_EQ(compile.console.text().find('\x1B'), std::string::npos);

  Fixture echo;
  echo.console.set_terminal(true);
  echo.fs.add("/home/SCC.INI", ini);
  EXPECT_EQ(echo.run({"-r"}), 0);
  // With -r each line is echoed between one slash and two slashes.
  EXPECT_NE(echo.console.text().find("/^[[2J^[]0:x^G 1//\n/PACLEN\t999^[[5m//\n"),
            std::string::npos);

  Fixture pipe;  // not a terminal: the exact bytes
  pipe.fs.add("/home/SCC.INI", ini);
  EXPECT_EQ(pipe.run({"-r"}), 0);
  // The first 12 characters of ini are its first line without the newline, echoed raw.
  EXPECT_NE(pipe.console.text().find("/" + ini.substr(0, 12) + "//\n"), std::string::npos);
}

TEST(Run, MemoryModeOutsideTheImageIsFatal) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  // 0x1FFF0000 is segment 0x1FFF, offset 0, which gives linear 0x1FFF0. That leaves only 16 bytes
  // before the end of the 0x20000-byte image, too few for the block, so the run stops with a Fatal
  // line before the compile.
  EXPECT_EQ(f.run({"-p" + std::to_string(0x1FFF0000u)}), 1);
  EXPECT_EQ(f.console.text().rfind("\aFatal: ", 0), 0u);
  EXPECT_TRUE(std::all_of(f.memory.bytes.begin(), f.memory.bytes.end(),
                          [](std::uint8_t b) { return b == 0xEE; }));
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
}

TEST(Run, MemoryModeWithoutDigitsUsesTheOwnBlockAndWritesNothing) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  // -p without digits sets memory mode but no address. The own block is compiled and no parameter
  // file is written, yet the status is 0.
  EXPECT_EQ(f.run({"-p"}), 0);
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
}

}  // namespace
}  // namespace zenk
