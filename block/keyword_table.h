#pragma once
// The INI vocabulary: 107 keywords in a fixed order. A keyword's 1-based
// position is its type; the type alone selects the handler, the target field
// and the limits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "block/parameter_block.h"
#include "block/run_state.h"

namespace zenk {

inline constexpr std::uint16_t kKeywordCount = 107;

inline constexpr std::array<std::string_view, kKeywordCount> kKeywordNames{
    "ST",      "WRITE",    "XMEMORY",   "STBEACON", "USERPORTS", "RCMD",     "CONNECT",
    "MONITOR", "MYCALL",   "BTEXT",     "CHIDENT",  "LINKS",     "IDENT",    "NPROMPT",
    "DMYCALL", "MCALLS",   "CNOT",      "CNUSER",   "L2CTEXT",   "CTEXT",    "QTEXT",
    "NTEXT",   "SATTRIB",  "DCALL",     "NCALL",    "DMASTER",   "LOOPCALL", "DXCALL",
    "BADRESS", "XCALL",    "BOXCALLS",  "LOG",      "REMOTE",    "GERMAN",   "MHEADER",
    "COMMAND", "MINFOCUT", "ENGLISH",   "INSMODE",  "DOSCLEAR",  "ECHO",     "EXITLOG",
    "KNAX",    "CBELL",    "ANSWER",    "BLINK",    "HDSENSE",   "NTFILE",   "SYSLOG",
    "ROUTER",  "MOUSE",    "CMDPROMPT", "FULLSTAT", "TXDELAY",   "TAIL",     "DWAIT",
    "BEACON",  "HBAUD",    "CARRIER",   "TCHAN",    "MAXFRAME",  "EXCLUSIV", "XMITOK",
    "QUARZIN", "MAXPOLLS", "MAXMULTI",  "MAXTXD",   "XCHANNEL",  "DISCTIME", "MSELECT",
    "PARSAVE", "TINFO",    "LINKTIME",  "RESPTIME", "FRACK",     "IPOLL",    "DAMA",
    "TQUIT",   "VADAPTER", "BUFFER",    "MBUFFER",  "RBUFFER",   "TBUFFER",  "NBUFFER",
    "RS232",   "D1LINES",  "D2LINES",   "TPORTS",   "NPORTS",    "SCCPORTS", "SAVEPORTS",
    "PACLEN",  "ITIME",    "RETRY",     "CSELECT",  "DPORTS",    "VLINES",   "VCOLUMNS",
    "WWRAP",   "CRTSAVE",  "CWID",      "SCCBASE",  "SCCINT",    "SCCBASE2", "SCCINT2",
    "COMBASE", "COMINT"};

// Keyword types the handlers are chosen by.
namespace kw {
inline constexpr std::uint16_t ST = 1, WRITE = 2, RCMD = 6, CONNECT = 7, MONITOR = 8, MYCALL = 9,
                               BTEXT = 10, LINKS = 12, MCALLS = 16, CNOT = 17, L2CTEXT = 19,
                               CTEXT = 20, QTEXT = 21, SATTRIB = 23, DCALL = 24, BADRESS = 29;
inline constexpr std::uint16_t FIRST_SWITCH = 32;    // LOG
inline constexpr std::uint16_t FIRST_PER_PORT = 54;  // TXDELAY
inline constexpr std::uint16_t FIRST_NUMBER = 65;    // MAXPOLLS
inline constexpr std::uint16_t CSELECT = 95;
}  // namespace kw

inline constexpr std::size_t kSwitchCount = 22;
inline constexpr std::size_t kBoundCount = 54;  // types 54 to 107

// Block offset of each switch, indexed by type - 32.
inline constexpr std::array<std::uint16_t, kSwitchCount> kSwitchOffsets{
    off::LOG,     off::REMOTE,  off::GERMAN,    off::MHEADER, off::COMMAND, off::MINFOCUT,
    off::ENGLISH, off::INSMODE, off::DOSCLEAR,  off::ECHO,    off::EXITLOG, off::KNAX,
    off::CBELL,   off::ANSWER,  off::BLINK,     off::HDSENSE, off::NTFILE,  off::SYSLOG,
    off::ROUTER,  off::MOUSE,   off::CMDPROMPT, off::FULLSTAT};

// Marks the one target that lies outside the block: CSELECT's attribute_base.
inline constexpr std::uint16_t kAttributeBaseTarget = 0xFFFF;

// Target offset of types 54 to 107, indexed by type - 54.
inline constexpr std::array<std::uint16_t, kBoundCount> kTargetOffsets{
    off::TXDELAY,  off::TAIL,      off::DWAIT,    off::BEACON,   off::HBAUD,   off::CARRIER,
    off::TCHAN,    off::MAXFRAME,  off::EXCLUSIV, off::XMITOK,   off::QUARZIN, off::MAXPOLLS,
    off::MAXMULTI, off::MAXTXD,    off::XCHANNEL, off::DISCTIME, off::MSELECT, off::PARSAVE,
    off::TINFO,    off::LINKTIME,  off::RESPTIME, off::FRACK,    off::IPOLL,   off::DAMA,
    off::TQUIT,    off::VADAPTER,  off::BUFFER,   off::MBUFFER,  off::RBUFFER, off::TBUFFER,
    off::NBUFFER,  off::RS232,     off::D1LINES,  off::D2LINES,  off::TPORTS,  off::NPORTS,
    off::SCCPORTS, off::SAVEPORTS, off::PACLEN,   off::TINFO,    off::RETRY,   kAttributeBaseTarget,
    off::DPORTS,   off::VLINES,    off::VCOLUMNS, off::WWRAP,    off::CRTSAVE, off::CWID,
    off::SCCBASE,  off::SCCINT,    off::SCCBASE2, off::SCCINT2,  off::COMBASE, off::COMINT};

// Upper limits of types 54 to 107; 0 means no upper limit. The per-port
// entries are kept for completeness; per-port values are stored as read.
inline constexpr std::array<std::uint16_t, kBoundCount> kMaximumTable{
    100, 0,  0,   0,    19200, 3,     18,   7,   1,    1,   1,    50,  16,  200,
    100, 0,  13,  1440, 100,   1000,  200,  200, 256,  600, 1000, 3,   500, 100,
    200, 16, 32,  2,    46,    48,    8,    0,   10,   7,   256,  200, 128, 30,
    60,  75, 132, 132,  1000,  10000, 1024, 7,   1024, 7,   1024, 7};

// Lower limits of types 54 to 107; they always apply.
inline constexpr std::array<std::uint16_t, kBoundCount> kMinimumTable{
    1, 1, 0, 0, 300, 0, 0, 1, 0, 0, 0, 0, 0, 10, 0, 0, 0,  0,  0,  6, 1, 10, 0, 0, 1, 0, 40,
    1, 4, 4, 4, 0,   2, 4, 2, 0, 0, 0, 1, 1, 1,  0, 0, 20, 80, 40, 0, 0, 0,  0, 0, 0, 0, 0};

enum class KeywordKind { None, Own, Switch, PerPort, Number };

// Name of a type 1..107.
constexpr std::string_view keyword_name(std::uint16_t type) { return kKeywordNames[type - 1]; }

// One word target: a little-endian word in the block, or the host word
// attribute_base of the run state.
class WordTarget {
 public:
  WordTarget() = default;
  static WordTarget in_block(std::uint8_t* bytes) {
    WordTarget t;
    t.le_ = bytes;
    return t;
  }
  static WordTarget in_run_state(std::uint16_t* word) {
    WordTarget t;
    t.host_ = word;
    return t;
  }

