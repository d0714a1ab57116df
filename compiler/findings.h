#pragma once
// Events of a compile that an operator may want to know about, as data. Each
// goes to one sink: zenk's console voice (compiler/console_voice.h) says the
// line diagnostics and the warnings the console has always printed, as each
// arrives; zenk-par lint's collecting sink says all of them. The events only
// lint says, and the details only lint uses, are built only for a collecting
// sink, so a compile for the console stays as cheap as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenk {

enum class Severity : std::uint8_t { Error, Warning, Note };

// Kinds of finding. Each kind has one row in compiler/finding_table.cpp, in
// this order: its code, name, default severity, wording and explanation; a
// static_assert there holds the rows to this list.
enum class FindingKind : std::uint8_t {
  UnknownKeyword,    // no keyword begins with the word
  BadValue,          // the handler refused the value ("falsch")
  TooHigh,           // refused: above the keyword's range
  TooLow,            // refused: below the keyword's range
  ValueCut,          // an address or colour stored otherwise than written
  TextCut,           // a text cut to its field
  ListFull,          // addresses a full list has no room for
  ReadInPart,        // the handler took the front of the value, the rest is unread
  NoSuchPort,        // a per-port value for a port that does not exist
  OutsidePortLimit,  // a per-port value outside the limit entry of its keyword
  IgnoredKeyword,    // the keyword is read and dropped
  SetAgain,          // a later line overrides this keyword
  SetEarlier,        // the earlier line of a SetAgain pair
  Abbreviation,      // the word selects another keyword than its nearest full name
  StoreFull,         // a standard text lost to a full store
  SemicolonInText,   // a ";" cut a text value
  LongLine,          // the rest of a line over 140 characters is a line of its own
  AfterCtrlZ,        // bytes behind a Ctrl-Z that are never read
  Utf8,              // a UTF-8 sequence in a file read as code page 437
  Adjusted,          // the serial rules, the probe or the finishing step changed a field
  PasswordCut,       // a line of SCC.PWD longer than its field
  ListEntryDropped,  // a list or slot number that does not exist: the line changes nothing
  // The value lacks a part the keyword needs: the line changes nothing.
  NoKey,           // an ST line without a key
  NoCell,          // a SATTRIB line without its cell number
  NoRoute,         // a LINKS line without its route
  NoAddress,       // an address keyword without an address
  NoText,          // a beacon or L2CTEXT without its text
  NoValue,         // a switch, a port list or another keyword without a value
  LinkTableFull,   // a LINKS station lost to a full link table
  ParameterCheck,  // a fault of a parameter file (zenk-par check)
  // Help file (zenk -h); line is the physical line from 1 where known,
  // 0 for the whole file.
  HelpWideLine,           // a topic line too wide for the help window
  HelpLongTopic,          // a topic longer than can be shown
  HelpLongHead,           // a topic head's keyword too long
  HelpBlankPage,          // a page of a topic holds only blank lines
  HelpPageLength,         // a topic's last page holds one line only
  HelpDuplicate,          // two topics of the same keyword: the later one
  HelpDuplicateFirst,     // the earlier topic of a HelpDuplicate pair
  HelpUnknownReference,   // a reference to no topic
  HelpLongReference,      // a reference too long
  HelpUnclosedReference,  // a reference not closed on its line
  HelpNoRoom,             // the room before the first topic is too small
  HelpOffsetTooLarge,     // an offset too large for the index
  HelpCtrlZInIndex,       // a Ctrl-Z where the index would go
  HelpTooManyTopics,      // more topics than the index takes
  // The serial-port rules and the card probe, each at the line that set the
  // value it is about.
  SerialPairMissing,  // COMBASE without COMINT or the reverse: the port falls back to COM1
  SccAddressNotBy8,   // SCCBASE not a multiple of 8: no port is touched
  SccAddressNotBy32,  // a digipeater card at a base not a multiple of 32
  SccCardNotFound,    // no card answers at SCCBASE: its channels are set to 0
  SccCardOnEmptyBus,  // the same, on the empty bus lint probes without a described card
  SccOddChannels,     // an odd number of channels answers
  SccWrongCard,       // a latch or memory answers at SCCBASE
  NoInterface,        // neither an SCC channel nor a serial port: COM1 is switched on
  CauseOfChange,      // a note: the value set at this line made a later rule change a field
  // Lines zenk takes without a word, where it takes them otherwise than
  // they read.
  ByteOrderMark,    // a UTF-8 byte-order mark in front of the first keyword
  SwitchWord,       // a switch word whose first letters give the opposite of its meaning
  NumberRunsOn,     // a slot, cell or list number run together with the value behind it
  SemicolonInList,  // a ";" right behind an address ends the list as a comment
  SharedWord,       // TINFO and ITIME set one word: the later overrides the other
  HelpNulByte,      // a NUL byte in a help line
  HelpCtrlZ,        // a Ctrl-Z before topics: the indexer reads no further
  Count_            // the number of kinds; stays last
};

