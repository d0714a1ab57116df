/*
 * Checks the keyword table against the block layout: which kind each type number falls in, how
 * bound targets write into a given block or into the run state, each rule's field, limits and
 * default, and that no two fields overlap or touch a reserved row. Each test builds its own zeroed
 * block array and RunState, so nothing carries from one test to the next.
 */
#include "block/keyword_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace zenk {
namespace {

TEST(KeywordTable, KindsFollowTheTypeRanges) {
  std::array<std::uint8_t, kBlockSize> bytes{};
  RunState state;
  TargetTable targets = bind_targets(BlockView(bytes), state);
  // The per-port band is 11 types wide, so with 11 the PerPort kind covers types 54 to 64 and
  // Number starts at 54 + 11 = 65, as the checks below show.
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
  // PACLEN's field starts at 2603 and words are little-endian: 128 lands as 0x80 in the low byte
  // and 0x00 in the high one.
  EXPECT_EQ(bytes[2603], 0x80);
  EXPECT_EQ(bytes[2604], 0x00);
  // CSELECT has no field in the block; its value goes to RunState::attribute_base instead.
  targets.of(kw::CSELECT).set(13);
  EXPECT_EQ(state.attribute_base, 13);
  targets.of(55).element(2).set(7);  // TAIL[2]
  // Element 2 of a per-port word array lies 2 × 2 = 4 bytes past TAIL's offset of 2507.
  EXPECT_EQ(bytes[2507 + 4], 7);
  targets.of(93).set(9);  // ITIME shares TINFO's word
  EXPECT_EQ(targets.of(72).get(), 9);
  EXPECT_EQ(minimum_of(93), 1);
  EXPECT_EQ(maximum_of(93), 200);
  EXPECT_EQ(maximum_of(69), 0);  // DISCTIME: no upper limit
}

TEST(KeywordRules, DescribeKindFieldLimitsAndDefault) {
  struct Case {
    std::uint16_t type;
    KeywordKind kind;
    ValueForm form;
    std::uint16_t offset, size;
    bool has_limits;
    std::uint16_t minimum, maximum, default_value;
  };
  const Case cases[] = {
      {1, KeywordKind::Own, ValueForm::StandardText, 2682, 3000, false, 0, 0, 0},  // ST
      {8, KeywordKind::Own, ValueForm::PortMask, 2329, 4, false, 0, 0, 0},         // MONITOR
      {10, KeywordKind::Own, ValueForm::TextLine, 1085, 400, false, 0, 0, 0},      // BTEXT
      {12, KeywordKind::Own, ValueForm::LinkEntry, 2065, 72, false, 0, 0, 0},      // LINKS
      {27, KeywordKind::Own, ValueForm::Ignored, kNoField, 0, false, 0, 0, 0},     // LOOPCALL
      {34, KeywordKind::Switch, ValueForm::Switch, 2479, 1, false, 0, 0, 1},       // GERMAN
      {52, KeywordKind::Switch, ValueForm::Switch, 2493, 1, false, 0, 0, 0},       // CMDPROMPT
      {58, KeywordKind::PerPort, ValueForm::PerPort, 2543, 12, true, 300, 19200, 1200},  // HBAUD
      {69, KeywordKind::Number, ValueForm::Number, 2621, 2, true, 0, 0, 360},            // DISCTIME
      {92, KeywordKind::Number, ValueForm::Number, 2603, 2, true, 1, 256, 256},          // PACLEN
      {93, KeywordKind::Number, ValueForm::Number, 2605, 2, true, 1, 200, 2},            // ITIME
      {95, KeywordKind::Number, ValueForm::Number, kNoField, 0, true, 0, 30, 0},         // CSELECT
  };
  for (const Case& c : cases) {
    const KeywordRule& rule = keyword_rule(c.type);
    SCOPED_TRACE(rule.name);
    EXPECT_EQ(rule.type, c.type);
    EXPECT_EQ(rule.name, keyword_name(c.type));
    EXPECT_EQ(rule.kind, c.kind);
    EXPECT_EQ(rule.form, c.form);
    EXPECT_EQ(rule.offset, c.offset);
    EXPECT_EQ(rule.size, c.size);
    // per_port is set exactly for the PerPort kind, so it is checked against the expected kind
    // rather than listed in each case.
    EXPECT_EQ(rule.per_port, c.kind == KeywordKind::PerPort);
    EXPECT_EQ(rule.has_limits, c.has_limits);
    EXPECT_EQ(rule.minimum, c.minimum);
    EXPECT_EQ(rule.maximum, c.maximum);
    EXPECT_EQ(rule.default_value, c.default_value);
  }
  const KeywordRule& xmitok = keyword_rule(63);
  EXPECT_EQ(default_port_value(xmitok, 0), 1);
  EXPECT_EQ(default_port_value(xmitok, 3), 7);            // the one port whose default differs
  EXPECT_EQ(default_port_value(keyword_rule(60), 4), 4);  // TCHAN: channel p on port p
}

// The kinds agree with the kinds the compiler picks handlers by, every
// field lies within the block and off the reserved rows, and no two
// keywords share a byte but TINFO and ITIME.
TEST(KeywordRules, FieldsAreDisjointAndAgreeWithTheKinds) {
  // owner[i] holds the type of the keyword that claimed byte i; 0 means unclaimed, as type 0 has
  // kind None.
  std::vector<std::uint16_t> owner(kBlockSize, 0);
  for (const KeywordRule& rule : kKeywordRules) {
    SCOPED_TRACE(rule.name);
    EXPECT_EQ(rule.kind, keyword_kind(rule.type, kw::FIRST_NUMBER - kw::FIRST_PER_PORT));
    if (rule.offset == kNoField) {
      // Only ignored keywords and CSELECT, which lives in RunState, may have no field.
      EXPECT_TRUE(rule.form == ValueForm::Ignored || rule.type == kw::CSELECT);
      continue;
    }
    // ASSERT stops this rule before the loops below could index owner past its end.
    ASSERT_LE(rule.offset + rule.size, kBlockSize);
    for (const ReservedRow& row : kReservedRows) {
      // Ranges are half-open: the field must end at or before the row starts, or start at or after
      // the row ends.
      EXPECT_TRUE(rule.offset + rule.size <= row.offset || rule.offset >= row.offset + row.size);
    }
    for (std::size_t i = rule.offset; i < rule.offset + rule.size; ++i) {
      // The exemption works one way only: it holds only if TINFO comes before ITIME in
      // kKeywordRules, because the later rule sees the earlier one as owner.
      if (owner[i] != 0 && !(owner[i] == kw::TINFO && rule.type == kw::ITIME)) {
        ADD_FAILURE() << "byte " << i << " also belongs to " << keyword_name(owner[i]);
      }
      owner[i] = rule.type;
    }
  }
}

}  // namespace
}  // namespace zenk
