// Runs the built program with simulated ports.

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

// Reads a little-endian 16-bit word from two bytes, for example 0x02 0x00 gives 2.
unsigned word_at(const std::string& par, std::size_t offset) {
  return static_cast<unsigned char>(par[offset]) |
         (static_cast<unsigned char>(par[offset + 1]) << 8);
}

// A malformed ZENK_PORTS stops the run with status 2 before anything is printed to standard output
// or any SCC.PAR is written.
TEST(HardwareEndToEnd, MalformedPortSettingStopsBeforeTheCompile) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "");
  struct Bad {
    const char* setting;
    const char* named;
  };
  // Each case pairs a setting with the part that standard error must quote: a bad "/7" channel
  // count, a stray extra entry, and a value with no "sim:" form.
  for (Bad bad : {Bad{"sim:user@0x300/7", "\"user@0x300/7\""},
                  Bad{"sim:user@0x300/2;bogus", "\"bogus\""}, Bad{"anything", "\"anything\""}}) {
    auto r = run_command("ZENK_PORTS=" + shell_quote(bad.setting) + " " + shell_quote(program) +
                         " 2>" + shell_quote(home / "err.txt"));
    EXPECT_EQ(r.status, 2) << bad.setting;
    EXPECT_EQ(r.out, "") << bad.setting;
    std::string err = read_file(home / "err.txt");
    EXPECT_NE(err.find("ZENK_PORTS"), std::string::npos) << err;
    EXPECT_NE(err.find(bad.named), std::string::npos) << err;
    EXPECT_FALSE(zenk::testing::file_exists(home / "SCC.PAR"));
  }

  // The well-formed setting, by contrast, compiles normally.
  auto good = run_command("ZENK_PORTS='sim:user@0x300/2' " + shell_quote(program));
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(read_file(home / "SCC.PAR").size(), 5688u);
}

// Needs the INI reader to set SCCBASE.
TEST(HardwareEndToEnd, ProbedCountLandsInTheParameterFile) {
  // SCCBASE $300 matches the simulated card at 0x300 with two channels.
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "SCCBASE $300\r\n");
  std::string trace = home / "ports.log";
  auto r = run_command("ZENK_PORTS='sim:user@0x300/2' ZENK_PORT_TRACE=" + shell_quote(trace) + " " +
                       shell_quote(program));
  EXPECT_EQ(r.status, 0) << r.out;
  // \x84 is the code page 437 byte the program prints for ä.
  EXPECT_NE(r.out.find("User-SCC-Karte mit 2 Kan\x84"
                       "len bei $0300 gefunden.\r"),
            std::string::npos)
      << r.out;
  std::string par = read_file(home / "SCC.PAR");
  ASSERT_EQ(par.size(), 5688u);
  EXPECT_EQ(word_at(par, 867), 2u);  // SCCPORTS
  EXPECT_EQ(word_at(par, 869), 4u);  // card type
  std::string log = read_file(trace);
  // The trace must begin with 0xAA written to 0x300 and then 0x55 to 0x301, and later show 0x55
  // read back from 0x305.
  EXPECT_EQ(log.rfind("OUT 0300 AA\nOUT 0301 55\n", 0), 0u) << log;
  EXPECT_NE(log.find("IN 0305 55\n"), std::string::npos);
}

// Needs the INI reader to set SCCBASE.
TEST(HardwareEndToEnd, NoCardLeavesNoChannels) {
  // SCCPORTS asks for 4 channels, but ZENK_PORTS=none gives no card to find.
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  write_file(home / "SCC.INI", "SCCPORTS 4\r\nSCCBASE $300\r\n");
  auto r = run_command("ZENK_PORTS=none " + shell_quote(program));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\aSCC-Init: SCC-Karte nicht gefunden, SCC-Kanaele auf 0 gesetzt!\n"),
            std::string::npos)
      << r.out;
  // Only the alarm line is printed, without any "Hinweis" line.
  EXPECT_EQ(r.out.find("Hinweis"), std::string::npos);
  // The channel count at offset 867 is forced to 0.
  EXPECT_EQ(word_at(read_file(home / "SCC.PAR"), 867), 0u);
}

}  // namespace
}  // namespace zenk
