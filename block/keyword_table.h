#pragma once
// The INI vocabulary: 107 keywords in a fixed order. A keyword's 1-based
// position is its type; the type alone selects the handler, the target field
// and the limits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "block/default_block.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "block/text_limits.h"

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
inline constexpr std::uint16_t FIRST_SWITCH = 32;       // LOG
inline constexpr std::uint16_t FIRST_PER_PORT = 54;     // TXDELAY
inline constexpr std::uint16_t FIRST_NUMBER = 65;       // MAXPOLLS
inline constexpr std::uint16_t TINFO = 72, ITIME = 93;  // both set the word at off::TINFO
inline constexpr std::uint16_t CSELECT = 95;
// The type of a keyword by its name; 0 for none.
constexpr std::uint16_t type_named(std::string_view name) {
  for (std::size_t i = 0; i < kKeywordNames.size(); ++i) {
    if (kKeywordNames[i] == name) return static_cast<std::uint16_t>(i + 1);
  }
  return 0;
}
// The keywords the serial-port rules, the card probe and the finishing step
// read and change.
inline constexpr std::uint16_t RS232 = type_named("RS232"), COMBASE = type_named("COMBASE"),
                               COMINT = type_named("COMINT"), SCCBASE = type_named("SCCBASE"),
                               SCCPORTS = type_named("SCCPORTS"), ROUTER = type_named("ROUTER"),
                               SAVEPORTS = type_named("SAVEPORTS");
static_assert(RS232 != 0 && COMBASE != 0 && COMINT != 0 && SCCBASE != 0 && SCCPORTS != 0 &&
              ROUTER != 0 && SAVEPORTS != 0);
}  // namespace kw

// A per-port line sets ports 0 to 4; the sixth element of each array keeps
// its default.
inline constexpr std::size_t kSettablePorts = 5;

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

// What a keyword's value is; it decides the handler and the field.
enum class ValueForm : std::uint8_t {
  Ignored,         // recognised, then dropped
  StandardText,    // ST
  WriteText,       // WRITE: slot digit, text
  RemoteCommands,  // RCMD
  Address,         // one AX.25 address
  AddressList,     // addresses up to the list's end mark
  PortMask,        // MONITOR: port numbers
  TextLine,        // L2CTEXT, BTEXT
  LinkEntry,       // LINKS: station, route, mode
  Character,       // CTEXT, QTEXT
  Colour,          // SATTRIB: attribute word, colour
  Switch,          // one byte
  PerPort,         // six words, one a port
  Number,          // one word held to its limits
};

// Marks a keyword whose value lands in no block field: the ignored ones,
// and CSELECT, whose word lives beside the block.
inline constexpr std::uint16_t kNoField = 0xFFFF;

// Everything the table knows of one keyword.
struct KeywordRule {
  std::string_view name;
  std::uint16_t type = 0;
  KeywordKind kind = KeywordKind::Own;
  ValueForm form = ValueForm::Ignored;
  std::uint16_t offset = kNoField;  // first byte of the field, or kNoField
  std::uint16_t size = 0;           // bytes of the field; 0 with kNoField
  bool per_port = false;            // the field is one word a port
  // Limits of the limit tables, for types 54 to 107. A number line is held
  // to them; the entries of the per-port types are kept but never applied.
  bool has_limits = false;
  std::uint16_t minimum = 0;
  std::uint16_t maximum = 0;  // 0: no upper limit
  // The field's value in a fresh block (a byte for a switch, a word else;
  // port 0's word for a per-port array); 0 where there is no field.
  std::uint16_t default_value = 0;
};

