#include "compiler/ax25_address.h"

#include <algorithm>

#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr std::size_t kCallsignLength = 6;
constexpr std::uint8_t kShiftedBlank = 0x40;
constexpr std::uint8_t kPlainSsid = 0x60;  // bits 6 and 5 set, SSID 0

unsigned char at(const char* text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

std::uint8_t shifted(unsigned char c) { return static_cast<std::uint8_t>(c << 1); }

// Steps over a leading "V", "VI", "VIA" or "VA" when a blank follows it, then
// over the separators behind it. The I and the A are tested one after the
// other, each on its own, so the A counts with or without an I before it.
std::size_t skip_via_word(const char* text, std::size_t pos) {
  std::size_t start = pos;
  if (upcase_char(at(text, pos)) != 'V') return pos;
  ++pos;
  if (upcase_char(at(text, pos)) == 'I') ++pos;
  if (upcase_char(at(text, pos)) == 'A') ++pos;
  if (at(text, pos) != ' ') return start;
  return pos + skip_separators(text + pos);
}

bool is_callsign_char(unsigned char c) { return c != '-' && c != ',' && c > ' '; }

// The SSID suffix behind a "-"; pos is at the character behind the "-".
std::size_t read_suffix(const char* text, std::size_t pos, std::uint8_t& ssid) {
  unsigned char c1 = at(text, pos);
  if (c1 == '0' || c1 == '\0') {
    ssid = 0x00;
    return pos;
  }
  ++pos;
  ssid = shifted(c1);
  unsigned char c2 = at(text, pos);
  if (c1 == '1' && c2 >= '0' && c2 <= '5') {
    ssid = static_cast<std::uint8_t>(kPlainSsid + 2 * (10 + (c2 - '0')));
    ++pos;
  }
  return pos;
}

}  // namespace

std::size_t parse_address(const char* text, Ax25Address record) {
  std::size_t pos = skip_separators(text);
  pos = skip_via_word(text, pos);
  if (at(text, pos) == '\0') return 0;

  std::fill(record.begin(), record.begin() + kCallsignLength, kShiftedBlank);
  record[kSsidByte] = kPlainSsid;

  std::size_t taken = 0;
  while (is_callsign_char(at(text, pos)) && taken < kCallsignLength) {
    record[taken++] = shifted(upcase_char(at(text, pos)));
    ++pos;
  }
  if (at(text, pos) == '-') pos = read_suffix(text, pos + 1, record[kSsidByte]);

  // Whatever is glued to the word is dropped: a seventh callsign character
  // with its suffix, a second SSID digit 6 to 9, any other tail.
  while (at(text, pos) != '\0' && at(text, pos) != ' ' && at(text, pos) != ',') ++pos;
  return pos + skip_separators(text + pos);
}

void parse_address_list(const char* text, AddressList list) {
  const std::size_t room = list.size() / kAddressSize;
  std::size_t pos = 0;
  std::size_t written = 0;
  while (written < room) {
    Ax25Address record = list.subspan(written * kAddressSize).first<kAddressSize>();
    std::size_t used = parse_address(text + pos, record);
    if (used == 0) break;
    pos += used;
    ++written;
  }
  // A full list ends in a marked record too; the rest of the text is ignored.
  if (written > 0) list[(written - 1) * kAddressSize + kSsidByte] |= kEndMark;
}

bool addresses_equal(ConstAx25Address a, ConstAx25Address b) {
  constexpr std::uint8_t kSsidBits = 0x1E;
  return std::equal(a.begin(), a.begin() + kCallsignLength, b.begin()) &&
         (a[kSsidByte] & kSsidBits) == (b[kSsidByte] & kSsidBits);
}

void copy_link_address(ConstAx25Address source, Ax25Address target) {
  std::copy(source.begin(), source.end(), target.begin());
  target[kSsidByte] &= 0x7E;
}

}  // namespace zenk
