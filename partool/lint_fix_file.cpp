#include "partool/lint_fix_file.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace zenk::par {

std::string apply_fixes(std::string_view bytes, const std::vector<LintFinding>& findings,
                        std::vector<MadeFix>& made) {
  std::vector<MadeFix> edits;
  for (const LintFinding& found : findings) {
    for (const FixIt& fix : found.fixes) {
      if (fix.begin <= fix.end && fix.end <= bytes.size()) edits.push_back({&found, &fix});
    }
  }
  // By place; an insertion before a replacement that begins where it does.
  std::stable_sort(edits.begin(), edits.end(), [](const MadeFix& a, const MadeFix& b) {
    return a.fix->begin != b.fix->begin ? a.fix->begin < b.fix->begin : a.fix->end < b.fix->end;
  });
  std::string out;
  out.reserve(bytes.size());
  std::size_t done = 0;  // bytes of the old file copied or replaced so far
  bool any = false;
  for (const MadeFix& edit : edits) {
    const FixIt& fix = *edit.fix;
    // Two insertions at one place would depend on their order: the second
    // waits for another run, as an edit inside one already made does.
    if (any && (fix.begin < done || (fix.begin == done && fix.begin == fix.end))) continue;
    out.append(bytes.substr(done, fix.begin - done));
    out += fix.replacement;
    done = fix.end;
    any = true;
    made.push_back(edit);
  }
  out.append(bytes.substr(done));
  return out;
}

FixResult fix_file(platform::FileSystem& files, const std::string& path, LintFileKind kind,
                   std::string_view bytes, const std::vector<LintFinding>& findings) {
  FixResult result;
  result.bytes = std::string(bytes);
  if (kind == LintFileKind::Password || kind == LintFileKind::Parameters) return result;
  std::vector<MadeFix> made;
  std::string fixed = apply_fixes(bytes, findings, made);
  if (made.empty()) return result;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(fixed.data()),
                                           fixed.size());
  result.error = files.replace_file(path, data, platform::NewFileAccess{});
  if (result.error != platform::FileError::None) return result;
  result.made = std::move(made);
  result.bytes = std::move(fixed);
  return result;
}

}  // namespace zenk::par
