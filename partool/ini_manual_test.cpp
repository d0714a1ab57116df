// man/scc.ini.5 is what the generator makes from the keyword table; a change
// of the table without a new page fails here. Regenerate with
// build/zenk-manual > man/scc.ini.5.

#include "partool/ini_manual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "block/keyword_table.h"
#include "tests/test_support.h"

namespace zenk::par {
namespace {

TEST(IniManual, PageInTheRepositoryIsTheGeneratedOne) {
  const std::string page =
      zenk::testing::read_file(std::string(ZENK_SOURCE_DIR) + "/man/scc.ini.5");
  EXPECT_TRUE(page == scc_ini_manual())
      << "man/scc.ini.5 differs from the keyword table: run build/zenk-manual > man/scc.ini.5";
}

// The page's hover text: the same kind, limits and defaults as the manual's
// entries, the notes as plain text.
TEST(IniManual, KeywordDocsCarryTheTableInPlainWords) {
  const std::vector<KeywordDoc> docs = keyword_docs();
  ASSERT_EQ(docs.size(), kKeywordCount);
  struct Case {
    std::string_view name, kind, range, default_value, in_meaning;
  };
  const Case cases[] = {
      {"LOG", "switch", "0 or 1", "0", "In SCC.PAR: 1 byte at offset"},
      {"TXDELAY", "per-port", "1 to 100", "", "(a word a port)"},
      {"PACLEN", "number", "", "", "In SCC.PAR: a word at offset"},
      {"CSELECT", "number", "0 to 30", "0", "the colour number from which the following SATTRIB"},
      {"ST", "standard text", "", "", "ST key text stores a text under the key"},
      {"SATTRIB", "colour", "", "", "(counted from the last CSELECT) to the hexadecimal"},
      {"LINKS", "link entry", "", "", "LINKS callsign route [mode] enters a station"},
      {"XMEMORY", "ignored", "", "", "changes nothing and prints nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = std::find_if(docs.begin(), docs.end(),
                                  [&](const KeywordDoc& d) { return d.name == c.name; });
    ASSERT_NE(doc, docs.end());
    EXPECT_EQ(doc->kind, c.kind);
    if (!c.range.empty()) {
      EXPECT_EQ(doc->range, c.range);
    }
    if (!c.default_value.empty()) {
      EXPECT_EQ(doc->default_value, c.default_value);
    }
    EXPECT_NE(doc->meaning.find(c.in_meaning), std::string::npos) << doc->meaning;
  }
  // Every number's limits and default are the table's, and the manual names
  // the same; no markup is left in any text.
  const std::string page = scc_ini_manual();
  for (const KeywordDoc& doc : docs) {
    SCOPED_TRACE(doc.name);
    for (const std::string_view markup : {"\\f", "\\-", "\n", ".B"}) {
      EXPECT_EQ(doc.meaning.find(markup), std::string::npos) << doc.meaning;
    }
    EXPECT_FALSE(doc.meaning.empty());
    if (doc.kind == "number") {
      const std::string entry =
          ".B " + doc.name + "\nnumber, " + doc.range + ", default " + doc.default_value + ".\n";
      EXPECT_NE(page.find(entry), std::string::npos) << entry;
    }
  }
}

}  // namespace
}  // namespace zenk::par
