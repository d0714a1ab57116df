#pragma once
// The standard-text store: its layout, its keys and the order its entries
// keep. The compiler that fills it, the tool that reads it back and the
// checks over compiled blocks all take these rules from here.
//
// Layout: a CR, then entries of the form key character, second byte, text,
// CR, in ascending order of their keys, then a NUL. Bytes behind the NUL
// carry no meaning.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "block/parameter_block.h"

namespace zenk::store {

inline constexpr std::size_t kOffset = off::STANDARD_TEXTS;
inline constexpr std::size_t kSize = off::STANDARD_TEXTS_SIZE;

// The bytes in front of the NUL, leading CR included, never pass this, so
// the NUL always lies within the area.
inline constexpr std::size_t kMostContents = kSize - 1;

inline constexpr std::uint8_t kEntryEnd = '\r';  // byte 0 of the area and the end of every entry
inline constexpr std::uint8_t kEnd = 0;          // the NUL behind the last entry
inline constexpr std::size_t kFirstEntry = 1;    // the first entry stands behind the leading CR

// The second byte of an entry whose key is one character long.
inline constexpr std::uint8_t kNoDigit = ' ';

// The shortest entry without its CR: key character, second byte, one
// character of text.
inline constexpr std::size_t kShortestText = 3;

// Every key character, in ascending byte order.
inline constexpr std::string_view kKeyCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::uint8_t kHighestDigit = '9';

constexpr bool is_key_digit(unsigned char c) { return c >= '0' && c <= kHighestDigit; }
constexpr bool is_key_character(unsigned char c) {
  return is_key_digit(c) || (c >= 'A' && c <= 'Z');
}

// The key of an entry or a search: the key character, and the digit or 0 for
// a one-character key.
struct Key {
  unsigned char character = 0;
  unsigned char digit = 0;

  // The entry's second byte for this key.
  constexpr unsigned char second_byte() const { return digit != 0 ? digit : kNoDigit; }
};

// The key an entry's first two bytes stand for, none when they are no key.
constexpr std::optional<Key> key_of_entry(unsigned char first, unsigned char second) {
  if (!is_key_character(first)) return std::nullopt;
  if (second == kNoDigit) return Key{first, 0};
  if (is_key_digit(second)) return Key{first, second};
  return std::nullopt;
}

// Two keys that cannot stand in the store together: a search with one of
// them finds an entry of the other. A one-character key clashes with every
// key of its character.
constexpr bool keys_clash(Key a, Key b) {
  return a.character == b.character && (a.digit == 0 || b.digit == 0 || a.digit == b.digit);
}

// The first two bytes of a stand below those of b, compared unsigned.
constexpr bool ascending(Key a, Key b) {
  return a.character < b.character ||
         (a.character == b.character && a.second_byte() < b.second_byte());
}

// `next` may stand right behind `previous` in a well-formed store.
constexpr bool may_follow(Key previous, Key next) {
  return ascending(previous, next) && !keys_clash(previous, next);
}

}  // namespace zenk::store
