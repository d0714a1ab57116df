#include "block/keyword_table.h"

#include <gtest/gtest.h>

namespace zenk {
namespace {

TEST(KeywordTable, KindsFollowTheTypeRanges) {
  std::array<std::uint8_t, kBlockSize> bytes{};
  RunState state;
  TargetTable targets = bind_targets(BlockView(bytes), state);
  ASSERT_EQ(targets.per_port_count, 11);
  EXPECT_EQ(keyword_kind(0, 11), KeywordKind::None);
  EXPECT_EQ(keyword_kind(31, 11), KeywordKind::Own);
  EXPECT_EQ(keyword_kind(32, 11), KeywordKind::Switch);
  EXPECT_EQ(keyword_kind(53, 11), KeywordKind::Switch);
  EXPECT_EQ(keyword_kind(54, 11), KeywordKind::PerPort);
  EXPECT_EQ(keyword_kind(64, 11), KeywordKind::PerPort);
  EXPECT_EQ(keyword_kind(65, 11), KeywordKind::Number);
  EXPECT_EQ(keyword_kind(107, 11), KeywordKind::Number);
  EXPECT_EQ(keyword_name(92), "PACLEN");
  EXPECT_EQ(keyword_name(107), "COMINT");
}

TEST(KeywordTable, TargetsBindIntoTheGivenBlockAndCselectIntoTheRunState) {
  std::array<std::uint8_t, kBlockSize> bytes{};
  RunState state;
  TargetTable targets = bind_targets(BlockView(bytes), state);
  targets.of(92).set(128);  // PACLEN
  EXPECT_EQ(bytes[2603], 0x80);
  EXPECT_EQ(bytes[2604], 0x00);
  targets.of(kw::CSELECT).set(13);
  EXPECT_EQ(state.attribute_base, 13);
  targets.of(55).element(2).set(7);  // TAIL[2]
  EXPECT_EQ(bytes[2507 + 4], 7);
  targets.of(93).set(9);  // ITIME shares TINFO's word
  EXPECT_EQ(targets.of(72).get(), 9);
  EXPECT_EQ(minimum_of(93), 1);
  EXPECT_EQ(maximum_of(93), 200);
  EXPECT_EQ(maximum_of(69), 0);  // DISCTIME: no upper limit
}

}  // namespace
}  // namespace zenk
