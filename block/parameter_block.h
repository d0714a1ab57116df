#pragma once
// The 5688-byte parameter record that the terminal reads, and the one byte
// view through which every stage reaches it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zenk {

inline constexpr std::size_t kBlockSize = 5688;

// Fixed offsets of the record. Every field is named once, here.
namespace off {
inline constexpr std::size_t ATTRIBUTES = 0;  // 39 words
inline constexpr std::size_t WRITE = 78;      // 10 slots of 40 bytes
inline constexpr std::size_t WRITE_SLOT_SIZE = 40;
inline constexpr std::size_t BLINK = 847;
inline constexpr std::size_t TPORTS = 849;
inline constexpr std::size_t BUFFER = 851;
inline constexpr std::size_t MBUFFER = 853;
inline constexpr std::size_t RBUFFER = 855;
inline constexpr std::size_t TBUFFER = 857;
inline constexpr std::size_t CWID = 859;
inline constexpr std::size_t RS232 = 861;
inline constexpr std::size_t COMBASE = 863;
inline constexpr std::size_t COMINT = 865;
inline constexpr std::size_t SCCPORTS = 867;
inline constexpr std::size_t SCC_CARD_TYPE = 869;
inline constexpr std::size_t SCCBASE = 875;
inline constexpr std::size_t SCCINT = 877;
inline constexpr std::size_t SCCBASE2 = 879;
inline constexpr std::size_t SCCINT2 = 881;
inline constexpr std::size_t MYCALL = 883;  // room for 4 addresses
inline constexpr std::size_t MYCALL_SIZE = 28;
inline constexpr std::size_t CONNECT = 911;
inline constexpr std::size_t DCALL = 918;
inline constexpr std::size_t TEXT_LINES = 925;  // 7 slots of 80 bytes
inline constexpr std::size_t TEXT_LINE_SIZE = 80;
inline constexpr std::size_t BADRESS = 1645;     // 5 lists of 70 bytes
inline constexpr std::size_t LINK_ROUTE = 2065;  // 8 bytes
inline constexpr std::size_t LINK_CALL = 2073;   // 8 addresses
inline constexpr std::size_t LINK_MODE = 2129;   // 8 bytes
inline constexpr std::size_t PWD_LINE1 = 2139;
inline constexpr std::size_t PWD_LINE1_SIZE = 90;
inline constexpr std::size_t PWD_LINE2 = 2229;
inline constexpr std::size_t PWD_LINE2_SIZE = 9;
inline constexpr std::size_t RCMD = 2239;  // blank, then text, NUL
inline constexpr std::size_t RCMD_SIZE = 90;
inline constexpr std::size_t MONITOR = 2329;  // 32-bit mask
inline constexpr std::size_t CNOT = 2333;
inline constexpr std::size_t MCALLS = 2403;
inline constexpr std::size_t MSELECT = 2473;
inline constexpr std::size_t CTEXT = 2475;
inline constexpr std::size_t QTEXT = 2476;
inline constexpr std::size_t MOUSE = 2477;
inline constexpr std::size_t REMOTE = 2478;
inline constexpr std::size_t GERMAN = 2479;
inline constexpr std::size_t MHEADER = 2480;
inline constexpr std::size_t COMMAND = 2481;
inline constexpr std::size_t MINFOCUT = 2482;
inline constexpr std::size_t LOG = 2483;
inline constexpr std::size_t EXITLOG = 2484;
inline constexpr std::size_t ENGLISH = 2485;
inline constexpr std::size_t INSMODE = 2486;
inline constexpr std::size_t DOSCLEAR = 2487;
inline constexpr std::size_t ECHO = 2488;
inline constexpr std::size_t CBELL = 2489;
inline constexpr std::size_t KNAX = 2490;
inline constexpr std::size_t ANSWER = 2491;
inline constexpr std::size_t HDSENSE = 2492;
inline constexpr std::size_t CMDPROMPT = 2493;
inline constexpr std::size_t FULLSTAT = 2494;
inline constexpr std::size_t TXDELAY = 2495;  // per-port arrays: 6 words
inline constexpr std::size_t TAIL = 2507;
inline constexpr std::size_t DWAIT = 2519;
inline constexpr std::size_t BEACON = 2531;
inline constexpr std::size_t HBAUD = 2543;
inline constexpr std::size_t CARRIER = 2555;
inline constexpr std::size_t QUARZIN = 2567;
inline constexpr std::size_t MAXFRAME = 2579;
inline constexpr std::size_t XMITOK = 2591;
inline constexpr std::size_t PACLEN = 2603;
inline constexpr std::size_t TINFO = 2605;  // also ITIME
inline constexpr std::size_t IPOLL = 2607;
inline constexpr std::size_t RETRY = 2609;
inline constexpr std::size_t FRACK = 2611;
inline constexpr std::size_t RESPTIME = 2613;
inline constexpr std::size_t LINKTIME = 2615;
inline constexpr std::size_t TQUIT = 2617;
inline constexpr std::size_t DAMA = 2619;
inline constexpr std::size_t DISCTIME = 2621;
inline constexpr std::size_t D2LINES = 2623;
inline constexpr std::size_t D1LINES = 2625;
inline constexpr std::size_t VLINES = 2627;
inline constexpr std::size_t VCOLUMNS = 2629;
inline constexpr std::size_t SAVEPORTS = 2631;
inline constexpr std::size_t WWRAP = 2633;
inline constexpr std::size_t VADAPTER = 2635;
inline constexpr std::size_t CRTSAVE = 2637;
inline constexpr std::size_t NPORTS = 2639;
inline constexpr std::size_t DPORTS = 2641;
inline constexpr std::size_t NBUFFER = 2643;
inline constexpr std::size_t PARSAVE = 2645;
inline constexpr std::size_t ROUTER = 2647;
inline constexpr std::size_t NTFILE = 2648;
inline constexpr std::size_t SYSLOG = 2649;
inline constexpr std::size_t TCHAN = 2650;
inline constexpr std::size_t EXCLUSIV = 2662;
inline constexpr std::size_t XCHANNEL = 2674;
inline constexpr std::size_t MAXTXD = 2676;
inline constexpr std::size_t MAXPOLLS = 2678;
inline constexpr std::size_t MAXMULTI = 2680;
inline constexpr std::size_t STANDARD_TEXTS = 2682;
inline constexpr std::size_t STANDARD_TEXTS_SIZE = 3000;
inline constexpr std::size_t INI_DATE = 5682;
inline constexpr std::size_t INI_TIME = 5684;
inline constexpr std::size_t SIGNATURE = 5686;
}  // namespace off

