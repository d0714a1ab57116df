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

// Walks the entry starts: every position behind a CR, up to the NUL.
template <typename Test>
std::optional<std::size_t> first_entry(std::span<std::uint8_t> store, Test test) {
  const std::size_t used = used_bytes(store);
  const std::uint8_t* bytes = store.data();
  for (std::size_t from = 0; from < used;) {
    const void* cr = std::memchr(bytes + from, kCr, used - from);
    if (cr == nullptr) break;
    const std::size_t pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - bytes) + 1;
    if (pos < used && test(pos)) return pos;
    from = pos;
  }
  return std::nullopt;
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

std::size_t standard_text_free(BlockView block) { return kStoreLimit - used_bytes(store_of(block)); }

std::optional<std::size_t> find_standard_text(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  return first_entry(store, [&](std::size_t pos) { return matches(store, pos, key); });
}

void remove_standard_texts(BlockView block, StandardTextKey key) {
  auto store = store_of(block);
  while (auto entry = find_standard_text(block, key)) {
    const std::size_t used = used_bytes(store);
    const void* cr = std::memchr(store.data() + *entry, kCr, used - *entry);
    const std::size_t end =
        cr == nullptr ? used : static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - store.data());
    if (end == used) {  // an entry without its CR: cut the store there
      store[*entry] = 0;
      continue;
    }
    // Everything behind the entry's CR, through the NUL, moves to its start.
    std::copy(store.begin() + static_cast<std::ptrdiff_t>(end + 1),
              store.begin() + static_cast<std::ptrdiff_t>(used + 1),
              store.begin() + static_cast<std::ptrdiff_t>(*entry));
  }
}

void add_standard_text(const CompileLine& line, char* value) {
  std::optional<StandardTextKey> key = key_of(value);
  if (!key) return;
  BlockView block = line.ctx.block;
  remove_standard_texts(block, *key);

  const std::size_t length = std::strlen(value);
  if (length <= 2) return;  // a key alone only deletes

  auto store = store_of(block);
  const std::size_t used = used_bytes(store);
  const std::size_t at =
      first_entry(store, [&](std::size_t pos) { return goes_before(store, pos, *key); })
          .value_or(used);
  if (standard_text_free(block) <= length) {
    line.ctx.console.say("\aStandardtextspeicher voll!\n");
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