inline constexpr std::size_t kFindingKindCount = static_cast<std::size_t>(FindingKind::Count_);

// The named arguments of a finding. A kind's row lists those its wording
// uses; the site that makes the finding sets the ones it knows by name, and
// lint derives the rest (the keyword's name from the type, the nearest
// keyword, a range from the keyword table).
enum class Arg : std::uint8_t {
  // Set where the finding is made.
  Written,  // the word or value as written
  Stored,   // what the field holds afterwards, or the part of the value read
  Before,   // the field's value before a change
  Field,    // the field changed, by its keyword name ("HBAUD[2]")
  Low,      // the limits a value should lie in
  High,
  Most,        // the highest port, list or slot number there is
  Room,        // how much the field, list or table holds
  Length,      // how long the line is
  Free,        // bytes still free
  Count,       // how many bytes or topics
  Bytes,       // bytes of a sequence in hex, or bytes missing
  Lines,       // lines to add
  Offset,      // an offset in the file
  Suggestion,  // the nearest name that exists
  Text,        // a whole message made elsewhere
  Address,     // an I/O address as zenk prints it ("$030C")
  Missing,     // the keyword a pair lacks
  Lines_,      // the lines a finding about many places stands for ("3, 7, 12")
  // Derived by lint from the finding.
  Keyword,    // the keyword's name
  Nearest,    // the keyword an abbreviation is nearest to
  Slot,       // " port 3", " cell 5", ...: which part of the keyword a line set
  Port,       // the port or number the line named
  Line,       // the finding's line
  OtherLine,  // the other line of a pair
  RangeLow,   // the range a refused number had to lie in, where it has one
  RangeHigh,
  Ignored,    // not empty when the selected keyword is read and dropped
  Rule,       // what the keyword takes, in words
  Corrected,  // the line as it likely should read, where that follows
  Other,      // the keyword of the other line
  Count_
};

// A finding's arguments: a few named texts, numbers as their decimal text.
class FindingArgs {
 public:
  static constexpr std::size_t kMost = 6;
  void set(Arg name, std::string value);
  void set(Arg name, std::string_view value) { set(name, std::string(value)); }
  void set(Arg name, const char* value) { set(name, std::string(value)); }
  void set(Arg name, std::int64_t value) { set(name, std::to_string(value)); }
  bool has(Arg name) const { return find(name) != nullptr; }
  // The text of the argument, "" when not set.
  std::string_view text(Arg name) const;
  // The argument as a number, 0 when not set.
  std::int64_t number(Arg name) const;
  std::size_t size() const { return count_; }
  Arg name_at(std::size_t i) const { return names_[i]; }

 private:
  const std::string* find(Arg name) const;
  std::array<Arg, kMost> names_{};
  std::array<std::string, kMost> values_;
  std::uint8_t count_ = 0;
};

// The default severity of a kind, from its row of the table.
Severity default_severity(FindingKind kind);
// Whether the kind's row names the argument.
bool takes_arg(FindingKind kind, Arg name);

struct Finding {
  Finding() = default;
  // A finding of the kind, at the severity its row gives.
  explicit Finding(FindingKind k) : kind(k), severity(default_severity(k)) {}

  FindingKind kind = FindingKind::BadValue;
  Severity severity = Severity::Error;
  unsigned line = 0;          // physical line of the file, from 1; 0 for the whole file
  unsigned first_column = 0;  // bytes from 1, a tab counts one; 0 when no column
  unsigned last_column = 0;
  std::uint16_t type = 0;  // keyword type, 0 when none
  FindingArgs args;
  int port = -1;                      // port or list number, -1 when none
  unsigned other_line = 0;            // the other line of a pair
  std::uint16_t other_type = 0;       // the keyword an abbreviation is nearest to
  std::optional<std::size_t> offset;  // the field's offset in SCC.PAR
  // The line as zenk counts it (each piece of up to 140 characters counts
  // one) and the piece as compiled: tabs as blanks, cut at ";". The text
  // points into the compile's line buffer and holds only while report()
  // runs; a sink that keeps the finding drops it.
  unsigned counted_line = 0;
  std::string_view text;
};

class FindingSink {
 public:
  virtual ~FindingSink() = default;
  virtual void report(Finding finding) = 0;
  // A value reached its field: keyword type, and the port, list or slot
  // (-1 for none). A sink tells from these which lines override others;
  // CSELECT is told too, though setting it again overrides nothing.
  virtual void stored(std::uint16_t type, int index, unsigned line, unsigned column) = 0;
  // The last piece of a line has been compiled (or the file ended): what
  // the block holds now is what the line left in it.
  virtual void line_ended() {}
};

// Where the piece of text compile_line sees stands in the file: its physical
// line and the column its first character has there.
struct LinePlace {
  unsigned line = 0;
  unsigned column = 1;
  bool cut_at_semicolon = false;  // the line went on behind a ";"
};

}  // namespace zenk
