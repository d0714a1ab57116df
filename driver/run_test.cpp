#include "driver/run.h"

#include <gtest/gtest.h>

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
  for (auto args : std::vector<std::vector<std::string>>{{"-x"}, {"-d", "-x"}, {"-"}, {"q"}}) {
    Fixture f;
    EXPECT_EQ(f.run(args), 2);
    EXPECT_EQ(f.console.text(), usage);
    EXPECT_TRUE(f.fs.files.empty());
  }
}

TEST(Run, CompileWithoutIniWritesDefaultsAndFails) {
  Fixture f;
  f.fs.add("SCC.VID", "video");
  EXPECT_EQ(f.run({}), 1);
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
  EXPECT_NE(f.console.text().find("\aFatal: Parameterfile OUT.PAR kann nicht geschrieben werden!\n"),
            std::string::npos);
}

TEST(Run, UnreadableIniKeepsTheOldParameterFile) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "PACLEN 128\nLOG 1\n");
  f.fs.add("/home/SCC.PAR", "old");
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
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
  const auto& m = f.memory.bytes;
  EXPECT_EQ(m[0x1000F], 0xEE);
  EXPECT_EQ(m[0x10010 + 2239], 0x20);
  EXPECT_EQ(m[0x10010 + 5686], 0x55);
  EXPECT_EQ(m[0x10010 + 5687], 0xAA);
  EXPECT_EQ(m[0x10010 + kBlockSize], 0xEE);
}

TEST(Run, MemoryModeOutsideTheImageIsFatal) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  EXPECT_EQ(f.run({"-p" + std::to_string(0x1FFF0000u)}), 1);
  EXPECT_EQ(f.console.text().rfind("\aFatal: ", 0), 0u);
  EXPECT_TRUE(std::all_of(f.memory.bytes.begin(), f.memory.bytes.end(),
                          [](std::uint8_t b) { return b == 0xEE; }));
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
}

TEST(Run, MemoryModeWithoutDigitsUsesTheOwnBlockAndWritesNothing) {
  Fixture f;
  f.fs.add("/home/SCC.INI", "");
  EXPECT_EQ(f.run({"-p"}), 0);
  EXPECT_EQ(f.fs.find("/home/SCC.PAR"), nullptr);
}

}  // namespace
}  // namespace zenk
