#pragma once
// AX.25 addresses as the terminal keeps them: six callsign characters
// shifted left one bit, then the SSID byte whose bit 0 is the end mark.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "block/parameter_block.h"

namespace zenk {

// One 7-byte address record, in the block or in a scratch record.
using Ax25Address = std::span<std::uint8_t, kAddressSize>;
using ConstAx25Address = std::span<const std::uint8_t, kAddressSize>;
using Ax25Record = std::array<std::uint8_t, kAddressSize>;

// Address records back to back; its room is size / 7 records (ten for a
// full list, four for MYCALL).
using AddressList = std::span<std::uint8_t>;

// The address record at an offset of the block.
inline Ax25Address address_at(BlockView block, std::size_t offset) {
  return block.range(offset, kAddressSize).first<kAddressSize>();
}

// Reads one address from the start of the text into the record. Returns the
// characters consumed, separators behind the address included; 0 when the
// text holds no address, and then the record is left as it was.
std::size_t parse_address(const char* text, Ax25Address record);

// Reads addresses into the list until the text holds no more or the list is
// full, and puts the end mark on the last record written. A text without an
// address leaves the list as it was.
void parse_address_list(const char* text, AddressList list);

// Same callsign and same SSID; the end mark and bits 5 to 7 of the SSID byte
// take no part.
bool addresses_equal(ConstAx25Address a, ConstAx25Address b);

// Copies an address into the link table, clearing the end mark and bit 7.
void copy_link_address(ConstAx25Address source, Ax25Address target);

}  // namespace zenk
