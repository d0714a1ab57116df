#pragma once
// Events of a compile that an operator may want to know about, as data. Each
// goes to one sink: zenk's console voice (compiler/console_voice.h) says the
// line diagnostics and the warnings the console has always printed, as each
// arrives; zenk-par lint's collecting sink says all of them. The events only
// lint says, and the details only lint uses, are built only for a collecting
// sink, so a compile for the console stays as cheap as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenk {

enum class Severity : std::uint8_t { Error, Warning, Note };

// Kinds of finding. The order is free; each kind's code text lives in the
// lint tool's table.
enum class FindingKind : std::uint8_t {
  UnknownKeyword,    // no keyword begins with the word
  BadValue,          // the handler refused the value ("falsch")
  TooHigh,           // refused: above the keyword's range
  TooLow,            // refused: below the keyword's range
  ValueCut,          // the value was cut to its field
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
  NoEffect,          // the value lacks a part the keyword needs: the line changes nothing
  LinkTableFull,     // a LINKS station lost to a full link table
  ParameterCheck,    // a fault of a parameter file (zenk-par check)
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
  // The serial-port rules and the card probe; high is the card's base
  // address, low its channel count where one was counted.
  SerialPairMissing,    // COMBASE without COMINT or the reverse: the port falls back to COM1
  SccAddressNotBy8,     // SCCBASE not a multiple of 8: no port is touched
  SccAddressNotBy32,    // a digipeater card at a base not a multiple of 32
  SccCardNotFound,      // no card answers at SCCBASE: its channels are set to 0
  SccCardOnEmptyBus,    // the same, on the empty bus lint probes without a described card
  SccOddChannels,       // an odd number of channels answers
  SccWrongCard,         // a latch or memory answers at SCCBASE
  SccPortsUnreachable,  // the ports cannot be reached: the card cannot be tested
  NoInterface,          // neither an SCC channel nor a serial port: COM1 is switched on
  CauseOfChange,        // a note: the value set at this line made a later rule change field
};

struct Finding {
  FindingKind kind = FindingKind::BadValue;
  Severity severity = Severity::Error;
  unsigned line = 0;          // physical line of the file, from 1; 0 for the whole file
  unsigned first_column = 0;  // bytes from 1, a tab counts one; 0 when no column
  unsigned last_column = 0;
  std::uint16_t type = 0;  // keyword type, 0 when none
  std::string word;        // the word as written (keyword or value)
  std::string field;       // the field touched, by its keyword name
  std::string before;      // the value as written, or the field before a change
  std::string after;       // what the field holds afterwards
  std::int64_t low = 0;    // the range a number takes, where it has one
  std::int64_t high = 0;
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
  // (-1 for none). A sink tells from these which lines override others.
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
