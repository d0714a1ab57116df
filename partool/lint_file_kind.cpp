/*
 * Decides how lint reads a file: first by the base name, then by the byte count, then by scanning
 * the text up to a Ctrl-Z line by line. The case-insensitive helpers raise only the text being
 * tested and expect their second argument already in upper case. When neither the name nor the
 * bytes points to another kind, the file is taken for a password file.
 */
#include "partool/lint_file_kind.h"

#include <algorithm>
#include <array>

#include "block/keyword_table.h"
#include "block/parameter_block.h"

namespace zenk::par {

namespace {

char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool upper_equals(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() &&
         std::equal(text.begin(), text.end(), upper.begin(),
                    [](char a, char b) { return upper_char(a) == b; });
}

bool upper_starts_with(std::string_view text, std::string_view upper) {
  return text.size() >= upper.size() && upper_equals(text.substr(0, upper.size()), upper);
}

bool upper_ends_with(std::string_view text, std::string_view upper) {
  return text.size() >= upper.size() &&
         upper_equals(text.substr(text.size() - upper.size()), upper);
}

// The first word of a line, after the separators the compiler steps over.
std::string_view first_word(std::string_view line) {
  // For example, "\tPACLEN,128" gives PACLEN: leading tabs, blanks, commas and carriage returns
  // are stepped over, and the word ends at one of them or at ';' or '='.
  const std::size_t begin = line.find_first_not_of(" \t,\r");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = line.find_first_of(" \t,\r;=", begin);
  return line.substr(begin, end == std::string_view::npos ? line.npos : end - begin);
}

bool is_keyword(std::string_view word) {
  // The word is compared whole, so a keyword's front such as PACLE is no match. A word longer than
  // 16 bytes is refused before the table is scanned.
  if (word.empty() || word.size() > 16) return false;
  return std::any_of(kKeywordNames.begin(), kKeywordNames.end(),
                     [&](std::string_view name) { return upper_equals(word, name); });
}

}  // namespace

FileKind classify_lint_file(std::string_view name, std::string_view bytes) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Checked before the endings so that SCC.PWD.INI or SCC.PWD.BAK stays a password file.
  if (upper_starts_with(base, "SCC.PWD")) return {LintFileKind::Password, KindReason::Named};
  constexpr std::array<std::pair<std::string_view, LintFileKind>, 4> kEndings{{
      {".PAR", LintFileKind::Parameters},
      {".PWD", LintFileKind::Password},
      {".INI", LintFileKind::Ini},
      {".SCC", LintFileKind::HelpFile},
  }};
  for (const auto& [ending, kind] : kEndings) {
    if (upper_ends_with(base, ending)) return {kind, KindReason::Named};
  }
  if (bytes.size() == kBlockSize) return {LintFileKind::Parameters, KindReason::Content};
  // Up to Ctrl-Z, where the text ends for the compiler and the indexer.
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  bool keyword = false;
  for (std::size_t begin = 0; begin < text.size();) {
    // Lines end at '\n' only; a trailing '\r' stays in the line, but first_word stops at it.
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    // A topic head decides at once, even after lines whose first word is a keyword, which is why
    // the scan goes on after a keyword is found.
    if (line.starts_with("\\\\")) return {LintFileKind::HelpFile, KindReason::Content};
    keyword = keyword || is_keyword(first_word(line));
    begin = end + 1;
  }
  if (keyword) return {LintFileKind::Ini, KindReason::Content};
  return {LintFileKind::Password, KindReason::NoKeyword};
}

std::optional<LintFileKind> lint_kind_named(std::string_view word) {
  if (word == "ini") return LintFileKind::Ini;
  if (word == "pwd") return LintFileKind::Password;
  if (word == "help") return LintFileKind::HelpFile;
  if (word == "par") return LintFileKind::Parameters;
  return std::nullopt;
}

}  // namespace zenk::par
