#pragma once
// AX.25 address records turned back into the callsign text that the INI
// compiler reads into the same bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "block/parameter_block.h"

namespace zenk::par {

using AddressBytes = std::span<const std::uint8_t, kAddressSize>;

inline constexpr std::uint8_t kEndMark = 0x01;

// The text of one address, as an INI value, that gives bytes 0 to 5 and
// the SSID byte (with its end mark cleared) back; none when the bytes
// cannot come from a callsign text (an odd callsign byte).
std::optional<std::string> address_ini_text(AddressBytes record);

// The same text made fit for display (8-bit bytes as \xNN), or the record
// in hex when no text gives it.
std::string address_display(AddressBytes record);

bool is_zero_record(AddressBytes record);

// Record k of an address area.
AddressBytes record_at(std::span<const std::uint8_t> area, std::size_t k);

// The records of a list up to the one that carries the end mark.
struct DecodedList {
  std::vector<AddressBytes> records;
  bool terminated = false;  // a record within the room carries the end mark
};
DecodedList decode_list(std::span<const std::uint8_t> area);

// An empty list: nothing but all-zero records, or one all-zero record that
// carries only the end mark.
bool is_empty_list(const DecodedList& list);

// The list shown as "A, B-1", "(none)" when empty.
std::string list_display(const DecodedList& list);

// A parse_address word followed by a blank would be taken as a "via" word
// when it begins with V; a comma right behind it keeps it a callsign.
std::string word_gap_after(const std::string& address_text);

}  // namespace zenk::par
