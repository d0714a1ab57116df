// Compiles a real SCC.INI with the built program.

#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

// Twenty-five lines of comments and blanks, then the given line as line 26.
std::string ini_with_line_26(const std::string& line) {
  std::string text = "; station configuration\r\n";
  for (int i = 2; i <= 25; ++i) text += i % 2 ? "\r\n" : "; -\r\n";
  return text + line + "\r\n";
}

struct Compiled {
  zenk::testing::RunResult run;
  std::string par;
};

// Runs from / so that the program has to find SCC.INI beside itself in home, where SCC.PAR is then
// read. env goes before the program name, so a setting such as TZ=UTC applies to that run only.
Compiled compile_in(const TempDir& home, const std::string& env = "") {
  std::string program = zenk::testing::install_program(home.path());
  Compiled c;
  c.run = run_command("cd / && ZENK_PORTS=none " + env + " " + shell_quote(program));
  c.par = read_file(home / "SCC.PAR");
  return c;
}

TEST(CompileEndToEnd, TheRoadOfOneLine) {
  TempDir home;
  write_file(home / "SCC.INI", ini_with_line_26("PACLEN 128"));
  Compiled good = compile_in(home);
  EXPECT_EQ(good.run.status, 0) << good.run.out;
  // rfind with position 0 checks that the output starts with the header and the line-26 progress.
  EXPECT_EQ(
      good.run.out.rfind("Initialisierungsfile SCC.INI wird zu Parameterfile SCC.PAR konvertiert.\n"
                         "Zeile 26\rZeile 26 fertig.\n",
                         0),
      0u)
      << good.run.out;
  // 128 is stored little-endian as 0x80 0x00.
  ASSERT_EQ(good.par.size(), 5688u);
  EXPECT_EQ(good.par.substr(2603, 2), std::string("\x80\x00", 2));

  write_file(home / "SCC.INI", ini_with_line_26("PACLEN 300"));
  Compiled bad = compile_in(home);
  // A value out of range still ends with status 0; only a diagnostic line reports it.
  EXPECT_EQ(bad.run.status, 0) << bad.run.out;
  EXPECT_NE(bad.run.out.find("Zeile 26\rZeile 26 zu hoch: PACLEN 300\nZeile 26 fertig.\n"),
            std::string::npos)
      << bad.run.out;
  ASSERT_EQ(bad.par.size(), 5688u);
  // After the rejected 300, the word at offset 2603 reads 0x0100 (256), not 300.
  EXPECT_EQ(bad.par.substr(2603, 2), std::string("\x00\x01", 2));
}

TEST(CompileEndToEnd, StampIsTheLastWriteTimeInTheLocalZone) {
  TempDir home;
  write_file(home / "SCC.INI", "PACLEN 128\n");
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 15;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // timegm reads the tm as UTC. The first timeval is the access time and the second the
  // modification time; both are set to the same second.
  timeval times[2] = {{::timegm(&when), 0}, {::timegm(&when), 0}};
  ASSERT_EQ(::utimes((home / "SCC.INI").c_str(), times), 0);

  // A FAT date word: years since 1980 in bits 9 and up (2024 gives 44), month in bits 5 to 8 with
  // January as 1 (tm_mon 2 gives 3), and day in bits 0 to 4.
  const std::uint16_t date = (44 << 9) | (3 << 5) | 15;
  auto stamp_of = [](const std::string& par) { return std::string(par.substr(5682, 4)); };
  auto expected = [&](int hour) {
    // FAT time word: hour in bits 11 and up, minute in bits 5 to 10, and seconds halved in bits 0
    // to 4, so the 31 seconds set above are stored as 15.
    std::uint16_t time = static_cast<std::uint16_t>((hour << 11) | (45 << 5) | 15);
    return std::string{static_cast<char>(date & 0xFF), static_cast<char>(date >> 8),
                       static_cast<char>(time & 0xFF), static_cast<char>(time >> 8)};
  };

  Compiled utc = compile_in(home, "TZ=UTC");
  ASSERT_EQ(utc.par.size(), 5688u) << utc.run.out;
  EXPECT_EQ(stamp_of(utc.par), expected(13));

  // The POSIX TZ offset is written with the sign reversed, so 13:45 UTC becomes local hour 15.
  Compiled east = compile_in(home, "TZ=UTC-2");  // two hours ahead of UTC
  ASSERT_EQ(east.par.size(), 5688u) << east.run.out;
  EXPECT_EQ(stamp_of(east.par), expected(15));
}

}  // namespace
}  // namespace zenk
