/*
 * Splits a standard-text store into its entries and lists what is wrong with its layout.
 * read_store scans from kFirstEntry up to the first NUL and cuts entries at each CR. Each
 * StoreEntry keeps its offset and a view into the caller's bytes, so entries are only valid while
 * those bytes live. After all entries are gathered, check_order compares neighbouring keys, where
 * entry_key takes the key from an entry's first two bytes. store_free measures the room left from
 * the NUL's position.
 */
#include "partool/store_reader.h"

namespace zenk::par {

namespace {

constexpr std::uint8_t kCr = store::kEntryEnd;

// Entries stand in ascending order of their first two bytes, and a
// one-character key never stands beside a two-character key of its letter.
void check_order(StoreContents& contents) {
  // Only entries that carry a key update previous, so order is compared across any keyless entry
  // between them.
  std::optional<TextKey> previous;
  for (const StoreEntry& entry : contents.entries) {
    std::optional<TextKey> key = entry_key(entry.text);
    if (!key) continue;
    if (previous && !store::may_follow(*previous, *key)) {
      contents.problems.push_back("entry " + key->text() + " stands out of order after " +
                                  previous->text());
    }
    previous = key;
  }
}

}  // namespace

std::string TextKey::text() const {
  std::string out(1, static_cast<char>(character));
  if (digit) out.push_back(static_cast<char>(digit));
  return out;
}

std::optional<TextKey> entry_key(std::string_view entry) {
  // An entry shorter than kShortestText yields no key.
  if (entry.size() < store::kShortestText) return std::nullopt;
  std::optional<store::Key> key = store::key_of_entry(static_cast<unsigned char>(entry[0]),
                                                      static_cast<unsigned char>(entry[1]));
  if (!key) return std::nullopt;
  return TextKey{*key};
}

StoreContents read_store(std::span<const std::uint8_t> store) {
  StoreContents contents;
  if (store.empty()) return contents;
  // A missing leading CR is only reported; the scan for entries goes on regardless.
  contents.leading_cr = store[0] == kCr;
  if (!contents.leading_cr) contents.problems.push_back("does not begin with a CR");
  for (std::size_t i = 0; i < store.size(); ++i) {
    // Only the first NUL ends the store, and bytes behind it are not read here.
    if (store[i] == store::kEnd) {
      contents.nul = i;
      break;
    }
  }
  if (!contents.nul) {
    contents.problems.push_back("has no NUL within its " + std::to_string(store::kSize) + " bytes");
    return contents;
  }
  std::size_t end = *contents.nul;
  // The end > 0 check guards the read of store[end - 1]. A NUL at offset 0 or 1 raises no
  // complaint about a final CR.
  contents.ends_in_cr = end > 0 && store[end - 1] == kCr;
  if (end > 1 && !contents.ends_in_cr) contents.problems.push_back("last entry has no CR");
  const char* bytes = reinterpret_cast<const char*>(store.data());
  std::size_t start = store::kFirstEntry;
  while (start < end) {
    std::size_t stop = start;
    while (stop < end && store[stop] != kCr) ++stop;
    StoreEntry entry{start, std::string_view(bytes + start, stop - start)};
    contents.entries.push_back(entry);
    // A keyless entry is still kept in entries, and only reported by offset.
    if (!entry_key(entry.text)) {
      contents.problems.push_back("entry at offset " + std::to_string(start) +
                                  " does not begin with a key and a text");
    }
    start = stop + 1;
  }
  check_order(contents);
  return contents;
}

std::size_t store_free(const StoreContents& contents) {
  // A NUL past kMostContents gives 0 instead of letting the unsigned subtraction wrap.
  if (!contents.nul || *contents.nul > store::kMostContents) return 0;
  return store::kMostContents - *contents.nul;
}

}  // namespace zenk::par
