/*
 * Turns seven-byte AX.25 address records back into the callsign text that the INI compiler reads
 * into the same bytes, and shows records and lists of them. Each of the first six bytes holds a
 * character shifted left one bit; trailing pads are dropped, and the seventh byte, with its end
 * mark cleared, picks the suffix. address_display falls back to hex when no text gives the bytes.
 * decode_list cuts an area into records up to the end-marked one, which is_empty_list and
 * list_display then judge and show.
 */
#include "partool/ax25_text.h"

#include "compiler/text_ops.h"
#include "partool/ini_chars.h"
#include "partool/text_escape.h"

namespace zenk::par {

namespace {

constexpr std::uint8_t kPad = 0x40;          // a blank shifted left
constexpr std::uint8_t kNoSuffix = 0x60;     // SSID byte of a callsign without suffix
constexpr std::uint8_t kSsidTenBase = 0x74;  // SSID 10, written "-10"
constexpr std::size_t kCallLength = 6;

// A callsign character that parse_address takes and leaves as it is.
bool is_plain_call_char(unsigned char c) {
  return c > 32 && c != '-' && c != ',' && is_ini_char(c) && !is_lower_ascii(c);
}

// The character that a callsign byte came from. Both c and c | 0x80 shift
// into the same byte; the 7-bit one is preferred.
std::optional<char> call_char_for(std::uint8_t b) {
  // Shifting left never sets bit 0, so an odd callsign byte comes from no text, and the whole
  // record then has none.
  if (b & 1) return std::nullopt;
  unsigned char c = static_cast<unsigned char>(b >> 1);
  if (is_plain_call_char(c)) return static_cast<char>(c);
  // Example: 0x40 shifts back to a blank, which is not plain, so it becomes 0xA0; 0x00 becomes
  // 0x80, and 0xC2 ('a') becomes 0xE1.
  return static_cast<char>(c | 0x80);
}

// The suffix character c1 behind "-" whose code shifted left is s.
char suffix_char_for(std::uint8_t s) {
  unsigned char c = static_cast<unsigned char>(s >> 1);
  // Example: 0x60 shifts back to '0', which is not plain here, so without a callsign it is shown
  // as "-" followed by 0xB0.
  bool plain = c > 32 && c < 0x7F && c != ',' && c != ';' && c != '0';
  return static_cast<char>(plain ? c : (c | 0x80));
}

std::string suffix_for(std::uint8_t ssid_byte, bool has_call) {
  if (ssid_byte == kNoSuffix && has_call) return "";
  if (ssid_byte == 0x00) return "-0";
  // The end mark is already cleared, so the byte is even. For SSIDs 10 to 15, 0x74 gives "-10",
  // and 0x7E gives '0' + (0x7E - 0x74) / 2 = '5', so "-15".
  if (ssid_byte >= kSsidTenBase && ssid_byte <= 0x7E) {
    return std::string("-1") + static_cast<char>('0' + (ssid_byte - kSsidTenBase) / 2);
  }
  return std::string("-") + suffix_char_for(ssid_byte);
}

}  // namespace

std::optional<std::string> address_ini_text(AddressBytes record) {
  std::size_t length = kCallLength;
  while (length > 0 && record[length - 1] == kPad) --length;
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    std::optional<char> c = call_char_for(record[i]);
    if (!c) return std::nullopt;
    text.push_back(*c);
  }
  std::uint8_t ssid_byte = static_cast<std::uint8_t>(record[6] & ~kEndMark);
  return text + suffix_for(ssid_byte, length > 0);
}

std::string address_display(AddressBytes record) {
  std::optional<std::string> text = address_ini_text(record);
  if (text) return escape_bytes(*text);
  std::string shown(1, '<');
  shown += hex_bytes(record);
  shown += '>';
  return shown;
}

bool is_zero_record(AddressBytes record) {
  for (std::uint8_t b : record) {
    if (b != 0) return false;
  }
  return true;
}

AddressBytes record_at(std::span<const std::uint8_t> area, std::size_t k) {
  return area.subspan(k * kAddressSize).first<kAddressSize>();
}

DecodedList decode_list(std::span<const std::uint8_t> area) {
  DecodedList list;
  // Bytes behind the last whole record are ignored.
  std::size_t room = area.size() / kAddressSize;
  for (std::size_t k = 0; k < room; ++k) {
    AddressBytes record = record_at(area, k);
    list.records.push_back(record);
    // The end-marked record is kept as the last one, and nothing behind it is read; without an end
    // mark within the room, every record is kept.
    if (record[6] & kEndMark) {
      list.terminated = true;
      break;
    }
  }
  return list;
}

bool is_empty_list(const DecodedList& list) {
  for (AddressBytes record : list.records) {
    std::uint8_t ssid = static_cast<std::uint8_t>(record[6] & ~kEndMark);
    for (std::size_t i = 0; i < 6; ++i) {
      if (record[i] != 0) return false;
    }
    if (ssid != 0) return false;
  }
  // A terminated list is empty only when its first record carries the end mark. An unterminated
  // one is empty whenever all its records are zero, and also when it has none.
  return list.terminated ? list.records.size() == 1 : true;
}

std::string list_display(const DecodedList& list) {
  if (is_empty_list(list)) return "(none)";
  std::string out;
  for (AddressBytes record : list.records) {
    if (!out.empty()) out += ", ";
    out += address_display(record);
  }
  if (!list.terminated) out += " (no end mark)";
  return out;
}

std::string word_gap_after(const std::string& address_text) {
  return !address_text.empty() && upcase_char(address_text[0]) == 'V' ? "," : " ";
}

}  // namespace zenk::par