namespace detail {

struct OwnField {
  ValueForm form = ValueForm::Ignored;
  std::uint16_t offset = kNoField;
  std::uint16_t size = 0;
};

constexpr OwnField field(ValueForm form, std::size_t offset, std::size_t size) {
  return {form, static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(size)};
}

inline constexpr OwnField kIgnored{};
inline constexpr std::size_t kMonitorSize = 4;  // a 32-bit mask

// Form and field of types 1 to 31, indexed by type - 1.
inline constexpr std::array<OwnField, kw::FIRST_SWITCH - 1> kOwnFields{
    field(ValueForm::StandardText, off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE),  // ST
    field(ValueForm::WriteText, off::WRITE, kWriteSlots* off::WRITE_SLOT_SIZE),     // WRITE
    kIgnored,                                                                       // XMEMORY
    kIgnored,                                                                       // STBEACON
    kIgnored,                                                                       // USERPORTS
    field(ValueForm::RemoteCommands, off::RCMD, off::RCMD_SIZE),                    // RCMD
    field(ValueForm::Address, off::CONNECT, kAddressSize),                          // CONNECT
    field(ValueForm::PortMask, off::MONITOR, kMonitorSize),                         // MONITOR
    field(ValueForm::AddressList, off::MYCALL, off::MYCALL_SIZE),                   // MYCALL
    field(ValueForm::TextLine, off::TEXT_LINES + kFirstBeaconSlot * off::TEXT_LINE_SIZE,
          kBeaconSlots* off::TEXT_LINE_SIZE),  // BTEXT
    kIgnored,                                  // CHIDENT
    field(ValueForm::LinkEntry, off::LINK_ROUTE,
          off::LINK_MODE + kLinkEntries - off::LINK_ROUTE),                 // LINKS
    kIgnored,                                                               // IDENT
    kIgnored,                                                               // NPROMPT
    kIgnored,                                                               // DMYCALL
    field(ValueForm::AddressList, off::MCALLS, kListSize),                  // MCALLS
    field(ValueForm::AddressList, off::CNOT, kListSize),                    // CNOT
    kIgnored,                                                               // CNUSER
    field(ValueForm::TextLine, off::TEXT_LINES, off::TEXT_LINE_SIZE),       // L2CTEXT
    field(ValueForm::Character, off::CTEXT, 1),                             // CTEXT
    field(ValueForm::Character, off::QTEXT, 1),                             // QTEXT
    kIgnored,                                                               // NTEXT
    field(ValueForm::Colour, off::ATTRIBUTES, 2 * kAttributeCount),         // SATTRIB
    field(ValueForm::Address, off::DCALL, kAddressSize),                    // DCALL
    kIgnored,                                                               // NCALL
    kIgnored,                                                               // DMASTER
    kIgnored,                                                               // LOOPCALL
    kIgnored,                                                               // DXCALL
    field(ValueForm::AddressList, off::BADRESS, kBadressLists* kListSize),  // BADRESS
    kIgnored,                                                               // XCALL
    kIgnored,                                                               // BOXCALLS
};

constexpr KeywordRule make_rule(std::uint16_t type) {
  KeywordRule rule{.name = keyword_name(type), .type = type};
  if (type < kw::FIRST_SWITCH) {
    const OwnField& own = kOwnFields[type - 1];
    rule.form = own.form;
    rule.offset = own.offset;
    rule.size = own.size;
    return rule;
  }
  if (type < kw::FIRST_PER_PORT) {
    rule.kind = KeywordKind::Switch;
    rule.form = ValueForm::Switch;
    rule.offset = kSwitchOffsets[type - kw::FIRST_SWITCH];
    rule.size = 1;
    rule.default_value = default_byte(rule.offset);
    return rule;
  }
  const std::size_t i = type - kw::FIRST_PER_PORT;
  rule.has_limits = true;
  rule.minimum = kMinimumTable[i];
  rule.maximum = kMaximumTable[i];
  if (type < kw::FIRST_NUMBER) {
    rule.kind = KeywordKind::PerPort;
    rule.form = ValueForm::PerPort;
    rule.per_port = true;
    rule.offset = kTargetOffsets[i];
    rule.size = 2 * kPortCount;
  } else {
    rule.kind = KeywordKind::Number;
    rule.form = ValueForm::Number;
    if (kTargetOffsets[i] == kAttributeBaseTarget) return rule;  // CSELECT
    rule.offset = kTargetOffsets[i];
    rule.size = 2;
  }
  rule.default_value = default_word(rule.offset);
  return rule;
}

}  // namespace detail

// The rule of every keyword, indexed by type - 1.
inline constexpr std::array<KeywordRule, kKeywordCount> kKeywordRules = [] {
  std::array<KeywordRule, kKeywordCount> rules{};
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    rules[type - 1] = detail::make_rule(type);
  }
  return rules;
}();

constexpr const KeywordRule& keyword_rule(std::uint16_t type) { return kKeywordRules[type - 1]; }

// The default of port p of a per-port keyword.
constexpr std::uint16_t default_port_value(const KeywordRule& rule, std::size_t p) {
  return default_word(rule.offset + 2 * p);
}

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
