// Runs the built program with -h on the bundled help file.

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk {
namespace {

using zenk::testing::read_file;
using zenk::testing::run_command;
using zenk::testing::shell_quote;
using zenk::testing::TempDir;
using zenk::testing::write_file;

const std::string kExample = std::string(ZENK_SOURCE_DIR) + "/examples/TERMHELP.SCC";

TEST(HelpIndexEndToEnd, BundledHelpFileIsIndexedInPlace) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  std::string shipped = read_file(kExample);
  ASSERT_FALSE(shipped.empty());
  // Found whatever the case of its name.
  write_file(home / "termhelp.scc", shipped);

  auto r = run_command("cd / && ZENK_PORTS=none " + shell_quote(program) + " -h");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Helpfile wird durchsucht...\n"
            "Zeile 0\rZeile 57\r93 Zeilen und 7 Stichworte gefunden.\n"
            "Index wird geschrieben...\n"
            "Verzeichnis wird sortiert...\n"
            "Stichwort 0\r"
            "Querverweise werden auf Konsistenz gepr\x81"
            "ft...\n"
            "Zeile 57\r"
            "Indizierung des Helpfiles fertig.\n");
  // The shipped file is already indexed: the run writes the same bytes.
  std::string after = read_file(home / "termhelp.scc");
  EXPECT_EQ(after, shipped);
  EXPECT_EQ(after.rfind("HILFE 1449\r\nCONNECT 1937\r\n", 0), 0u);
  EXPECT_EQ(after.substr(1440, 9), "\\\\Hilfe\r\n");
}

TEST(HelpIndexEndToEnd, TooLittleRoomLeavesTheFileAlone) {
  TempDir home;
  std::string program = zenk::testing::install_program(home.path());
  std::string shipped = read_file(kExample);
  std::size_t first_topic = shipped.find("\\\\Hilfe");
  ASSERT_NE(first_topic, std::string::npos);
  std::string cramped = "Alter Index\r\n" + shipped.substr(first_topic);
  write_file(home / "TERMHELP.SCC", cramped);

  auto r = run_command("ZENK_PORTS=none " + shell_quote(program) + " /h");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\aFatal: Platz f\x81r den Index vor dem ersten Stichwort um "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(home / "TERMHELP.SCC"), cramped);

  std::remove((home / "TERMHELP.SCC").c_str());
  auto missing = run_command("ZENK_PORTS=none " + shell_quote(program) + " -h");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "Helpfile TERMHELP.SCC nicht gefunden\n");
}

// Another program writes the help file while -h runs. strace slows every
// read of the run down, and the writer starts once the file is open, so
// that it comes while the scan reads, behind the first read. The file is left as the writer left
// it, whether it wrote into the file or put a new one in its place.
TEST(HelpIndexEndToEnd, AWriterMeanwhileKeepsItsWrite) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    if (std::getenv("ZENK_REQUIRE_STRACE")) GTEST_FAIL() << "no strace";
    GTEST_SKIP() << "strace is not installed";
  }
  std::string large = read_file(kExample);
  for (int i = 0; i < 6000; ++i) large += "Noch eine Zeile Text der letzten Seite\r\n";
  const std::string writers[] = {
      "printf 'Neu\\r\\n' >>TERMHELP.SCC",
      "cp TERMHELP.SCC e.tmp && printf 'Neu\\r\\n' >>e.tmp && mv e.tmp TERMHELP.SCC",
  };
  for (const std::string& writer : writers) {
    SCOPED_TRACE(writer);
    TempDir home;
    std::string program = zenk::testing::install_program(home.path());
    write_file(home / "TERMHELP.SCC", large);
    auto r = run_command(
        "cd " + shell_quote(home.path()) +
        " && { until grep -q TERMHELP.SCC trace 2>/dev/null; do sleep 0.02; done; sleep 0.4; " +
        writer + "; } & cd " + shell_quote(home.path()) +
        // The sanitizers' leak check cannot run under a tracer.
        " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        " ZENK_PORTS=none strace -o trace -e trace=openat,read"
        " -e inject=read:delay_enter=150000:when=2+ ./zenk -h; status=$?; wait; exit $status");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\aFatal: Helpfile TERMHELP.SCC wurde w\x84hrend der Indizierung "
                         "ge\x84ndert!\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(read_file(home / "TERMHELP.SCC"), large + "Neu\r\n");
    EXPECT_FALSE(zenk::testing::file_exists(home / "e.tmp"));
  }
}

}  // namespace
}  // namespace zenk
