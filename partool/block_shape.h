#pragma once
// Counts and marker bytes of the block's repeated fields, named once for
// the decoder, the decompiler and the checker.

#include <cstddef>
#include <cstdint>

namespace zenk::par {

inline constexpr std::size_t kAttributeCount = 39;
inline constexpr std::size_t kWriteSlots = 10;
inline constexpr std::size_t kTextSlots = 7;  // slot 0 L2CTEXT, 1 unused, 2 to 6 BTEXT 0 to 4
inline constexpr std::size_t kBeaconSlots = 5;
inline constexpr std::size_t kBadressLists = 5;
inline constexpr std::size_t kLinkEntries = 8;
inline constexpr std::uint8_t kPid = 0xF0;  // "no layer 3" in front of a beacon text
inline constexpr std::uint8_t kCr = 0x0D;
inline constexpr std::uint8_t kRouteByStation = 128;  // route 128 + j names entry j

}  // namespace zenk::par
