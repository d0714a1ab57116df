/*
 * Compares two blocks first field by field through describe_block, then byte by byte for each
 * region. A region that already has a differing field is skipped in the byte pass. The byte pass
 * therefore only finds bytes the shown values hide, such as stale bytes behind a text. Password
 * regions report only that they differ.
 */
#include "partool/block_diff.h"

#include <map>
#include <set>

#include "partool/block_decoder.h"
#include "partool/block_regions.h"

namespace zenk::par {

namespace {

// Value given for a field that only one side has, such as an ST entry found in one block only.
const std::string kAbsent = "(none)";

// Password lines: that they differ is told, never where, which would give
// away the bytes in which two passwords differ.
bool is_password_line(const std::string& region) {
  return region == "pwd_line1" || region == "pwd_line2";
}

struct Side {
  std::vector<Field> fields;
  // Points into fields, which stays unchanged after construction.
  std::map<std::string, const Field*> by_name;

  explicit Side(BlockView block) : fields(describe_block(block)) {
    for (const Field& field : fields) by_name[field.name] = &field;
  }
  const Field* find(const std::string& name) const {
    auto it = by_name.find(name);
    return it == by_name.end() ? nullptr : it->second;
  }
};

// Names of both sides in block order: a's order, with b's own names placed
// behind the last common name before them.
std::vector<std::string> merged_names(const Side& a, const Side& b) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::size_t next_b = 0;
  // Emits b's own names up to the given common name. It stops early at any name a also has, so
  // that name keeps a's position.
  auto take_b_until = [&](const std::string& name) {
    while (next_b < b.fields.size()) {
      const std::string& candidate = b.fields[next_b].name;
      if (candidate == name) {
        ++next_b;
        return;
      }
      if (a.find(candidate) != nullptr) return;
      if (seen.insert(candidate).second) names.push_back(candidate);
      ++next_b;
    }
  };
  for (const Field& field : a.fields) {
    // Before placing a's name, b's own names that lie ahead of it are emitted first.
    if (b.find(field.name) != nullptr) take_b_until(field.name);
    if (seen.insert(field.name).second) names.push_back(field.name);
  }
  // b's names after the last common name go at the end.
  for (; next_b < b.fields.size(); ++next_b) {
    if (seen.insert(b.fields[next_b].name).second) names.push_back(b.fields[next_b].name);
  }
  return names;
}

}  // namespace

std::vector<std::string> diff_blocks(BlockView a, BlockView b) {
  Side left(a);
  Side right(b);
  std::vector<std::string> lines;
  std::set<std::string> reported_regions;
  for (const std::string& name : merged_names(left, right)) {
    const Field* fa = left.find(name);
    const Field* fb = right.find(name);
    const std::string& va = fa ? fa->value : kAbsent;
    const std::string& vb = fb ? fb->value : kAbsent;
    // Equal shown values give no line here, even if the bytes differ.
    if (va == vb) continue;
    lines.push_back(name + ": " + va + " -> " + vb);
    // Marks the field's region so the byte pass skips it. ST fields carry "standard_texts", so a
    // changed entry also silences the byte line for the store.
    reported_regions.insert(fa ? fa->region : fb->region);
  }
  for (const Region& region : block_regions()) {
    if (reported_regions.count(region.name)) continue;
    // If first is still region.size after the scan, no byte differs; last ends as the highest
    // differing index.
    std::size_t first = region.size;
    std::size_t last = 0;
    for (std::size_t i = 0; i < region.size; ++i) {
      if (a.byte(region.offset + i) != b.byte(region.offset + i)) {
        first = std::min(first, i);
        last = i;
      }
    }
    if (first == region.size) continue;
    reported_regions.insert(region.name);
    if (is_password_line(region.name)) {
      lines.push_back(region.name + ": differs (the text of a password line is not shown)");
      continue;
    }
    std::size_t from = region.offset + first;
    std::size_t to = region.offset + last;
    // For example, offsets 201 and 202 give "bytes 201 to 202 differ", and a single byte gives
    // "byte N differs".
    std::string where =
        to > from ? "bytes " + std::to_string(from) + " to " + std::to_string(to) + " differ"
                  : "byte " + std::to_string(from) + " differs";
    lines.push_back(region.name + ": " + where + " (not part of the shown value)");
  }
  return lines;
}

}  // namespace zenk::par
