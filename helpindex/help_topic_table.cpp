/*
 * Compares, folds and looks up topic keywords with a..z treated as upper case. compare_keywords
 * walks two NUL-ended texts byte by byte. fold_keyword packs up to eleven upper-cased bytes into
 * two big-endian numbers whose order is meant to follow that walk. KeywordLookup is built once
 * from a filled HelpTopicTable and stores the same eleven bytes, upper-cased a word at a time, in
 * an open-addressing table that is afterwards only read. The constructor and contains_padded must
 * probe in the same order, or stored keys are missed.
 */
#include "helpindex/help_topic_table.h"

#include <algorithm>
#include <cstring>

#include "compiler/text_ops.h"

namespace zenk {

// The first pair of bytes that differ decides the result, or the pair where both texts end
// together, so "AB" against "ABC" is decided at a's NUL against the folded 'C'.
int compare_keywords(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = upcase_char(static_cast<unsigned char>(*a));
    int y = upcase_char(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

// Byte i goes to shift 8*(7-i) of high when i is below 8, and to 8*(15-i) of low otherwise, so
// byte 0 is the most significant. For example, "AB" gives high 0x4142000000000000 and low 0. Bytes
// that are never set stay zero, which puts a prefix before its extensions.
FoldedKeyword fold_keyword(std::string_view text) {
  FoldedKeyword out;
  const std::size_t length = std::min(text.size(), HelpTopicTable::kKeywordLength + 1);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint64_t byte = upcase_char(static_cast<unsigned char>(text[i]));
    if (i < 8) {
      out.high |= byte << (8 * (7 - i));
    } else {
      out.low |= byte << (8 * (15 - i));
    }
  }
  return out;
}

FoldedKeyword fold_keyword(const char* text) {
  // strnlen reads at most eleven bytes, so text only needs a NUL within that span or eleven
  // readable bytes.
  return fold_keyword(std::string_view(text, ::strnlen(text, HelpTopicTable::kKeywordLength + 1)));
}

namespace {

// a..z upper-cased in each byte of a word at once: a byte gets 0x20 less
// when its low seven bits lie from 0x61 to 0x7A and its high bit is clear.
std::uint64_t upcase_bytes(std::uint64_t word) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t low7 = word & ~kHigh;
  // A seven-bit byte plus 0x1F stays below 0x100, so no carry reaches the next byte, and the high
  // bit ends up set exactly for bytes from 'a' upward.
  const std::uint64_t from_a = low7 + (0x80 - 'a') * kOnes;      // high bit: >= 'a'
  const std::uint64_t past_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: > 'z'
  const std::uint64_t lower = from_a & ~past_z & ~word & kHigh;
  // lower holds 0x80 in each lowercase byte, and shifting it right by two gives 0x20. Every such
  // byte is at least 0x61, so the subtraction borrows nowhere: 0x61 becomes 0x41.
  return word - (lower >> 2);
}

}  // namespace

KeywordLookup::Key KeywordLookup::key_of(std::string_view text) {
  std::array<char, 16> bytes{};
  // The array starts zeroed and takes at most eleven bytes, so texts that agree in those bytes
  // give equal keys.
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), HelpTopicTable::kKeywordLength + 1));
  return key_of_padded(bytes);
}

KeywordLookup::Key KeywordLookup::key_of_padded(const std::array<char, 16>& text) {
  Key key;
  // Native byte order is enough here, because keys are only tested for equality, never ordered.
  std::memcpy(&key.first, text.data(), 8);
  std::memcpy(&key.second, text.data() + 8, 8);
  key.first = upcase_bytes(key.first);
  key.second = upcase_bytes(key.second);
  return key;
}

std::size_t KeywordLookup::slot_of(const Key& key) {
  // Multiplying by odd constants spreads every byte into the top bits.
  const std::uint64_t mixed =
      key.first * 0x9E3779B97F4A7C15u ^ (key.second + 1) * 0xC2B2AE3D27D4EB4Fu;
  // The top ten bits of the mixed value choose one of the 1024 slots.
  return static_cast<std::size_t>((mixed ^ (mixed >> 29)) >> (64 - 10));
}

KeywordLookup::KeywordLookup(const HelpTopicTable& table) {
  static_assert(kSlots == std::size_t{1} << 10 && kSlots > 2 * HelpTopicTable::kCapacity);
  slots_.fill(kEmpty);
  for (int i = 0; i < table.count; ++i) {
    const char* keyword = table.entries[i].keyword;
    const Key key =
        key_of(std::string_view(keyword, ::strnlen(keyword, sizeof(HelpTopic::keyword))));
    std::size_t slot = slot_of(key);
    while (!(slots_[slot] == kEmpty) && !(slots_[slot] == key)) slot = (slot + 1) % kSlots;
    slots_[slot] = key;
  }
}

bool KeywordLookup::contains(std::string_view text) const {
  std::array<char, 16> bytes{};
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), HelpTopicTable::kKeywordLength + 1));
  return contains_padded(bytes);
}

bool KeywordLookup::contains_padded(const std::array<char, 16>& text) const {
  const Key wanted = key_of_padded(text);
  // No slot is ever cleared, so a stored key always lies before the first empty slot of its run.
  for (std::size_t slot = slot_of(wanted); !(slots_[slot] == kEmpty); slot = (slot + 1) % kSlots) {
    if (slots_[slot] == wanted) return true;
  }
  return false;
}

}  // namespace zenk
