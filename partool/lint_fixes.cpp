/*
 * Turns one finding into byte edits of the file, but only where the mend is certain. For an
 * unknown keyword whose text still stands at the finding's columns, the "=" is turned into a blank
 * when the part before it is a whole keyword; otherwise the word is replaced by the one keyword
 * nearest to it. An abbreviation is written out as the name of its type, and a leading byte-order
 * mark is cut. Findings with no line, a line past the end or no first column get no edits.
 */
#include "partool/lint_fixes.h"

#include <string>

#include "block/keyword_table.h"
#include "compiler/compile_line.h"
#include "partool/lint_words.h"
#include "partool/nearest_name.h"

namespace zenk::par {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The keyword nearest to a word when no other is as near; "" else.
std::string only_nearest_keyword(const std::string& word) {
  const std::string best = nearest_keyword(word);
  if (best.empty()) return {};
  const std::string wanted = upper(word);
  const std::size_t distance = edit_distance_below(wanted, best, 3);
  // A second keyword at the same distance as the best makes the choice a guess. It only counts
  // while that distance is at most a third of its length (at least 3): with distance 1, a
  // three-letter rival already ties.
  for (std::string_view name : kKeywordNames) {
    if (name != best && edit_distance_below(wanted, name, distance + 1) == distance &&
        distance * 3 <= std::max<std::size_t>(name.size(), 3)) {
      return {};
    }
  }
  return best;
}

// The word of a finding, [first_column, last_column] of its line.
FixIt replacing_word(const Finding& f, const FileLines& lines, std::string replacement) {
  return FixIt{lines.offset(f.line, f.first_column), lines.offset(f.line, f.last_column + 1),
               std::move(replacement)};
}

}  // namespace

std::vector<FixIt> certain_fixes(const Finding& f, const FileLines& lines) {
  if (f.line == 0 || f.line > lines.size() || f.first_column == 0) return {};
  switch (f.kind) {
    case FindingKind::UnknownKeyword: {
      const std::string word(f.args.text(Arg::Written));
      const FixIt whole = replacing_word(f, lines, {});
      std::string there(lines.bytes().substr(whole.begin, whole.end - whole.begin));
      // The offsets span any CR inside the word, which columns skip; erasing it lets "PACL\rENN"
      // match the word read.
      std::erase(there, '\r');
      if (there != word) return {};  // the word is not where it was read
      const std::size_t equals = word.find('=');
      if (equals != std::string::npos && equals > 0) {
        const std::string key = upper(word.substr(0, equals));
        const char* cursor = key.c_str();
        // find_keyword moves cursor past what it matched, so the key must be a keyword used up to
        // its end; then only the "=" of "PACLEN=128" is replaced by a blank.
        if (find_keyword(cursor) != 0 && *cursor == '\0') {
          return {FixIt{whole.begin + equals, whole.begin + equals + 1, " "}};
        }
      }
      const std::string near = only_nearest_keyword(word);
      if (near.empty()) return {};
      return {replacing_word(f, lines, near)};
    }
    case FindingKind::Abbreviation: return {replacing_word(f, lines, name_of(f.type))};
    case FindingKind::ByteOrderMark:
      if (!lines.bytes().starts_with(kByteOrderMark)) return {};
      return {FixIt{0, kByteOrderMark.size(), ""}};
    default: return {};
  }
}

}  // namespace zenk::par
