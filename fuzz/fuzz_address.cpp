// Fuzzes the AX.25 address parser on arbitrary text. The text and the
// records are exact-size heap blocks, so the sanitizer catches any read or
// write outside them; a list must carry exactly one end mark, on the last
// record written, and keep the bytes of the records behind it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compiler/ax25_address.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// How many addresses a list of the given room takes from the text.
std::size_t count_addresses(const char* text, std::size_t room) {
  zenk::Ax25Record scratch{};
  std::size_t count = 0, at = 0;
  while (count < room) {
    std::size_t used = zenk::parse_address(text + at, scratch);
    if (used == 0) break;
    at += used;
    ++count;
  }
  return count;
}

void check_list(const char* text, std::size_t room) {
  const std::size_t size = room * zenk::kAddressSize;
  std::unique_ptr<std::uint8_t[]> list(new std::uint8_t[size]);
  std::unique_ptr<std::uint8_t[]> before(new std::uint8_t[size]);
  for (std::size_t i = 0; i < size; ++i) before[i] = list[i] = static_cast<std::uint8_t>(0xA5 ^ i);
  zenk::parse_address_list(text, zenk::AddressList(list.get(), size));

  const std::size_t written = count_addresses(text, room);
  for (std::size_t k = 0; k < room; ++k) {
    const std::uint8_t* record = list.get() + zenk::kAddressSize * k;
    if (k >= written) {
      if (std::memcmp(record, before.get() + zenk::kAddressSize * k, zenk::kAddressSize) != 0) {
        broken("a record behind the list changed");
      }
    } else if (((record[zenk::kSsidByte] & zenk::kEndMark) != 0) != (k + 1 == written)) {
      broken("end mark not exactly on the last record written");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';

  std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[zenk::kAddressSize]);
  std::memset(record.get(), 0x5A, zenk::kAddressSize);
  std::size_t used =
      zenk::parse_address(text.get(), zenk::Ax25Address(record.get(), zenk::kAddressSize));
  if (used > std::strlen(text.get())) broken("consumed more than the text");
  if (used == 0) {
    for (std::size_t i = 0; i < zenk::kAddressSize; ++i) {
      if (record[i] != 0x5A) broken("a text without address changed the record");
    }
  }
  check_list(text.get(), 10);
  check_list(text.get(), 4);
  return 0;
}
