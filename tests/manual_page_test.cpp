// The keyword reference of the manual page scc.ini.5; these tests hold it to
// the keyword table and to the defaults of a fresh block.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "tests/test_support.h"

namespace zenk {
namespace {

// The "KEYWORDS" section of the page, up to the next section.
std::string keyword_section() {
  // Returns an empty string when the page has no KEYWORDS heading, which SetUp then reports as a
  // failure.
  std::string page = zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/scc.ini.5");
  std::size_t begin = page.find("\n.SH KEYWORDS\n");
  if (begin == std::string::npos) return {};
  // Searching from begin + 1 skips the section's own ".SH" heading. If no later heading follows,
  // the section runs to the end of the page.
  std::size_t end = page.find("\n.SH ", begin + 1);
  return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The line that follows the tag ".TP / .B name" of a keyword entry.
std::string entry_line(const std::string& section, std::string_view name) {
  std::string tag = "\n.TP\n.B " + std::string(name) + "\n";
  std::size_t at = section.find(tag);
  // "(no entry)" can never equal an expected line, so a missing entry fails the comparison with
  // the keyword named.
  if (at == std::string::npos) return "(no entry)";
  std::size_t begin = at + tag.size();
  // If the entry's line has no newline, find returns npos and substr takes the rest of the
  // section.
  return section.substr(begin, section.find('\n', begin) - begin);
}

std::string limits_text(std::uint16_t type) {
  std::string low = std::to_string(minimum_of(type));
  // A maximum of 0 means no upper limit: a minimum of 1 gives "1 or more", and a range of 1 to 255
  // gives "1 to 255".
  if (maximum_of(type) == 0) return low + " or more";
  return low + " to " + std::to_string(maximum_of(type));
}

// Reads kPortCount words, 2 bytes apart, starting at offset.
std::string per_port_defaults(BlockView block, std::size_t offset) {
  std::array<std::uint16_t, kPortCount> values{};
  for (std::size_t p = 0; p < kPortCount; ++p) values[p] = block.word(offset + 2 * p);
  bool same = true;
  for (std::uint16_t v : values) same = same && v == values[0];
  // Equal values collapse into one phrase, for example "7 on every port". Otherwise every value is
  // listed in port order, separated by ", ".
  if (same) return std::to_string(values[0]) + " on every port";
  std::string text;
  for (std::size_t p = 0; p < kPortCount; ++p) {
    text += (p == 0 ? "" : ", ") + std::to_string(values[p]);
  }
  return text;
}

class ManualPage : public ::testing::Test {
 protected:
  // The expected texts are built from the defaults that fill_defaults writes into the zeroed
  // bytes_ through block_.
  void SetUp() override {
    section_ = keyword_section();
    ASSERT_FALSE(section_.empty()) << "man/scc.ini.5 has no KEYWORDS section";
    fill_defaults(block_);
  }

  std::string section_;
  std::array<std::uint8_t, kBlockSize> bytes_{};
  // bytes_ is declared before block_, so it already exists when block_ is made to view it.
  BlockView block_{std::span<std::uint8_t, kBlockSize>(bytes_)};
};

// A keyword counts as named when a line begins with ".B " or ".BR " followed by its name; only the
// first word after the macro is taken.
TEST_F(ManualPage, NamesEveryKeyword) {
  std::set<std::string> named;
  std::istringstream lines(section_);
  for (std::string line; std::getline(lines, line);) {
    for (std::string_view macro : {".B ", ".BR "}) {
      if (line.rfind(macro, 0) == 0) {
        std::string rest = line.substr(macro.size());
        named.insert(rest.substr(0, rest.find(' ')));
      }
    }
  }
  for (std::string_view name : kKeywordNames) {
    EXPECT_TRUE(named.count(std::string(name))) << name << " is missing from man/scc.ini.5";
  }
}

// Switch types run from FIRST_SWITCH up to, but not including, FIRST_PER_PORT. Each one's default
// is one byte at its offset in kSwitchOffsets.
TEST_F(ManualPage, SwitchEntriesGiveTheDefault) {
  for (std::uint16_t type = kw::FIRST_SWITCH; type < kw::FIRST_PER_PORT; ++type) {
    std::string expected = "switch, default " +
                           std::to_string(block_.byte(kSwitchOffsets[type - kw::FIRST_SWITCH])) +
                           ".";
    EXPECT_EQ(entry_line(section_, keyword_name(type)), expected) << keyword_name(type);
  }
}

TEST_F(ManualPage, PerPortEntriesGiveTheRangeAndDefaults) {
  // kTargetOffsets is indexed from FIRST_PER_PORT, covering both per-port and number keywords.
  for (std::uint16_t type = kw::FIRST_PER_PORT; type < kw::FIRST_NUMBER; ++type) {
    std::size_t offset = kTargetOffsets[type - kw::FIRST_PER_PORT];
    std::string expected = "per-port, usual range " + limits_text(type) + ", default " +
                           per_port_defaults(block_, offset) + ".";
    EXPECT_EQ(entry_line(section_, keyword_name(type)), expected) << keyword_name(type);
  }
}

TEST_F(ManualPage, NumberEntriesGiveTheLimitsAndDefault) {
  // Number types run from FIRST_NUMBER up to and including kKeywordCount, the last type.
  for (std::uint16_t type = kw::FIRST_NUMBER; type <= kKeywordCount; ++type) {
    std::uint16_t target = kTargetOffsets[type - kw::FIRST_PER_PORT];
    // CSELECT's word lives beside the block and starts at 0 in every run.
    std::uint16_t fallback = target == kAttributeBaseTarget ? 0 : block_.word(target);
    std::string expected =
        "number, " + limits_text(type) + ", default " + std::to_string(fallback) + ".";
    EXPECT_EQ(entry_line(section_, keyword_name(type)), expected) << keyword_name(type);
  }
}

}  // namespace
}  // namespace zenk
