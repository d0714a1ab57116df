#include "partool/store_history.h"

#include <algorithm>
#include <optional>

#include "block/store_layout.h"
#include "partool/ini_chars.h"
#include "partool/store_reader.h"

namespace zenk::par {

namespace {

constexpr std::uint8_t kCr = store::kEntryEnd;
constexpr std::size_t kMaxEntry = kLongestStValue;
constexpr std::size_t kMinEntry = store::kShortestText + 1;  // with its CR
constexpr std::string_view kKeyChars = store::kKeyCharacters;
constexpr std::size_t kDigits = 10;
// Key character, second byte and CR: what a filler entry holds besides its text.
constexpr std::size_t kFillerFrame = 3;
// Any byte a line carries will do for text that is deleted again.
constexpr char kFillerByte = 'x';

bool writable(std::string_view entry) {
  return entry.size() <= kMaxEntry && std::all_of(entry.begin(), entry.end(), [](char c) {
           return is_ini_char(static_cast<unsigned char>(c));
         });
}

std::size_t key_rank(unsigned char c) { return kKeyChars.find(static_cast<char>(c)); }

// A two-character key by its place in 00, 01, ... Z9.
store::Key key_at(std::size_t index) {
  return {static_cast<unsigned char>(kKeyChars[index / kDigits]),
          static_cast<unsigned char>('0' + index % kDigits)};
}

std::string key_text(store::Key key) { return TextKey{key}.text(); }

// The entry that a round deletes: `prefix_length` bytes in front of the
// piece of text that the tail begins with, its key below `next` (the key of
// the tail's first whole entry, none when the tail holds none). Of the keys
// that fit, the highest is taken: it leaves the most keys below it for the
// filler entries. That may be a key of the same character with a lower
// digit (00 in front of 01). None when no key fits.
struct Deleted {
  std::string value;
  TextKey key;
};
std::optional<Deleted> deleted_entry(std::size_t prefix_length, std::string_view piece,
                                     std::optional<TextKey> next) {
  const auto fits = [&](const std::string& value) -> std::optional<Deleted> {
    std::optional<TextKey> key = entry_key(value);
    if (!key || (next && !store::may_follow(*key, *next))) return std::nullopt;
    return Deleted{value, *key};
  };
  if (prefix_length == 0) return fits(std::string(piece));
  // The key characters from the highest that may stand in front of `next`.
  std::size_t top = next ? key_rank(next->character) : kKeyChars.size() - 1;
  for (std::size_t rank = top + 1; rank-- > 0;) {
    const char character = kKeyChars[rank];
    std::string value(1, character);
    if (prefix_length >= 2) {
      // The highest digit below that of `next` when it has the same
      // character, else the highest digit of all.
      unsigned char digit = store::kHighestDigit;
      if (next && next->character == static_cast<unsigned char>(character)) {
        if (next->digit == 0 || next->digit == '0') continue;
        digit = static_cast<unsigned char>(next->digit - 1);
      }
      value += static_cast<char>(digit);
      value += std::string(prefix_length - 2, kFillerByte);
    }
    value += piece;
    if (std::optional<Deleted> deleted = fits(value)) return deleted;
  }
  return std::nullopt;
}

// One round of the rebuild: a store whose NUL stands at `nul_at` and whose
// last bytes are `tail`, then one deletion that brings the NUL down to or
// below `below`. The lines of the round leave the store empty again.
std::optional<std::vector<std::string>> plan_round(std::string_view tail, std::size_t nul_at,
                                                   std::size_t below) {
  if (!tail.empty() && static_cast<unsigned char>(tail.back()) != kCr) return std::nullopt;
  std::size_t first_cr = tail.find('\r');
  std::string_view piece = tail.empty() ? std::string_view() : tail.substr(0, first_cr);
  std::vector<std::string_view> whole;  // complete entries of the tail, without CR
  if (!tail.empty()) {
    std::string_view rest = tail.substr(first_cr + 1);
    while (!rest.empty()) {
      std::size_t cr = rest.find('\r');
      whole.push_back(rest.substr(0, cr));
      rest.remove_prefix(cr + 1);
    }
  }
  std::optional<TextKey> previous;
  for (std::string_view entry : whole) {
    std::optional<TextKey> key = entry_key(entry);
    if (!key || !writable(entry)) return std::nullopt;
    if (previous && !store::may_follow(*previous, *key)) return std::nullopt;
    previous = key;
  }
  if (!std::all_of(piece.begin(), piece.end(),
                   [](char c) { return is_ini_char(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  // The deleted entry stands in front of the tail's entries, its key below
  // theirs; none when the tail holds no whole entry.
  std::optional<TextKey> first_whole_key;
  if (!whole.empty()) first_whole_key = entry_key(whole[0]);

  std::size_t piece_start = tail.empty() ? below : below + 1;
  std::size_t longest = std::min(piece_start - 1, kMaxEntry - std::min(kMaxEntry, piece.size()));
  for (std::size_t prefix = longest + 1; prefix-- > 0;) {
    std::size_t fill = piece_start - 1 - prefix;
    if (fill > 0 && fill < kMinEntry) continue;
    if (prefix + piece.size() + 1 < nul_at - below) break;  // would not reach down far enough
    std::optional<Deleted> deleted = deleted_entry(prefix, piece, first_whole_key);
    if (!deleted) continue;
    std::vector<std::string> lines;
    std::vector<std::string> keys;
    bool fits = true;
    for (std::size_t index = 0; fill > 0; ++index) {
      std::size_t chunk = std::min(fill, kMaxEntry + 1);
      if (fill - chunk > 0 && fill - chunk < kMinEntry) chunk = fill - kMinEntry;
      store::Key key = key_at(index);
      if (!store::may_follow(key, deleted->key)) {
        fits = false;
        break;
      }
      lines.push_back(key_text(key) + std::string(chunk - kFillerFrame, kFillerByte));
      keys.push_back(key_text(key));
      fill -= chunk;
    }
    if (!fits) continue;
    lines.push_back(deleted->value);
    for (std::string_view entry : whole) {
      lines.emplace_back(entry);
      keys.push_back(entry_key(entry)->text());
    }
    lines.push_back(deleted->key.text());
    for (const std::string& key : keys) lines.push_back(key);
    return lines;
  }
  return std::nullopt;
}

// The lines that leave `store` bytes behind the NUL at `nul`, starting from
// an empty store; none when no such run is found.
std::optional<std::vector<std::string>> plan_history(std::span<const std::uint8_t> store,
                                                     std::size_t nul, std::size_t last) {
  if (last + 1 >= store.size()) return std::nullopt;
  std::vector<std::size_t> nuls;
  for (std::size_t i = nul; i <= last + 1; ++i) {
    if (store[i] == store::kEnd) nuls.push_back(i);
  }
  std::vector<std::string> lines;
  const char* bytes = reinterpret_cast<const char*>(store.data());
  for (std::size_t i = nuls.size() - 1; i > 0; --i) {
    std::string_view tail(bytes + nuls[i - 1] + 1, nuls[i] - nuls[i - 1] - 1);
    auto round = plan_round(tail, nuls[i], nuls[i - 1]);
    if (!round) return std::nullopt;
    lines.insert(lines.end(), round->begin(), round->end());
  }
  return lines;
}

}  // namespace

StorePlan plan_store(std::span<const std::uint8_t> store) {
  StorePlan plan;
  StoreContents contents = read_store(store);
  for (const std::string& problem : contents.problems) {
    plan.notes.push_back("The standard-text store " + problem + ": the lines above cannot give it");
  }
  if (!contents.nul) return plan;
  for (const StoreEntry& entry : contents.entries) {
    if (!entry_key(entry.text)) continue;
    if (writable(entry.text)) {
      plan.values.emplace_back(entry.text);
    } else {
      plan.notes.push_back("The standard text at offset " + std::to_string(entry.offset) +
                           " is too long for a line or holds a byte no line can carry");
    }
  }
  std::size_t last = store.size();
  while (last > 0 && store[last - 1] == 0) --last;
  if (last == 0 || last - 1 <= *contents.nul) return plan;
  auto history = plan_history(store, *contents.nul, last - 1);
  if (!history) {
    plan.notes.push_back(
        "The bytes that deleted texts left behind the end of the store "
        "cannot be given back by ST lines");
    return plan;
  }
  plan.history_comment =
      "The first lines leave behind the store's end the bytes that deleted texts left there";
  plan.values.insert(plan.values.begin(), history->begin(), history->end());
  return plan;
}

}  // namespace zenk::par
