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

}  // namespace
}  // namespace zenk
