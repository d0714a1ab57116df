// zenk's console voice: the line diagnostics and warnings the console prints
// are findings said by the voice, so a compile for lint, whose findings are
// handed on to the voice, prints what zenk's own compile prints.

#include "compiler/console_voice.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/ini_reader.h"
#include "platform/data_files.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"
#include "tests/partool/random_ini.h"

namespace zenk {
namespace {

// Keeps every finding, as lint does, and hands each on to the voice.
struct KeepAndSay final : FindingSink {
  explicit KeepAndSay(ConsoleVoice& voice) : voice(voice) {}
  void report(Finding finding) override {
    voice.report(finding);
    ++kept;
  }
  void stored(std::uint16_t, int, unsigned, unsigned) override {}
  ConsoleVoice& voice;
  unsigned kept = 0;
};

// The console of a compile of the INI; with `collect`, the compile reports
// to a collecting sink that passes each finding on to a voice on the same
// console.
std::string console_of(const std::string& ini, bool collect, unsigned* kept = nullptr) {
  platform::VirtualFileSystem fs;
  fs.add("/s/SCC.INI", ini);
  DataFiles files(fs, "/s/");
  std::array<std::uint8_t, kBlockSize> bytes{};
  BlockView block(bytes);
  fill_defaults(block);
  RunState state;
  TargetTable targets = bind_targets(block, state);
  platform::StringConsole console;
  ConsoleVoice voice(console, block);
  KeepAndSay sink(voice);
  CompileContext ctx{block, state, targets, console, collect ? &sink : nullptr};
  const std::string ini_name = "SCC.INI", par_name = "SCC.PAR";
  read_ini_file(IniInputs{files, ini_name, par_name}, ctx);
  if (kept != nullptr) *kept = sink.kept;
  return console.text();
}

TEST(ConsoleVoice, ACollectingCompilePrintsWhatZenkPrints) {
  // Random files, and one whose store runs full between a progress line and
  // a refused line, in both languages.
  std::string full;
  for (char key = 'A'; key <= 'Y'; ++key)
    full += "ST " + std::string(1, key) + " " + std::string(120, 'b') + "\n";
  full += "PACLEN 999\nENGLISH 1\nXYZ 1\n";
  unsigned kept = 0;
  const std::string said = console_of(full, false);
  EXPECT_EQ(console_of(full, true, &kept), said);
  EXPECT_NE(said.find("Zeile 13\r\aStandardtextspeicher voll!\n"
                      "Zeile 26\rZeile 26 zu hoch: PACLEN 999\nLine 28 falsch: XYZ 1\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(kept, 3u);
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const std::string ini = par::testing::RandomIni(seed).file();
    EXPECT_EQ(console_of(ini, true), console_of(ini, false)) << "seed " << seed << "\n" << ini;
  }
}

}  // namespace
}  // namespace zenk
