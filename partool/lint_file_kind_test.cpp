// Which kind lint takes a file for: by its name, else by its bytes, and a
// password file never for anything else.

#include "partool/lint_file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace zenk::par {
namespace {

TEST(LintFileKind, ByNameThenByContent) {
  const std::string block(5688, '\0');
  const struct {
    std::string name;
    std::string bytes;
    LintFileKind kind;
    KindReason reason;
  } rows[] = {
      {"SCC.INI", "geheim\n", LintFileKind::Ini, KindReason::Named},
      {"dir/scc.ini", "", LintFileKind::Ini, KindReason::Named},
      {"OLD.PAR", "PACLEN 5\n", LintFileKind::Parameters, KindReason::Named},
      {"TERMHELP.SCC", "", LintFileKind::HelpFile, KindReason::Named},
      {"x.pwd", "MYCALL DL1ABC\n", LintFileKind::Password, KindReason::Named},
      // A copy of the password file keeps its secret, whatever follows the
      // name and whatever the lines look like.
      {"SCC.PWD.BAK", "MYCALL DL1ABC\n", LintFileKind::Password, KindReason::Named},
      {"a\\b/scc.pwd.ini", "PACLEN 5\n", LintFileKind::Password, KindReason::Named},
      {"SCC.PWD~", block, LintFileKind::Password, KindReason::Named},
      // Names that tell nothing: the content does.
      {"parameters", block, LintFileKind::Parameters, KindReason::Content},
      {"help.txt", "index room\r\n\\\\MONITOR\r\ntext\r\n", LintFileKind::HelpFile,
       KindReason::Content},
      {"scc.ini.bak", "; station\n  mycall DL1ABC\n", LintFileKind::Ini, KindReason::Content},
      {"config", "\tPACLEN,128\n", LintFileKind::Ini, KindReason::Content},
      {"secrets", "geheim123\nnochwas\n", LintFileKind::Password, KindReason::NoKeyword},
      // A keyword's front is no keyword, and a Ctrl-Z ends the text.
      {"secrets2", "PACLE 5\n\x1APACLEN 5\n", LintFileKind::Password, KindReason::NoKeyword},
      {"empty", "", LintFileKind::Password, KindReason::NoKeyword},
  };
  for (const auto& row : rows) {
    const FileKind kind = classify_lint_file(row.name, row.bytes);
    EXPECT_EQ(kind.kind, row.kind) << row.name;
    EXPECT_EQ(kind.reason, row.reason) << row.name;
  }
}

TEST(LintFileKind, KindWords) {
  EXPECT_EQ(lint_kind_named("ini"), LintFileKind::Ini);
  EXPECT_EQ(lint_kind_named("pwd"), LintFileKind::Password);
  EXPECT_EQ(lint_kind_named("help"), LintFileKind::HelpFile);
  EXPECT_EQ(lint_kind_named("par"), LintFileKind::Parameters);
  EXPECT_EQ(lint_kind_named("INI"), std::nullopt);
  EXPECT_EQ(lint_kind_named(""), std::nullopt);
}

}  // namespace
}  // namespace zenk::par
