/*
 * Holds the fields that keywords set directly in one table, built on the first call and sorted by
 * offset. Switch entries take their offsets from kSwitchOffsets, and per-port and number entries
 * from kTargetOffsets. Each entry keeps its keyword type, so the limit checks can ask minimum_of
 * and maximum_of, where a maximum of 0 means no upper bound.
 */
#include "partool/word_fields.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zenk::par {

namespace {

constexpr std::uint16_t kItime = kw::ITIME;
constexpr std::uint16_t kTinfo = kw::TINFO;

std::vector<WordField> build_fields() {
  std::vector<WordField> fields;
  // Switch keyword types run on from FIRST_SWITCH, so index i pairs type FIRST_SWITCH + i with
  // kSwitchOffsets[i].
  for (std::size_t i = 0; i < kSwitchCount; ++i) {
    auto type = static_cast<std::uint16_t>(kw::FIRST_SWITCH + i);
    fields.push_back({keyword_name(type), kSwitchOffsets[i], WordKind::Switch, type});
  }
  for (std::size_t i = 0; i < kBoundCount; ++i) {
    auto type = static_cast<std::uint16_t>(kw::FIRST_PER_PORT + i);
    // ITIME gets no entry of its own; its limits are checked through the TINFO entry in
    // within_keyword_limits.
    if (type == kw::CSELECT || type == kItime) continue;
    // Types below FIRST_NUMBER count as per-port, and the rest as numbers.
    WordKind kind = type < kw::FIRST_NUMBER ? WordKind::PerPort : WordKind::Number;
    fields.push_back({keyword_name(type), kTargetOffsets[i], kind, type});
  }
  // Type 0 marks the card kind, which has no keyword.
  fields.push_back({"scc_card_type", off::SCC_CARD_TYPE, WordKind::CardKind, 0});
  // word_fields_between relies on this order for its binary searches.
  std::sort(fields.begin(), fields.end(),
            [](const WordField& a, const WordField& b) { return a.offset < b.offset; });
  return fields;
}

const std::vector<WordField>& all_fields() {
  // The function-local static builds the table once, on the first call.
  static const std::vector<WordField> fields = build_fields();
  return fields;
}

bool within(std::uint16_t type, std::uint16_t v) {
  std::uint16_t max = maximum_of(type);
  // For example, with minimum 40 and maximum 500, the values 40 to 500 pass. With maximum 0, any
  // value from the minimum up passes.
  return v >= minimum_of(type) && (max == 0 || v <= max);
}

}  // namespace

std::span<const WordField> word_fields() { return all_fields(); }

std::span<const WordField> word_fields_between(std::size_t from, std::size_t to) {
  const std::vector<WordField>& fields = all_fields();
  auto first = std::lower_bound(fields.begin(), fields.end(), from,
                                [](const WordField& f, std::size_t o) { return f.offset < o; });
  // This search starts from first and finds the first offset at or past to, which gives [from,
  // to). A to at or below from yields an empty span.
  auto last = std::lower_bound(first, fields.end(), to,
                               [](const WordField& f, std::size_t o) { return f.offset < o; });
  return std::span<const WordField>(fields.data() + (first - fields.begin()),
                                    static_cast<std::size_t>(last - first));
}

bool is_io_address(std::size_t offset) {
  return offset == off::COMBASE || offset == off::SCCBASE || offset == off::SCCBASE2;
}

bool within_keyword_limits(const WordField& field, std::uint16_t v) {
  if (field.type == kTinfo) return within(kTinfo, v) || within(kItime, v);
  return within(field.type, v);
}

std::string limits_text(const WordField& field) {
  auto range = [](std::uint16_t type) {
    std::uint16_t max = maximum_of(type);
    std::string text = std::to_string(minimum_of(type));
    // A maximum of 0 prints as an open range, for example "0 or more".
    return max == 0 ? text + " or more" : text + " to " + std::to_string(max);
  };
  if (field.type == kTinfo) return range(kTinfo) + " (ITIME " + range(kItime) + ")";
  return range(field.type);
}

}  // namespace zenk::par
