// zenk-par explain: a code by its code or its name, the list of codes, both
// languages, and its options.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/finding_table.h"
#include "partool/lint.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk::par {
namespace {

struct Explained {
  int status;
  std::string out;
  std::string err;
};

// Uses a virtual file system and string consoles so nothing touches the real terminal. The "C"
// locale gives English by default, and cp437_console keeps the output unconverted, which the
// German check on byte 0x81 relies on.
Explained explain(std::vector<std::string> args, const std::string& locale = "C") {
  platform::VirtualFileSystem fs;
  platform::StringConsole out, err;
  ToolServices services{fs, out, err};
  services.locale = locale;
  services.cp437_console = true;
  // run_explain skips args[0], so the subcommand's name is put in front.
  args.insert(args.begin(), "explain");
  const int status = run_explain(args, services);
  return {status, out.text(), err.text()};
}

TEST(Explain, ACodeByItsCodeOrItsNameInEitherLanguage) {
  const Explained by_code = explain({"ZK101"});
  ASSERT_EQ(by_code.status, 0) << by_code.err;
  // rfind at position 0 checks that the output starts with this head line.
  EXPECT_EQ(by_code.out.rfind("ZK101 unknown-keyword (error)\n\n", 0), 0u) << by_code.out;
  EXPECT_NE(by_code.out.find("\nExample:\n    PACLENN 100\n"), std::string::npos) << by_code.out;
  EXPECT_NE(by_code.out.find("\nFix: "), std::string::npos);
  EXPECT_EQ(explain({"zk101"}).out, by_code.out);
  EXPECT_EQ(explain({"unknown-keyword"}).out, by_code.out);

  const Explained german = explain({"--lang=de", "too-high"});
  ASSERT_EQ(german.status, 0);
  EXPECT_NE(german.out.find("ZK103 too-high (Fehler)"), std::string::npos) << german.out;
  EXPECT_NE(german.out.find("Die Zahl liegt \x81"
                            "ber dem Bereich"),
            std::string::npos)
      << german.out;
  EXPECT_NE(german.out.find("\nBeispiel:\n"), std::string::npos);
  EXPECT_NE(german.out.find("\nAbhilfe: "), std::string::npos);
  // A German locale alone yields the same page as --lang=de, and --lang=en wins over that locale.
  EXPECT_EQ(explain({"ZK103"}, "de_DE.UTF-8").out, german.out);
  EXPECT_EQ(explain({"--lang=en", "ZK103"}, "de_DE.UTF-8").out, explain({"ZK103"}).out);
}

TEST(Explain, WithoutACodeListsEveryCodeOnce) {
  const Explained list = explain({});
  ASSERT_EQ(list.status, 0);
  std::istringstream lines(list.out);
  std::vector<std::string> codes;
  // Takes each line's first five bytes as its code, which holds while every code is two letters
  // and three digits.
  for (std::string line; std::getline(lines, line);) codes.push_back(line.substr(0, 5));
  // One line per code requires that no first sentence holds a newline.
  ASSERT_EQ(codes.size(), code_rows().size());
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
  // Checks the two spaces that code_list puts between a code and its name.
  EXPECT_NE(list.out.find("ZK117  adjusted"), std::string::npos) << list.out;
  // Large examples are named by their count, never written out.
  EXPECT_LT(explain({"help-too-large"}).out.size(), 2000u);
}

TEST(Explain, RefusesWhatItCannotExplain) {
  // Each case expects 0 on success and 2 for an unknown code, two codes, an unknown language or an
  // unknown option.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;  // the beginning of standard output
  } cases[] = {
      {{"--help"}, 0, "Usage: zenk-par explain"},
      {{"ZK999"}, 2, ""},
      {{"ZK101", "ZK102"}, 2, ""},
      {{"--lang=fr", "ZK101"}, 2, ""},
      {{"--bogus"}, 2, ""},
  };
  for (const auto& c : cases) {
    const Explained run = explain(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args[0];
    // Standard error stays empty exactly when the run succeeds.
    EXPECT_EQ(run.err.empty(), c.status == 0) << c.args[0] << run.err;
  }
}

}  // namespace
}  // namespace zenk::par
