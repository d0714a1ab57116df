/*
 * Holds the one table of lint codes and answers three lookups over it: the codes to list, the
 * entry for a finding's kind, and the entry a code typed by the user names. The table ends with
 * two notes that share the code of their pair. lint_codes() cuts them off so each code is listed
 * once, while code_of() still reaches them because no earlier entry names their kinds.
 * kPlaceOfKind is built from the table at compile time, so the order of the entries decides which
 * entry each kind maps to.
 */
#include "partool/lint_codes.h"

#include <algorithm>
#include <array>

namespace zenk::par {

namespace {

// Each entry gives the code, the finding kind, the short name, then the explanation, an example
// line and the fix; the text fields may hold code page 437 bytes. The order matters twice:
// kPlaceOfKind takes the first entry that names a kind, and lint_codes() drops the last kPairNotes
// entries. So the pair notes must stay at the end, and no earlier entry may name SetEarlier or
// HelpDuplicateFirst.
constexpr std::array kCodes{
    LintCode{"ZK101", FindingKind::UnknownKeyword, "unknown-keyword",
             "No keyword begins with the first word of the line; zenk refuses the line.",
             "PACLENN 100", "Correct the keyword: PACLEN 100."},
    LintCode{"ZK102", FindingKind::BadValue, "bad-value",
             "The value is not of the keyword's form (a number, a character, a colour, a port "
             "list, an address); zenk refuses the line and the field keeps its value.",
             "FRACK abc", "Write a value of the keyword's form: FRACK 10."},
    LintCode{"ZK103", FindingKind::TooHigh, "too-high",
             "The number is above the keyword's range; zenk refuses the line and the field keeps "
             "its value.",
             "PACLEN 300", "Write a number within the range: PACLEN 256."},
    LintCode{"ZK104", FindingKind::TooLow, "too-low",
             "The number is below the keyword's range; zenk refuses the line and the field keeps "
             "its value.",
             "VLINES 5", "Write a number within the range: VLINES 25."},
    LintCode{"ZK105", FindingKind::ValueCut, "value-cut",
             "The value is longer than its field; the field keeps only its front. A list keeps as "
             "many entries as it has room for.",
             "MYCALL TOOLONGCALL", "Shorten the value to what the field holds: MYCALL DL1ABC."},
    LintCode{"ZK106", FindingKind::ReadInPart, "read-in-part",
             "Only the front of the value was read; the rest of the line is never looked at.",
             "FRACK 12abc", "Remove the rest, or put it behind a \";\" as a comment."},
    LintCode{"ZK107", FindingKind::NoSuchPort, "no-such-port",
             "A per-port value names a port that does not exist (ports 0 to 4); the line "
             "changes nothing.",
             "HBAUD 7 9600", "Name a port from 0 to 4: HBAUD 1 9600."},
    LintCode{"ZK108", FindingKind::OutsidePortLimit, "port-limit",
             "A per-port value lies outside the limits kept for its keyword. zenk stores it as "
             "read, but the terminal's own limits say the value makes no sense.",
             "TXDELAY 0 999", "Write a value within the limits: TXDELAY 0 30."},
    LintCode{"ZK109", FindingKind::IgnoredKeyword, "ignored-keyword",
             "The keyword is known but read and dropped; the line changes nothing.", "LOOPCALL 1",
             "Remove the line, or write the keyword you meant."},
    LintCode{"ZK110", FindingKind::SetAgain, "set-again",
             "The keyword (or the same port, slot or list of it) is set again; the earlier line "
             "has no effect. A note marks the earlier line.",
             "ENGLISH 1\nENGLISH 0", "Keep one of the two lines."},
    LintCode{"ZK111", FindingKind::Abbreviation, "abbreviation",
             "An abbreviated keyword selects the first keyword in table order that begins with "
             "it, which is not the shortest keyword that begins with it.",
             "LO 1", "Write the keyword in full: LOG 1."},
    LintCode{"ZK112", FindingKind::StoreFull, "store-full",
             "The standard-text store is full; the text is lost.", "ST A a long text ...",
             "Shorten or remove other standard texts."},
    LintCode{"ZK113", FindingKind::SemicolonInText, "semicolon-in-text",
             "A \";\" begins a comment, also inside a text value; the text ends before it.",
             "BTEXT 0 Hello; world", "Write the text without a \";\"."},
    LintCode{"ZK114", FindingKind::LongLine, "long-line",
             "A line holds more than 140 characters; zenk compiles the rest as a line of its "
             "own.",
             "(a line of 150 characters)", "Split or shorten the line."},
    LintCode{"ZK115", FindingKind::AfterCtrlZ, "after-ctrl-z",
             "A Ctrl-Z ends the file for zenk; the bytes behind it are never read.",
             "(a Ctrl-Z byte in the middle of the file)", "Remove the Ctrl-Z."},
    LintCode{"ZK116", FindingKind::Utf8, "utf-8",
             "The file holds UTF-8 sequences; the terminal reads code page 437, so a letter such "
             "as \"\x84\" saved as UTF-8 arrives as two other characters.",
             "BTEXT 0 Gr\xC3\xBC\xC3\x9F"
             "e",
             "Save the file in code page 437 (DOS German)."},
    LintCode{"ZK117", FindingKind::Adjusted, "adjusted",
             "After the lines were read, a field was changed: the serial port rules, the card "
             "probe or the final adjustments (SAVEPORTS at most TPORTS; a card sets SCCBASE and "
             "ROUTER). A change to a value the file set is a warning at that line; completing a "
             "value the file left unset is a note.",
             "SAVEPORTS 9", "Write the value the field ends up with."},
    LintCode{"ZK118", FindingKind::ListEntryDropped, "no-such-entry",
             "A list, slot or beacon number that does not exist; the line changes nothing.",
             "BTEXT 7 Hello", "Use a number the keyword has."},
    LintCode{"ZK119", FindingKind::PasswordCut, "password-cut",
             "A line of SCC.PWD is longer than its field; the field keeps the front.",
             "(a first line of more than 89 characters)", "Shorten the line."},
    LintCode{"ZK120", FindingKind::NoEffect, "no-effect",
             "The value lacks a part the keyword needs: an ST line without a key, a SATTRIB "
             "line without its cell number, a LINKS line without its route, an address keyword "
             "without an address, a beacon or L2CTEXT without its text, a switch or MONITOR "
             "without a value. zenk passes over the line without a word; it changes nothing.",
             "SATTRIB 1F", "Write the missing part: SATTRIB 3 1F."},
    LintCode{"ZK121", FindingKind::LinkTableFull, "link-table-full",
             "The link table holds 8 stations; a LINKS line for a ninth station is lost without "
             "a word. A line for a station already in the table replaces its entry.",
             "(a ninth LINKS station)", "Remove the links that are not needed."},
    LintCode{"ZK201", FindingKind::HelpWideLine, "help-wide-line",
             "A line of a topic is wider than the help window: more than 68 characters, carets "
             "and the line end not counted. zenk -h warns of the first such line of a topic.",
             "(a topic line of 75 characters)", "Break the line before the 69th character."},
    LintCode{"ZK202", FindingKind::HelpLongTopic, "help-long-topic",
             "A topic holds more than the 161 lines, its head counted, that the terminal can show; "
             "the lines behind them are never shown.",
             "(a topic of 200 lines)", "Split the topic into two and refer from one to the other."},
    LintCode{"ZK203", FindingKind::HelpLongHead, "help-long-head",
             "A topic head (a line beginning with \"\\\\\") holds a keyword of 12 characters or "
             "more; the index keeps its first 10.",
             "\\\\VERYLONGTOPICNAME", "Shorten the keyword to at most 10 characters."},
    LintCode{"ZK204", FindingKind::HelpBlankPage, "help-blank-page",
             "A page of 18 lines of a topic holds only blank lines; the reader pages to an empty "
             "screen.",
             "(19 blank lines at the end of a topic)", "Remove the blank lines."},
    LintCode{"ZK205", FindingKind::HelpPageLength, "help-page-length",
             "The last page of a topic holds a single line: a topic of 19 lines shows one line on "
             "its second page.",
             "(a topic of 19 lines)", "Shorten the topic by a line or lengthen it."},
    LintCode{"ZK206", FindingKind::HelpDuplicate, "help-duplicate",
             "Two topics have the same keyword (case not counted); a reference reaches only one. "
             "A note marks the first of them.",
             "\\\\BAUD ... \\\\baud", "Rename or merge one of the topics."},
    LintCode{"ZK207", FindingKind::HelpUnknownReference, "help-unknown-reference",
             "A reference between two carets names no topic of the file.", "see ^PACLENN^",
             "Name a topic that exists: see ^PACLEN^."},
    LintCode{"ZK208", FindingKind::HelpLongReference, "help-long-reference",
             "A reference between carets holds 14 characters or more; no topic is that long.",
             "see ^AVERYLONGREFERENCE^", "Shorten the reference to the topic's keyword."},
    LintCode{"ZK209", FindingKind::HelpUnclosedReference, "help-unclosed-reference",
             "A caret opens a reference that no caret closes on the same line.", "see ^PACLEN",
             "Close the reference: see ^PACLEN^."},
    LintCode{"ZK210", FindingKind::HelpNoRoom, "help-no-room",
             "zenk -h writes the index over the lines before the first topic; they are too few "
             "for it, and the file is left as it was. The message says how many lines of 70 "
             "blanks to add at the top.",
             "(a help file that begins with its first topic)",
             "Add the lines of blanks the message names above line 1."},
    LintCode{"ZK211", FindingKind::HelpOffsetTooLarge, "help-too-large",
             "A topic lies at an offset of 10,000,000 or more, which the index's 7 digits cannot "
             "hold; the file is not indexed.",
             "(a help file of 10 MB)", "Make the help file smaller."},
    LintCode{"ZK212", FindingKind::HelpCtrlZInIndex, "help-ctrl-z-in-index",
             "A Ctrl-Z lies in the room the index would take; writing over it would bring the "
             "bytes behind it into the text, so the file is not indexed.",
             "(a Ctrl-Z before the first topic)", "Remove the Ctrl-Z."},
    LintCode{"ZK213", FindingKind::HelpTooManyTopics, "help-too-many-topics",
             "The file has more topics than the index takes; it is not indexed.",
             "(a help file with too many topics)", "Merge topics."},
    LintCode{"ZK301", FindingKind::ParameterCheck, "par-check",
             "A parameter file holds what zenk never writes: a wrong size or signature, bytes in "
             "reserved areas, a damaged standard-text store, an unended address list, a number "
             "outside its keyword's limits.",
             "SCC.PAR: PACLEN: 300 is above the limit 256",
             "Compile the file again from its SCC.INI with zenk."},
    // The notes at the earlier line of a pair, under the code of the pair.
    LintCode{"ZK110", FindingKind::SetEarlier, "set-again", "", "", ""},
    LintCode{"ZK206", FindingKind::HelpDuplicateFirst, "help-duplicate", "", "", ""},
};
// The notes above, which lint_codes() leaves out: their codes are listed once.
constexpr std::size_t kPairNotes = 2;

// Each kind's place in kCodes: the first entry that names it, or the first
// entry for a kind none names. Lint asks once for every finding.
constexpr std::array<std::uint8_t, 256> kPlaceOfKind = [] {
  // Every place is stored in a std::uint8_t, so the table may hold at most 256 entries, indices 0
  // to 255.
  static_assert(kCodes.size() <= 256);
  // Value-initialised to zero, so a kind that no entry names maps to entry 0.
  std::array<std::uint8_t, 256> places{};
  // The walk runs from the last entry to the first, so an earlier entry overwrites a later one
  // that names the same kind and the first entry wins. The condition tests i before it decrements
  // it, so the body sees size-1 down to 0 and the unsigned index never wraps.
  for (std::size_t i = kCodes.size(); i-- > 0;) {
    // The kind's underlying value is the slot. For example, kCodes[2] is ZK103 with TooHigh, so
    // the slot of TooHigh ends up holding 2.
    places[static_cast<std::uint8_t>(kCodes[i].kind)] = static_cast<std::uint8_t>(i);
  }
  return places;
}();

}  // namespace

// Leaves out the last kPairNotes entries, the notes whose codes ZK110 and ZK206 already appear
// with their main kinds. The span points into the static table, so it stays valid for the whole
// run.
std::span<const LintCode> lint_codes() { return {kCodes.data(), kCodes.size() - kPairNotes}; }

const LintCode& code_of(FindingKind kind) {
  // One array lookup per finding instead of a search through the table. A note at the earlier line
  // of a pair, kind SetEarlier, gets the ZK110 note entry, whose explanation, example and fix are
  // empty. The reference points into the static table.
  return kCodes[kPlaceOfKind[static_cast<std::uint8_t>(kind)]];
}

// Searches only the listed entries, so the two pair notes are never returned from here. The result
// is a copy of the entry whose views still point at the static strings.
std::optional<LintCode> find_code(std::string_view code) {
  for (const LintCode& known : lint_codes()) {
    // An empty query passes over every entry and ends in nullopt.
    if (known.code.size() != code.size()) continue;
    // Only the query is raised to upper case, byte by byte for a to z, then compared with the
    // table's code as written: zk103 and Zk103 both find ZK103.
    if (std::equal(code.begin(), code.end(), known.code.begin(),
                   [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; })) {
      return known;
    }
    if (known.name == code) return known;
  }
  return std::nullopt;
}

}  // namespace zenk::par
