// Compile, decompile, compile again: the second block equals the first in
// every byte that an INI line can set.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "partool/ini_writer.h"
#include "tests/partool/compile_for_tests.h"
#include "tests/partool/random_ini.h"

namespace zenk::par {
namespace {

using testing::compile_ini;

TEST(RoundTrip, GeneratedIniFilesCompileBackToTheSameBlock) {
  testing::RandomIni generator(20240301);
  constexpr int kFiles = 1500;
  for (int n = 0; n < kFiles; ++n) {
    std::string ini = generator.file();
    std::string password = n % 7 == 0 ? "geheim\nab\n" : "";
    testing::Compiled first = compile_ini(ini, password);
    std::string decompiled = write_ini(first.view(), "SCC.PAR");
    testing::Compiled second = compile_ini(decompiled);
    std::string diff = testing::ini_differences(first.bytes, second.bytes);
    ASSERT_TRUE(diff.empty()) << "file " << n << ":" << diff << "\n--- INI:\n"
                              << ini << "--- decompiled:\n"
                              << decompiled;
    ASSERT_FALSE(testing::reports_a_line(second.console)) << "file " << n << ":\n"
                                                          << second.console << "--- decompiled:\n"
                                                          << decompiled;
  }
}

// Standard texts set and deleted at random over a few keys of one or two
// characters: the deletions leave old bytes behind the store's end, which
// the decompiled lines must leave there again.
TEST(RoundTrip, DeletedStandardTextsCompileBackToTheSameBytes) {
  std::mt19937 random(20261213);
  const auto below = [&random](unsigned n) {
    return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
  };
  static const std::vector<std::string> keys = {"0",  "00", "01", "02", "1",  "15", "A",
                                                "A0", "A1", "A3", "B",  "B0", "B9", "Z"};
  constexpr int kFiles = 10000;
  for (int n = 0; n < kFiles; ++n) {
    // The first: deleting 00 leaves "\r01 b\r" behind the end, which only a
    // deleted key of the same character in front of 01 gives back.
    std::string ini = n == 0 ? "ST 00 aaa\nST 01 b\nST 00\n" : "";
    const unsigned lines = n == 0 ? 0 : 2 + below(12);
    for (unsigned i = 0; i < lines; ++i) {
      ini += "ST " + keys[below(static_cast<unsigned>(keys.size()))];
      if (below(3) != 0)
        ini += " " + std::string(1 + below(12), static_cast<char>('a' + below(26)));
      ini += "\n";
    }
    testing::Compiled first = compile_ini(ini);
    std::string decompiled = write_ini(first.view(), "SCC.PAR");
    testing::Compiled second = compile_ini(decompiled);
    std::string diff = testing::ini_differences(first.bytes, second.bytes);
    ASSERT_TRUE(diff.empty()) << "file " << n << ":" << diff << "\n--- INI:\n"
                              << ini << "--- decompiled:\n"
                              << decompiled;
  }
}

}  // namespace
}  // namespace zenk::par
