#include "partool/store_reader.h"

#include "partool/block_shape.h"

namespace zenk::par {

namespace {

constexpr std::size_t kStoreLimit = 2999;  // bytes in front of the NUL at most

bool is_key_char(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Entries stand in ascending order of their first two bytes, and a
// one-character key never stands beside a two-character key of its letter.
void check_order(StoreContents& contents) {
  std::optional<TextKey> previous;
  for (const StoreEntry& entry : contents.entries) {
    std::optional<TextKey> key = entry_key(entry.text);
    if (!key) continue;
    if (previous) {
      unsigned char prev_second = previous->digit ? previous->digit : ' ';
      unsigned char second = key->digit ? key->digit : ' ';
      bool ascending = previous->character < key->character ||
                       (previous->character == key->character && prev_second < second);
      bool clash = previous->character == key->character &&
                   (previous->digit == 0 || key->digit == 0 || previous->digit == key->digit);
      if (!ascending || clash) {
        contents.problems.push_back("entry " + key->text() + " stands out of order after " +
                                    previous->text());
      }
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
  if (entry.size() < 3) return std::nullopt;
  auto c = static_cast<unsigned char>(entry[0]);
  auto d = static_cast<unsigned char>(entry[1]);
  if (!is_key_char(c) || (d != ' ' && !is_digit(d))) return std::nullopt;
  return TextKey{c, d == ' ' ? static_cast<unsigned char>(0) : d};
}

StoreContents read_store(std::span<const std::uint8_t> store) {
  StoreContents contents;
  if (store.empty()) return contents;
  contents.leading_cr = store[0] == kCr;
  if (!contents.leading_cr) contents.problems.push_back("does not begin with a CR");
  for (std::size_t i = 0; i < store.size(); ++i) {
    if (store[i] == 0) {
      contents.nul = i;
      break;
    }
  }
  if (!contents.nul) {
    contents.problems.push_back("has no NUL within its 3000 bytes");
    return contents;
  }
  std::size_t end = *contents.nul;
  contents.ends_in_cr = end > 0 && store[end - 1] == kCr;
  if (end > 1 && !contents.ends_in_cr) contents.problems.push_back("last entry has no CR");
  const char* bytes = reinterpret_cast<const char*>(store.data());
  std::size_t start = 1;
  while (start < end) {
    std::size_t stop = start;
    while (stop < end && store[stop] != kCr) ++stop;
    StoreEntry entry{start, std::string_view(bytes + start, stop - start)};
    contents.entries.push_back(entry);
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
  if (!contents.nul || *contents.nul > kStoreLimit) return 0;
  return kStoreLimit - *contents.nul;
}

}  // namespace zenk::par
