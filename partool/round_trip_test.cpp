// Compile, decompile, compile again: the second block equals the first in
// every byte that an INI line can set.

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace zenk::par
