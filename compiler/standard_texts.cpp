#include "compiler/standard_texts.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "compiler/handlers.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr std::size_t kStoreLimit = off::STANDARD_TEXTS_SIZE - 1;  // bytes in front of the NUL
constexpr std::uint8_t kCr = '\r';

std::span<std::uint8_t> store_of(BlockView block) {
  return block.range(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE);
}

// Bytes in front of the NUL, leading CR included. A store that has lost its
// NUL gets one back in its last byte, so no walk ever runs past the area.
std::size_t used_bytes(std::span<std::uint8_t> store) {
  if (const void* nul = std::memchr(store.data(), 0, store.size())) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - store.data());
  }
  store[kStoreLimit] = 0;
  return kStoreLimit;
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_key_character(unsigned char c) { return is_digit(c) || (c >= 'A' && c <= 'Z'); }

bool matches(std::span<const std::uint8_t> store, std::size_t entry, StandardTextKey key) {
  if (store[entry] != key.character) return false;
  const std::uint8_t second = store[entry + 1];
  return key.digit == 0 || second == ' ' || second == key.digit;
}

// Entries that the new one stands in front of: a greater character, or the
// same character where the order cannot put the new one further back.
bool goes_before(std::span<const std::uint8_t> store, std::size_t entry, StandardTextKey key) {
  const std::uint8_t first = store[entry];
  if (first != key.character) return first > key.character;
  const std::uint8_t second = store[entry + 1];
  return key.digit == 0 || second == ' ' || second >= key.digit;
}

// The first entry start at or behind pos (pos >= 1), or used when none.
std::size_t entry_from(std::span<const std::uint8_t> store, std::size_t pos, std::size_t used) {
  if (pos >= used || store[pos - 1] == kCr) return std::min(pos, used);
  const void* cr = std::memchr(store.data() + pos, kCr, used - pos);
  if (cr == nullptr) return used;
  return std::min(
      used, static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - store.data()) + 1);
}

// The entry behind the one at entry, or used.
std::size_t next_entry(std::span<const std::uint8_t> store, std::size_t entry, std::size_t used) {
  return entry_from(store, entry + 1, used);
}

// The first entry whose key character is not below `character`, or used.
// The entries stand in the order of their keys, so the store is halved
// until the entry is found: a few short steps instead of a walk over the
// whole store for every line.
std::size_t first_entry_of(std::span<const std::uint8_t> store, std::size_t used,
                           std::uint8_t character) {
  std::size_t lo = 1, hi = used, found = used;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::size_t entry = entry_from(store, mid, used);
    if (entry >= hi) {
      hi = mid;  // no entry starts between mid and hi
    } else if (store[entry] >= character) {
      found = entry;
      hi = mid;
    } else {
      lo = entry + 1;
    }
  }
  return found;
}

// The first entry that matches the key, or used. Only the entries of the
// key's character can match, and they stand together.
std::size_t find_entry(std::span<const std::uint8_t> store, std::size_t used, StandardTextKey key) {
  std::size_t entry = first_entry_of(store, used, key.character);
  while (entry < used && store[entry] == key.character && !matches(store, entry, key)) {
    entry = next_entry(store, entry, used);
  }
  return entry < used && store[entry] == key.character ? entry : used;
}

// Deletes the entries that match the key and returns where a new entry of
// the key belongs: in front of the first entry of a greater character, or
// of the first entry of the same character that the order cannot put the
// new one behind. `used` follows the deletions. The matching entries and
// that place all lie in the run of entries of the key's character, so one
// walk over that run does both.
std::size_t remove_entries(std::span<std::uint8_t> store, std::size_t& used, StandardTextKey key) {
  std::size_t entry = first_entry_of(store, used, key.character);
  std::size_t place = used + 1;  // none yet
  while (entry < used && store[entry] == key.character) {
    if (!matches(store, entry, key)) {
      if (place > used && goes_before(store, entry, key)) place = entry;
      entry = next_entry(store, entry, used);
      continue;
    }
    const void* cr = std::memchr(store.data() + entry, kCr, used - entry);
    if (cr == nullptr) {  // an entry without its CR: cut the store there
      store[entry] = 0;
      used = entry;
      break;
    }
    const std::size_t end =
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - store.data());
    // Everything behind the entry's CR, through the NUL, moves to its start.
    std::copy(store.begin() + static_cast<std::ptrdiff_t>(end + 1),
              store.begin() + static_cast<std::ptrdiff_t>(used + 1),
              store.begin() + static_cast<std::ptrdiff_t>(entry));
    used -= end + 1 - entry;
  }
  return std::min(place, entry);
}

// The key of an ST value, none when the value is no key.
std::optional<StandardTextKey> key_of(const char* value) {
  const auto first = static_cast<unsigned char>(upcase_char(value[0]));
  if (!is_key_character(first)) return std::nullopt;
  const auto second = static_cast<unsigned char>(value[1]);
  if (is_digit(second)) return StandardTextKey{first, second};
  if (second == ' ' || second == '\0') return StandardTextKey{first, 0};
  return std::nullopt;
}

}  // namespace

std::size_t standard_text_free(BlockView block) {
  return kStoreLimit - used_bytes(store_of(block));
}

std::optional<std::size_t> find_standard_text(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  const std::size_t used = used_bytes(store);
  const std::size_t entry = find_entry(store, used, key);
  if (entry == used) return std::nullopt;
  return entry;
}

void remove_standard_texts(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  std::size_t used = used_bytes(store);
  remove_entries(store, used, key);
}

void add_standard_text(const CompileLine& line, char* value) {
  report_semicolon_cut(line);
  std::optional<StandardTextKey> key = key_of(value);
  if (!key) return;
  auto store = store_of(line.ctx.block);
  std::size_t used = used_bytes(store);
  const std::size_t at = remove_entries(store, used, *key);

  const std::size_t length = std::strlen(value);
  if (length <= 2) return;  // a key alone only deletes
  if (kStoreLimit - used <= length) {
    line.ctx.console.say("\aStandardtextspeicher voll!\n");
    if (collecting(line)) {
      Finding finding;
      finding.kind = FindingKind::StoreFull;
      finding.severity = Severity::Warning;
      finding.low = static_cast<std::int64_t>(kStoreLimit - used);
      finding.high = static_cast<std::int64_t>(kStoreLimit);
      finding.offset = off::STANDARD_TEXTS;
      report_finding(line, std::move(finding));
    }
    return;
  }
  const auto first = store.begin() + static_cast<std::ptrdiff_t>(at);
  std::copy_backward(first, store.begin() + static_cast<std::ptrdiff_t>(used + 1),
                     store.begin() + static_cast<std::ptrdiff_t>(used + 1 + length + 1));
  std::copy(value, value + length, first);
  store[at] = key->character;
  store[at + length] = kCr;
}

}  // namespace zenk
