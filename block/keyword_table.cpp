/*
 * Binds the number-typed keywords to word targets of one compile, and classifies keyword types by
 * fixed boundaries.
 */
#include "block/keyword_table.h"

namespace zenk {

TargetTable bind_targets(BlockView block, RunState& state) {
  TargetTable table;
  for (std::size_t i = 0; i < kBoundCount; ++i) {
    std::uint16_t offset = kTargetOffsets[i];
    // CSELECT's marker offset redirects its word to the run state.
    table.targets[i] = offset == kAttributeBaseTarget
                           ? WordTarget::in_run_state(&state.attribute_base)
                           : WordTarget::in_block(block.data() + offset);
    // Reached at i = 10, so per_port_count is 11: types 54 to 64.
    if (i + kw::FIRST_PER_PORT == kw::FIRST_NUMBER - 1) {
      table.per_port_count = static_cast<std::uint16_t>(i + 1);
    }
  }
  return table;
}

// Checked from the highest boundary down; types beyond the per-port ones count as numbers.
KeywordKind keyword_kind(std::uint16_t type, std::uint16_t per_port_count) {
  if (type == 0) return KeywordKind::None;
  if (type >= kw::FIRST_PER_PORT + per_port_count) return KeywordKind::Number;
  if (type >= kw::FIRST_PER_PORT) return KeywordKind::PerPort;
  if (type >= kw::FIRST_SWITCH) return KeywordKind::Switch;
  return KeywordKind::Own;
}

}  // namespace zenk
