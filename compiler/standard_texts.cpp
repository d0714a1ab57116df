#include "compiler/standard_texts.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "compiler/handlers.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr std::uint8_t kCr = store::kEntryEnd;

std::span<std::uint8_t> store_of(BlockView block) {
  return block.range(store::kOffset, store::kSize);
}

// Bytes in front of the NUL, leading CR included; none when the NUL is lost.
std::optional<std::size_t> content_length(std::span<const std::uint8_t> store) {
  if (const void* nul = std::memchr(store.data(), store::kEnd, store.size())) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - store.data());
  }
  return std::nullopt;
}

// The bytes in front of the NUL, for a change of the store. A store that has
// lost its NUL first gets one back in its last byte, so no walk ever runs
// past the area.
std::size_t seal_and_measure(std::span<std::uint8_t> store) {
  if (std::optional<std::size_t> length = content_length(store)) return *length;
  store[store::kMostContents] = store::kEnd;
  return store::kMostContents;
}

// The key that an entry's bytes give when a search compares them: the
// second byte counts as a digit unless it is the blank of a one-character
// key.
store::Key entry_key_at(std::span<const std::uint8_t> store, std::size_t entry) {
  const std::uint8_t second = store[entry + 1];
  return {store[entry], second == store::kNoDigit ? std::uint8_t{0} : second};
}

bool matches(std::span<const std::uint8_t> store, std::size_t entry, StandardTextKey key) {
  return store::keys_clash(entry_key_at(store, entry), key);
}

// Entries that the new one stands in front of: a greater character, or the
// same character where the order cannot put the new one further back.
bool goes_before(std::span<const std::uint8_t> store, std::size_t entry, StandardTextKey key) {
  const std::uint8_t first = store[entry];
  if (first != key.character) return first > key.character;
  const std::uint8_t second = store[entry + 1];
  return key.digit == 0 || second == store::kNoDigit || second >= key.digit;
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
  std::size_t lo = store::kFirstEntry, hi = used, found = used;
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

// The key of an ST value, none when the value is no key. A value may end
// right behind its key character.
std::optional<StandardTextKey> key_of(const char* value) {
  const auto first = static_cast<unsigned char>(upcase_char(value[0]));
  if (first == '\0') return std::nullopt;  // an empty value: nothing behind it to read
  const auto second = static_cast<unsigned char>(value[1]);
  return store::key_of_entry(first, second == '\0' ? store::kNoDigit : second);
}

}  // namespace

std::size_t standard_text_free(BlockView block) {
  return store::kMostContents - content_length(store_of(block)).value_or(store::kMostContents);
}

std::optional<std::size_t> find_standard_text(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  const std::size_t used = content_length(store).value_or(store::kMostContents);
  const std::size_t entry = find_entry(store, used, key);
  if (entry == used) return std::nullopt;
  return entry;
}

StoreGap remove_standard_texts(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  StoreGap gap{0, seal_and_measure(store)};
  gap.place = remove_entries(store, gap.used, key);
  return gap;
}

namespace {

// Keys of standard texts as a collecting sink's index: character and digit.
int key_index(StandardTextKey key) { return key.character * 256 + key.digit; }

// Tells a collecting sink of every text the line replaces or deletes (a
// one-character key clashes with every key of its character), then of its
// own key.
void report_replaced_texts(const CompileLine& line, StandardTextKey key) {
  auto store = store_of(line.ctx.block);
  const std::size_t used = content_length(store).value_or(store::kMostContents);
  for (std::size_t entry = first_entry_of(store, used, key.character);
       entry < used && store[entry] == key.character; entry = next_entry(store, entry, used)) {
    if (matches(store, entry, key)) report_stored(line, key_index(entry_key_at(store, entry)));
  }
  report_stored(line, key_index(key));
}

}  // namespace

void add_standard_text(const CompileLine& line, char* value) {
  report_semicolon_cut(line);
  std::optional<StandardTextKey> key = key_of(value);
  if (!key) {
    if (collecting(line) && *value != '\0') {
      Finding finding(FindingKind::NoKey);
      report_finding(line, std::move(finding), value, value + (value[1] != '\0' ? 2 : 1));
    }
    return;
  }
  if (collecting(line)) report_replaced_texts(line, *key);
  const StoreGap gap = remove_standard_texts(line.ctx.block, *key);

  const std::size_t length = std::strlen(value);
  if (length <= 2) return;  // a key alone only deletes
  if (store::kMostContents - gap.used <= length) {
    Finding finding(FindingKind::StoreFull);
    finding.args.set(Arg::Free, static_cast<std::int64_t>(store::kMostContents - gap.used));
    finding.args.set(Arg::Room, static_cast<std::int64_t>(store::kMostContents));
    finding.offset = off::STANDARD_TEXTS;
    report_finding(line, std::move(finding));
    return;
  }
  auto store = store_of(line.ctx.block);
  const auto first = store.begin() + static_cast<std::ptrdiff_t>(gap.place);
  const auto end = store.begin() + static_cast<std::ptrdiff_t>(gap.used + 1);  // NUL included
  std::copy_backward(first, end, end + static_cast<std::ptrdiff_t>(length + 1));
  std::copy(value, value + length, first);
  store[gap.place] = key->character;
  store[gap.place + length] = kCr;
}

}  // namespace zenk