// An address record: six callsign bytes, then the SSID byte whose bit 0
// marks the last record of a list.
inline constexpr std::size_t kAddressSize = 7;
inline constexpr std::size_t kSsidByte = 6;
inline constexpr std::uint8_t kEndMark = 0x01;
inline constexpr std::size_t kListSize = 70;  // ten addresses
inline constexpr std::size_t kMycallRecords = off::MYCALL_SIZE / kAddressSize;
inline constexpr std::size_t kPortCount = 6;
inline constexpr std::uint16_t kSignature = 0xAA55;

// Counts of the repeated fields.
inline constexpr std::size_t kAttributeCount = 39;  // attribute words
inline constexpr std::size_t kWriteSlots = 10;
inline constexpr std::size_t kTextSlots = 7;  // slot 0 L2CTEXT, 1 unused, 2 to 6 BTEXT 0 to 4
inline constexpr std::size_t kBadressLists = 5;
inline constexpr std::size_t kLinkEntries = 8;
inline constexpr std::uint8_t kRouteByStation = 128;  // a link route of 128 + j names entry j

// Rows that no stage of the compiler ever writes: they stay zero.
struct ReservedRow {
  std::size_t offset;
  std::size_t size;
};
inline constexpr std::array<ReservedRow, 7> kReservedRows{
    {{478, 369}, {848, 1}, {871, 4}, {1485, 160}, {1995, 70}, {2137, 2}, {2238, 1}}};

// PC text-mode colour attribute bytes of the 39 attribute words.
inline constexpr std::array<std::uint8_t, kAttributeCount> default_attributes{
    0x07, 0x70, 0xF7, 0x07, 0x70, 0x70, 0x7F, 0x07, 0x07, 0x70, 0x07, 0x0F, 0x70,
    0x07, 0x70, 0xF0, 0x07, 0x70, 0x70, 0x40, 0x07, 0x07, 0x70, 0x07, 0x70, 0x70,
    0x02, 0x47, 0x4E, 0x07, 0x47, 0x40, 0x57, 0x03, 0x02, 0x17, 0x1E, 0x5E, 0x04};

// A view of exactly 5688 bytes: the program's own block or the resident
// terminal's. Words are little-endian whatever the host is.
class BlockView {
 public:
  explicit BlockView(std::span<std::uint8_t, kBlockSize> bytes) : bytes_(bytes) {}

  std::uint8_t* data() const { return bytes_.data(); }
  std::span<std::uint8_t, kBlockSize> bytes() const { return bytes_; }

  std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
  void set_byte(std::size_t offset, std::uint8_t value) const { bytes_[offset] = value; }

  std::uint16_t word(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  void set_word(std::size_t offset, std::uint16_t value) const {
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  std::uint32_t dword(std::size_t offset) const {
    return word(offset) | (static_cast<std::uint32_t>(word(offset + 2)) << 16);
  }
  void set_dword(std::size_t offset, std::uint32_t value) const {
    set_word(offset, static_cast<std::uint16_t>(value & 0xFFFF));
    set_word(offset + 2, static_cast<std::uint16_t>(value >> 16));
  }

  // Element p of a six-word per-port array.
  std::uint16_t port_word(std::size_t array, std::size_t p) const { return word(array + 2 * p); }
  void set_port_word(std::size_t array, std::size_t p, std::uint16_t v) const {
    set_word(array + 2 * p, v);
  }

  std::span<std::uint8_t> range(std::size_t offset, std::size_t size) const {
    return bytes_.subspan(offset, size);
  }

 private:
  std::span<std::uint8_t, kBlockSize> bytes_;
};

// The program's own block: static storage, never allocated.
BlockView own_block();

// Clears every byte of the block and writes every default.
void fill_defaults(BlockView block);

}  // namespace zenk