  std::uint16_t get() const {
    if (host_) return *host_;
    return static_cast<std::uint16_t>(le_[0] | (le_[1] << 8));
  }
  void set(std::uint16_t v) const {
    if (host_) {
      *host_ = v;
      return;
    }
    le_[0] = static_cast<std::uint8_t>(v & 0xFF);
    le_[1] = static_cast<std::uint8_t>(v >> 8);
  }
  // Element p of a per-port array whose element 0 this target is.
  WordTarget element(std::size_t p) const { return in_block(le_ + 2 * p); }
  bool is_bound() const { return le_ != nullptr || host_ != nullptr; }

 private:
  std::uint8_t* le_ = nullptr;
  std::uint16_t* host_ = nullptr;
};

// The target table of one compile, bound to wherever the active block lives.
struct TargetTable {
  std::array<WordTarget, kBoundCount> targets{};
  std::uint16_t per_port_count = 0;

  const WordTarget& of(std::uint16_t type) const { return targets[type - kw::FIRST_PER_PORT]; }
};

// Binds types 54 to 107 to their fields in the active block, and CSELECT to
// attribute_base of the run state.
TargetTable bind_targets(BlockView block, RunState& state);

// Kind of a keyword type; the per-port/number boundary comes from the bound
// per_port_count.
KeywordKind keyword_kind(std::uint16_t type, std::uint16_t per_port_count);

inline std::uint16_t maximum_of(std::uint16_t type) {
  return kMaximumTable[type - kw::FIRST_PER_PORT];
}
inline std::uint16_t minimum_of(std::uint16_t type) {
  return kMinimumTable[type - kw::FIRST_PER_PORT];
}

}  // namespace zenk
