#include "compiler/finding_table.h"

#include <algorithm>
#include <charconv>

#include "block/parameter_block.h"

namespace zenk {

namespace {

using A = Arg;
using K = FindingKind;
constexpr Severity kError = Severity::Error;
constexpr Severity kWarning = Severity::Warning;
constexpr Severity kNote = Severity::Note;

// Lines of 70 blanks in front of a help file's first topic, room enough for
// the index of a few topics.
constexpr ExamplePiece kHelpRoom{
    "                                                                      \r\n", 12};

constexpr std::array kRows{
    FindingRow{
        .kind = K::UnknownKeyword,
        .code = "ZK101",
        .name = "unknown-keyword",
        .severity = kError,
        .arguments = args(A::Written, A::Suggestion),
        .message = {"unknown keyword {1}[; did you mean {2}?]",
                    "unbekanntes Schl\x81sselwort {1}[; gemeint ist wohl {2}?]"},
        .explanation = {"No keyword begins with the first word of the line; zenk refuses the line. "
                        "A keyword near it by spelling is suggested."},
        .example = {"SCC.INI", {{{"PACLENN 100\r\n"}}}},
        .fix = {"Correct the keyword: PACLEN 100."},
    },
    FindingRow{
        .kind = K::BadValue,
        .code = "ZK102",
        .name = "bad-value",
        .severity = kError,
        .arguments = args(A::Keyword, A::Written),
        .message = {"{1}: cannot read the value {2}; the field keeps its value",
                    "{1}: der Wert {2} ist nicht lesbar; das Feld beh\x84lt seinen Wert"},
        .explanation = {"The value is not of the keyword's form (a number, a character, a colour, "
                        "a port list, an address); zenk refuses the line and the field keeps its "
                        "value."},
        .example = {"SCC.INI", {{{"FRACK abc\r\n"}}}},
        .fix = {"Write a value of the keyword's form: FRACK 10."},
    },
    FindingRow{
        .kind = K::TooHigh,
        .code = "ZK103",
        .name = "too-high",
        .severity = kError,
        .arguments = args(A::Keyword, A::Written, A::RangeLow, A::RangeHigh),
        .message = {"{1}[ takes {3} to {4}]: {2} is too high; the field keeps its value",
                    "{1}[ nimmt {3} bis {4}]: {2} ist zu hoch; das Feld beh\x84lt seinen Wert"},
        .explanation = {"The number is above the keyword's range; zenk refuses the line and the "
                        "field keeps its value."},
        .example = {"SCC.INI", {{{"PACLEN 300\r\n"}}}},
        .fix = {"Write a number within the range: PACLEN 256."},
    },
    FindingRow{
        .kind = K::TooLow,
        .code = "ZK104",
        .name = "too-low",
        .severity = kError,
        .arguments = args(A::Keyword, A::Written, A::RangeLow, A::RangeHigh),
        .message = {"{1}[ takes {3} to {4}]: {2} is too low; the field keeps its value",
                    "{1}[ nimmt {3} bis {4}]: {2} ist zu niedrig; das Feld beh\x84lt seinen Wert"},
        .explanation = {"The number is below the keyword's range; zenk refuses the line and the "
                        "field keeps its value."},
        .example = {"SCC.INI", {{{"VLINES 5\r\n"}}}},
        .fix = {"Write a number within the range: VLINES 25."},
    },
    FindingRow{
        .kind = K::ValueCut,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Written, A::Stored),
        .message = {"{1}: {2} is stored as {3}", "{1}: {2} wird als {3} gespeichert"},
        .explanation = {"The value is longer than its field: a callsign of more than 6 "
                        "characters, a colour of more than two digits, a text longer than its "
                        "slot, more addresses than a list holds. The field keeps only the front."},
        .example = {"SCC.INI", {{{"MYCALL TOOLONGCALL\r\n"}}}},
        .fix = {"Shorten the value to what the field holds: MYCALL DL1ABC."},
    },
    FindingRow{
        .kind = K::TextCut,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Room, A::Stored),
        .message = {"{1} holds {2} characters; the text is cut to \"{3}\"",
                    "{1} fasst {2} Zeichen; der Text wird zu \"{3}\""},
        .explanation = {"A text is longer than its slot; the slot keeps its front."},
        .example = {"SCC.INI", {{{"RCMD "}, {"abcdefghij", 12}, {"\r\n"}}}},
        .fix = {"Shorten the text to what the slot holds."},
    },
    FindingRow{
        .kind = K::ListFull,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Room, A::Written),
        .message = {"{1} holds {2} {2:address|addresses}; the rest of the line is dropped: {3}",
                    "{1} fasst {2} {2:Adresse|Adressen}; der Rest der Zeile f\x84llt weg: {3}"},
        .explanation = {"An address list holds a fixed number of addresses; the addresses behind "
                        "them are dropped."},
        .example = {"SCC.INI", {{{"BADRESS 1"}, {" DB0A@", 11, true}, {"\r\n"}}}},
        .fix = {"Remove the addresses the list has no room for."},
    },
    FindingRow{
        .kind = K::ReadInPart,
        .code = "ZK106",
        .name = "read-in-part",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Stored, A::Written),
        .message = {"{1} reads {2}; the rest of the line is never read: {3}",
                    "{1} liest {2}; der Rest der Zeile wird nie gelesen: {3}"},
        .explanation = {"Only the front of the value was read; the rest of the line is never "
                        "looked at."},
        .example = {"SCC.INI", {{{"FRACK 12abc\r\n"}}}},
        .fix = {"Remove the rest, or put it behind a \";\" as a comment."},
    },
    FindingRow{
        .kind = K::NoSuchPort,
        .code = "ZK107",
        .name = "no-such-port",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Most, A::Port),
        .message = {"{1} sets ports 0 to {2}; port {3} does not exist, so the line changes "
                    "nothing",
                    "{1} setzt die Ports 0 bis {2}; Port {3} gibt es nicht, die Zeile \x84ndert "
                    "nichts"},
        .explanation = {"A per-port value names a port that does not exist (ports 0 to 4); the "
                        "line changes nothing."},
        .example = {"SCC.INI", {{{"HBAUD 7 9600\r\n"}}}},
        .fix = {"Name a port from 0 to 4: HBAUD 1 9600."},
    },
    FindingRow{
        .kind = K::OutsidePortLimit,
        .code = "ZK108",
        .name = "port-limit",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Port, A::Low, A::High, A::Stored),
        .message = {"{1} of port {2} should lie in {3} to {4}; {5} is stored as read",
                    "{1} von Port {2} sollte in {3} bis {4} liegen; {5} wird gespeichert, wie es "
                    "ist"},
        .explanation = {"A per-port value lies outside the limits kept for its keyword. zenk "
                        "stores it as read, but the terminal's own limits say the value makes no "
                        "sense."},
        .example = {"SCC.INI", {{{"TXDELAY 0 999\r\n"}}}},
        .fix = {"Write a value within the limits: TXDELAY 0 30."},
    },
    FindingRow{
        .kind = K::IgnoredKeyword,
        .code = "ZK109",
        .name = "ignored-keyword",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1} is read and ignored; the line changes nothing",
                    "{1} wird gelesen und \x81"
                    "bergangen; die Zeile \x84ndert nichts"},
        .explanation = {"The keyword is known but read and dropped; the line changes nothing."},
        .example = {"SCC.INI", {{{"LOOPCALL 1\r\n"}}}},
        .fix = {"Remove the line, or write the keyword you meant."},
    },
    FindingRow{
        .kind = K::SetAgain,
        .code = "ZK110",
        .name = "set-again",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Slot, A::OtherLine),
        .message = {"{1}{2} set again; line {3} is overridden",
                    "{1}{2} erneut gesetzt; Zeile {3} ist damit wirkungslos"},
        .explanation = {"The keyword (or the same port, slot or list of it) is set again; the "
                        "earlier line has no effect. A note marks the earlier line."},
        .example = {"SCC.INI", {{{"ENGLISH 1\r\nENGLISH 0\r\n"}}}},
        .fix = {"Keep one of the two lines."},
    },
    FindingRow{
        .kind = K::SetEarlier,
        .code = "ZK110",
        .name = "set-again",
        .severity = kNote,
        .arguments = args(A::Keyword, A::Slot, A::OtherLine),
        .message = {"{1}{2} is set here first; line {3} sets it again",
                    "{1}{2} wird hier zuerst gesetzt; Zeile {3} setzt es erneut"},
        .explanation = {"The earlier line of a keyword set twice; the later line overrides it."},
        .example = {"SCC.INI", {{{"ENGLISH 1\r\nENGLISH 0\r\n"}}}},
        .fix = {"Keep one of the two lines."},
    },
    FindingRow{
        .kind = K::Abbreviation,
        .code = "ZK111",
        .name = "abbreviation",
        .severity = kWarning,
        .arguments = args(A::Written, A::Keyword, A::Ignored, A::Nearest),
        .message = {"{1} selects {2}[{3?}, which is ignored]; write {4} in full if you meant it",
                    "{1} w\x84hlt {2}[{3?}, das \x81"
                    "bergangen wird]; f\x81r {4} das Wort ausschreiben"},
        .explanation = {"An abbreviated keyword selects the first keyword in table order that "
                        "begins with it, which is not the shortest keyword that begins with it."},
        .example = {"SCC.INI", {{{"LO 1\r\n"}}}},
        .fix = {"Write the keyword in full: LOG 1."},
    },
    FindingRow{
        .kind = K::StoreFull,
        .code = "ZK112",
        .name = "store-full",
        .severity = kWarning,
        .arguments = args(A::Free, A::Room),
        .message = {"the standard-text store is full ({1} of {2} bytes free); this text is lost",
                    "der Standardtextspeicher ist voll ({1} von {2} Bytes frei); dieser Text geht "
                    "verloren"},
        .explanation = {"The standard-text store is full; the text is lost."},
        .example = {"SCC.INI",
                    {{{"ST @ 0123456789012345678901234567890123456789012345678901234567890123456789"
                       "012345678901234567890123456789012345678901234567890123456789\r\n",
                       26, true}}}},
        .fix = {"Shorten or remove other standard texts."},
    },
    FindingRow{
        .kind = K::SemicolonInText,
        .code = "ZK113",
        .name = "semicolon-in-text",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1}: the \";\" begins a comment and ends the text here",
                    "{1}: das \";\" beginnt einen Kommentar und beendet hier den Text"},
        .explanation = {"A \";\" begins a comment, also inside a text value; the text ends before "
                        "it."},
        .example = {"SCC.INI", {{{"BTEXT 0 Hello; world\r\n"}}}},
        .fix = {"Write the text without a \";\"."},
    },
    FindingRow{
        .kind = K::LongLine,
        .code = "ZK114",
        .name = "long-line",
        .severity = kWarning,
        .arguments = args(),
        .message = {"the line is longer than 140 characters; the rest from here is compiled as a "
                    "line of its own",
                    "die Zeile ist l\x84nger als 140 Zeichen; der Rest ab hier wird als eigene "
                    "Zeile \x81"
                    "bersetzt"},
        .explanation = {"A line holds more than 140 characters; zenk compiles the rest as a line "
                        "of its own."},
        .example = {"SCC.INI", {{{"BTEXT 0 "}, {"x", 150}, {"\r\n"}}}},
        .fix = {"Split or shorten the line."},
    },
    FindingRow{
        .kind = K::AfterCtrlZ,
        .code = "ZK115",
        .name = "after-ctrl-z",
        .severity = kWarning,
        .arguments = args(A::Count),
        .message = {"Ctrl-Z ends the file here; the {1} bytes behind it are never read",
                    "Strg-Z beendet hier die Datei; die {1} Bytes dahinter werden nie gelesen"},
        .explanation = {"A Ctrl-Z ends the file for zenk; the bytes behind it are never read."},
        .example = {"SCC.INI",
                    {{{"ENGLISH 1\r\n\x1A"
                       "ENGLISH 0\r\n"}}}},
        .fix = {"Remove the Ctrl-Z."},
    },
    FindingRow{
        .kind = K::Utf8,
        .code = "ZK116",
        .name = "utf-8",
        .severity = kWarning,
        .arguments = args(A::Bytes, A::Stored),
        .message = {"UTF-8 sequence {1}; the terminal reads code page 437 and shows {2} instead",
                    "UTF-8-Folge {1}; das Terminal liest Codepage 437 und zeigt {2} an"},
        .explanation = {"The file holds UTF-8 sequences; the terminal reads code page 437, so a "
                        "letter such as \"\x84\" saved as UTF-8 arrives as two other characters."},
        .example = {"SCC.INI",
                    {{{"BTEXT 0 Gr\xC3\xBC\xC3\x9F"
                       "e\r\n"}}}},
        .fix = {"Save the file in code page 437 (DOS German)."},
    },
    FindingRow{
        .kind = K::Adjusted,
        .code = "ZK117",
        .name = "adjusted",
        .severity = kWarning,
        .other_severity = kNote,
        .arguments = args(A::Field, A::Before, A::Stored),
        .message = {"{1} changed from {2} to {3} after the lines were read",
                    "{1} ge\x84ndert von {2} auf {3} nach dem Lesen der Zeilen"},
        .explanation = {"After the lines were read, a field was changed: the serial port rules, "
                        "the card probe or the final adjustments (SAVEPORTS at most TPORTS; a "
                        "card sets SCCBASE and ROUTER). A change to a value the file set is a "
                        "warning at that line; completing a value the file left unset is a "
                        "note."},
        .example = {"SCC.INI", {{{"TPORTS 2\r\nSAVEPORTS 9\r\n"}}}},
        .fix = {"Write the value the field ends up with."},
    },
    FindingRow{
        .kind = K::PasswordCut,
        .code = "ZK119",
        .name = "password-cut",
        .severity = kWarning,
        .arguments = args(A::Line, A::Length, A::Room),
        .message = {"password line {1} has {2} characters; its field keeps {3}",
                    "Passwortzeile {1} hat {2} Zeichen; ihr Feld beh\x84lt {3}"},
        .explanation = {"A line of SCC.PWD is longer than its field; the field keeps the front. "
                        "The finding names the line and its length, never its content."},
        .example = {"SCC.PWD", {{{"x", 100}, {"\r\n"}}}},
        .fix = {"Shorten the line."},
    },
    FindingRow{
        .kind = K::ListEntryDropped,
        .code = "ZK118",
        .name = "no-such-entry",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Most, A::Port),
        .message = {"{1} has numbers 0 to {2}; {3} does not exist, so the line changes nothing",
                    "{1} hat die Nummern 0 bis {2}; {3} gibt es nicht, die Zeile \x84ndert "
                    "nichts"},
        .explanation = {"A list, slot or beacon number that does not exist; the line changes "
                        "nothing."},
        .example = {"SCC.INI", {{{"BTEXT 7 Hello\r\n"}}}},
        .fix = {"Use a number the keyword has."},
    },
    FindingRow{
        .kind = K::NoKey,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Written),
        .message =
            {"ST needs a key, a letter or digit and then a blank or a digit; {1} is none; "
             "the line changes nothing",
             "ST braucht einen Schl\x81ssel, einen Buchstaben oder eine Ziffer und "
             "dahinter ein Leerzeichen oder eine Ziffer; {1} ist keiner; die Zeile \x84ndert "
             "nichts"},
        .explanation = {"The value lacks a part the keyword needs: an ST line without a key, a "
                        "SATTRIB line without its cell number, a LINKS line without its route, an "
                        "address keyword without an address, a beacon or L2CTEXT without its "
                        "text, a switch or MONITOR without a value. zenk passes over the line "
                        "without a word; it changes nothing."},
        .example = {"SCC.INI", {{{"ST ! hello\r\n"}}}},
        .fix = {"Write the missing part: SATTRIB 3 1F."},
    },
    FindingRow{
        .kind = K::NoCell,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(),
        .message = {"SATTRIB needs a cell number before its colour; the line changes nothing",
                    "SATTRIB braucht eine Zellennummer vor der Farbe; die Zeile \x84ndert nichts"},
        .explanation = {"A SATTRIB line without its cell number changes nothing."},
        .example = {"SCC.INI", {{{"SATTRIB F1\r\n"}}}},
        .fix = {"Write the cell number before the colour: SATTRIB 3 1F."},
    },
    FindingRow{
        .kind = K::NoRoute,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(),
        .message = {"LINKS needs a station and its route; the line changes nothing",
                    "LINKS braucht eine Station und ihren Weg; die Zeile \x84ndert nichts"},
        .explanation = {"A LINKS line without a station and its route changes nothing."},
        .example = {"SCC.INI", {{{"LINKS DB0ABC\r\n"}}}},
        .fix = {"Write the station and its route."},
    },
    FindingRow{
        .kind = K::NoAddress,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1} names no address; the line changes nothing",
                    "{1} nennt keine Adresse; die Zeile \x84ndert nichts"},
        .explanation = {"An address keyword without an address changes nothing."},
        .example = {"SCC.INI", {{{"CNOT ,\r\n"}}}},
        .fix = {"Write the address."},
    },
    FindingRow{
        .kind = K::NoText,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1} has no text; the line changes nothing",
                    "{1} hat keinen Text; die Zeile \x84ndert nichts"},
        .explanation = {"A beacon or L2CTEXT line without its text changes nothing."},
        .example = {"SCC.INI", {{{"L2CTEXT\r\n"}}}},
        .fix = {"Write the text."},
    },
    FindingRow{
        .kind = K::NoValue,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1} has no value; the line changes nothing",
                    "{1} hat keinen Wert; die Zeile \x84ndert nichts"},
        .explanation = {"A keyword without its value changes nothing."},
        .example = {"SCC.INI", {{{"LOG\r\n"}}}},
        .fix = {"Write the value."},
    },
    FindingRow{
        .kind = K::LinkTableFull,
        .code = "ZK121",
        .name = "link-table-full",
        .severity = kWarning,
        .arguments = args(A::Room, A::Written),
        .message = {"the link table holds {1} stations and is full; LINKS {2} is lost",
                    "die Link-Tabelle fasst {1} Stationen und ist voll; LINKS {2} geht verloren"},
        .explanation = {"The link table holds 8 stations; a LINKS line for a ninth station is "
                        "lost without a word. A line for a station already in the table replaces "
                        "its entry."},
        .example = {"SCC.INI", {{{"LINKS DB0A@ 1 A\r\n", 9, true}}}},
        .fix = {"Remove the links that are not needed."},
    },
    FindingRow{
        .kind = K::ParameterCheck,
        .code = "ZK301",
        .name = "par-check",
        .severity = kError,
        .arguments = args(A::Text),
        .message = {"{1}", "{1}"},
        .explanation = {"A parameter file holds what zenk never writes: a wrong size or "
                        "signature, bytes in reserved areas, a damaged standard-text store, an "
                        "unended address list, a number outside its keyword's limits."},
        .example = {"SCC.PAR",
                    {{{std::string_view("\0", 1), static_cast<std::uint32_t>(kBlockSize)}}}},
        .fix = {"Compile the file again from its SCC.INI with zenk."},
    },
    FindingRow{
        .kind = K::HelpWideLine,
        .code = "ZK201",
        .name = "help-wide-line",
        .severity = kWarning,
        .arguments = args(A::Written, A::Length),
        .message = {"line too wide for the help window in topic '{1}': {2} characters, at most "
                    "68, carets not counted",
                    "Zeile zu breit f\x81r das Hilfefenster im Stichwort '{1}': {2} Zeichen, "
                    "h\x94"
                    "chstens 68, ohne die Dachzeichen"},
        .explanation = {"A line of a topic is wider than the help window: more than 68 "
                        "characters, carets and the line end not counted. zenk -h warns of the "
                        "first such line of a topic."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\n"}, {"w", 75}, {"\r\n"}}}},
        .fix = {"Break the line before the 69th character."},
    },
    FindingRow{
        .kind = K::HelpLongTopic,
        .code = "ZK202",
        .name = "help-long-topic",
        .severity = kWarning,
        .arguments = args(A::Written),
        .message = {"topic '{1}' is longer than the 161 lines a topic can show",
                    "Stichwort '{1}' ist l\x84nger als die 161 Zeilen, die ein Text zeigen kann"},
        .explanation = {"A topic holds more than the 161 lines, its head counted, that the "
                        "terminal can show; the lines behind them are never shown."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\LONG\r\n"}, {"text\r\n", 170}}}},
        .fix = {"Split the topic into two and refer from one to the other."},
    },
    FindingRow{
        .kind = K::HelpLongHead,
        .code = "ZK203",
        .name = "help-long-head",
        .severity = kWarning,
        .arguments = args(A::Written),
        .message = {"topic head '{1}' is too long; the index keeps 10 characters",
                    "Stichwortzeile '{1}' ist zu lang; der Index beh\x84lt 10 Zeichen"},
        .explanation = {"A topic head (a line beginning with \"\\\\\") holds a keyword of 12 "
                        "characters or more; the index keeps its first 10."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\VERYLONGTOPICNAME\r\nx\r\n"}}}},
        .fix = {"Shorten the keyword to at most 10 characters."},
    },
    FindingRow{
        .kind = K::HelpBlankPage,
        .code = "ZK204",
        .name = "help-blank-page",
        .severity = kNote,
        .arguments = args(A::Written),
        .message = {"a page of topic '{1}' holds only blank lines",
                    "eine Seite des Stichworts '{1}' enth\x84lt nur leere Zeilen"},
        .explanation = {"A page of 18 lines of a topic holds only blank lines; the reader pages "
                        "to an empty screen."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom, {"\\\\ONE\r\n"}, {"\r\n", 40}, {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Remove the blank lines."},
    },
    FindingRow{
        .kind = K::HelpPageLength,
        .code = "ZK205",
        .name = "help-page-length",
        .severity = kNote,
        .arguments = args(A::Written),
        .message = {"the last page of topic '{1}' holds a single line; pages have 18 lines",
                    "die letzte Seite des Stichworts '{1}' hat nur eine Zeile; Seiten haben 18 "
                    "Zeilen"},
        .explanation = {"The last page of a topic holds a single line: a topic of 19 lines shows "
                        "one line on its second page."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom, {"\\\\ONE\r\n"}, {"text\r\n", 18}, {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Shorten the topic by a line or lengthen it."},
    },
    FindingRow{
        .kind = K::HelpDuplicate,
        .code = "ZK206",
        .name = "help-duplicate",
        .severity = kWarning,
        .arguments = args(A::Written, A::OtherLine),
        .message = {"topic '{1}' is defined again; line {2} defines it first",
                    "Stichwort '{1}' ist doppelt; Zeile {2} hat es zuerst"},
        .explanation = {"Two topics have the same keyword (case not counted); a reference reaches "
                        "only one. A note marks the first of them."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\BAUD\r\nx\r\n\\\\baud\r\ny\r\n"}}}},
        .fix = {"Rename or merge one of the topics."},
    },
    FindingRow{
        .kind = K::HelpDuplicateFirst,
        .code = "ZK206",
        .name = "help-duplicate",
        .severity = kNote,
        .arguments = args(A::Written, A::OtherLine),
        .message = {"topic '{1}' is defined here first; line {2} defines it again",
                    "Stichwort '{1}' steht hier zuerst; Zeile {2} hat es noch einmal"},
        .explanation = {"The first of two topics with the same keyword."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\BAUD\r\nx\r\n\\\\baud\r\ny\r\n"}}}},
        .fix = {"Rename or merge one of the topics."},
    },
    FindingRow{
        .kind = K::HelpUnknownReference,
        .code = "ZK207",
        .name = "help-unknown-reference",
        .severity = kWarning,
        .arguments = args(A::Written, A::Suggestion),
        .message = {"reference ^{1}^ names no topic[; did you mean {2}?]",
                    "Verweis ^{1}^ nennt kein Stichwort[; meinten Sie {2}?]"},
        .explanation = {"A reference between two carets names no topic of the file."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\PACLEN\r\nsee ^PACLENN^\r\n"}}}},
        .fix = {"Name a topic that exists: see ^PACLEN^."},
    },
    FindingRow{
        .kind = K::HelpLongReference,
        .code = "ZK208",
        .name = "help-long-reference",
        .severity = kWarning,
        .arguments = args(),
        .message = {"reference too long; a topic has at most 10 characters",
                    "Verweis zu lang; ein Stichwort hat h\x94"
                    "chstens 10 Zeichen"},
        .explanation = {"A reference between carets holds 14 characters or more; no topic is "
                        "that long."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\nsee ^AVERYLONGREFERENCE^\r\n"}}}},
        .fix = {"Shorten the reference to the topic's keyword."},
    },
    FindingRow{
        .kind = K::HelpUnclosedReference,
        .code = "ZK209",
        .name = "help-unclosed-reference",
        .severity = kWarning,
        .arguments = args(),
        .message = {"reference not closed by a \"^\" on its line",
                    "Verweis nicht mit \"^\" auf seiner Zeile geschlossen"},
        .explanation = {"A caret opens a reference that no caret closes on the same line."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\nx\r\nsee ^ONE\r\n"}}}},
        .fix = {"Close the reference: see ^PACLEN^."},
    },
    FindingRow{
        .kind = K::HelpNoRoom,
        .code = "ZK210",
        .name = "help-no-room",
        .severity = kError,
        .arguments = args(A::Bytes, A::Lines),
        .message = {"the help file needs {1} more bytes before its first topic: add {2} "
                    "{2:line|lines} of 70 blanks above line 1",
                    "die Hilfedatei braucht {1} Bytes mehr vor dem ersten Stichwort: {2} "
                    "{2:Zeile|Zeilen} mit 70 Leerzeichen vor Zeile 1 einf\x81gen"},
        .explanation = {"zenk -h writes the index over the lines before the first topic; they are "
                        "too few for it, and the file is left as it was. The message says how "
                        "many lines of 70 blanks to add at the top."},
        .example = {"TERMHELP.SCC", {{{"\\\\ONE\r\nsee ^TWO^\r\n\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Add the lines of blanks the message names above line 1."},
    },
    FindingRow{
        .kind = K::HelpOffsetTooLarge,
        .code = "ZK211",
        .name = "help-too-large",
        .severity = kError,
        .arguments = args(A::Offset),
        .message = {"the help file is too large: offset {1} does not fit the index's 7 digits",
                    "die Hilfedatei ist zu gro\xE1: Offset {1} passt nicht in die 7 Stellen des "
                    "Index"},
        .explanation = {"A topic lies at an offset of 10,000,000 or more, which the index's 7 "
                        "digits cannot hold; the file is not indexed."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom,
                      {"\\\\ONE\r\n"},
                      {"text text text text text text text text text text text text\r\n", 170000},
                      {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Make the help file smaller."},
    },
    FindingRow{
        .kind = K::HelpCtrlZInIndex,
        .code = "ZK212",
        .name = "help-ctrl-z-in-index",
        .severity = kError,
        .arguments = args(A::Offset),
        .message = {"a Ctrl-Z at offset {1} lies where the index goes; the file is not indexed",
                    "ein Strg-Z bei Offset {1} liegt, wo der Index hingeh\x94rt; die Datei wird "
                    "nicht indiziert"},
        .explanation = {"A Ctrl-Z lies in the room the index would take; writing over it would "
                        "bring the bytes behind it into the text, so the file is not indexed."},
        .example = {"TERMHELP.SCC", {{{"\x1A\r\n"}, kHelpRoom, {"\\\\ONE\r\nx\r\n"}}}},
        .fix = {"Remove the Ctrl-Z."},
    },
    FindingRow{
        .kind = K::HelpTooManyTopics,
        .code = "ZK213",
        .name = "help-too-many-topics",
        .severity = kError,
        .arguments = args(A::Count),
        .message = {"more topics than the index takes ({1})",
                    "mehr Stichworte, als der Index fasst ({1})"},
        .explanation = {"The file has more topics than the index takes; it is not indexed."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\T@\r\nx\r\n", 400, true}}}},
        .fix = {"Merge topics."},
    },
};

// A template's references lie within its row's arguments, and its brackets
// pair without nesting.
constexpr bool template_fits(std::string_view text, std::size_t arguments) {
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      if (open) return false;
      open = true;
    } else if (c == ']') {
      if (!open) return false;
      open = false;
    } else if (c == '{') {
      if (i + 2 >= text.size()) return false;
      const char digit = text[i + 1];
      if (digit < '1' || static_cast<std::size_t>(digit - '0') > arguments) return false;
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) return false;
      const char after = text[i + 2];
      if (after != '}' && after != '?' && after != ':') return false;
      if (after == '?' && close != i + 3) return false;
      if (after == ':' && text.substr(i, close - i).find('|') == std::string_view::npos) {
        return false;
      }
      i = close;
    }
  }
  return !open;
}

constexpr bool rows_hold() {
  if (kRows.size() != kFindingKindCount) return false;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const FindingRow& row = kRows[i];
    if (static_cast<std::size_t>(row.kind) != i) return false;
    if (row.code.size() != 5 || row.name.empty() || row.message.en.empty() ||
        row.explanation.en.empty() || row.fix.en.empty() || row.example.file.empty()) {
      return false;
    }
    const std::size_t n = row.arguments.count;
    for (const Words* words : {&row.message, &row.help}) {
      if (!template_fits(words->en, n) || !template_fits(words->de, n)) return false;
    }
    // A code has one name; the rows of a code stand together.
    for (std::size_t j = 0; j < i; ++j) {
      if ((kRows[j].code == row.code) != (kRows[j].name == row.name)) return false;
    }
  }
  return true;
}
static_assert(rows_hold(), "every finding kind has one complete row, in the order of the kinds");

constexpr std::size_t kCodeCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    bool first = true;
    for (std::size_t j = 0; j < i; ++j) first = first && kRows[j].code != kRows[i].code;
    count += first ? 1 : 0;
  }
  return count;
}();

const std::array<const FindingRow*, kCodeCount> kCodeRows = [] {
  std::array<const FindingRow*, kCodeCount> rows{};
  std::size_t n = 0;
  for (const FindingRow& row : kRows) {
    bool first = true;
    for (std::size_t j = 0; j < n; ++j) first = first && rows[j]->code != row.code;
    if (first) rows[n++] = &row;
  }
  std::sort(rows.begin(), rows.end(),
            [](const FindingRow* a, const FindingRow* b) { return a->code < b->code; });
  return rows;
}();

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::span<const FindingRow> finding_rows() { return kRows; }

const FindingRow& row_of(FindingKind kind) { return kRows[static_cast<std::size_t>(kind)]; }

const FindingRow* find_row(std::string_view code_or_name) {
  for (const FindingRow* row : kCodeRows) {
    if (row->name == code_or_name) return row;
    if (row->code.size() == code_or_name.size() &&
        std::equal(code_or_name.begin(), code_or_name.end(), row->code.begin(),
                   [](char a, char b) { return upper_ascii(a) == b; })) {
      return row;
    }
  }
  return nullptr;
}

std::span<const FindingRow* const> code_rows() { return kCodeRows; }

std::string example_bytes(const Example& example) {
  std::string bytes;
  for (const ExamplePiece& piece : example.pieces) {
    for (std::uint32_t i = 0; i < piece.times && !piece.text.empty(); ++i) {
      const std::size_t at = bytes.size();
      bytes += piece.text;
      if (!piece.numbered) continue;
      for (std::size_t k = at; k < bytes.size(); ++k) {
        if (bytes[k] == '@') bytes[k] = static_cast<char>('A' + i % 26);
      }
    }
  }
  return bytes;
}

Severity default_severity(FindingKind kind) { return row_of(kind).severity; }

bool takes_arg(FindingKind kind, Arg name) {
  const ArgList& list = row_of(kind).arguments;
  return std::find(list.names.begin(), list.names.begin() + list.count, name) !=
         list.names.begin() + list.count;
}

void FindingArgs::set(Arg name, std::string value) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (names_[i] == name) {
      values_[i] = std::move(value);
      return;
    }
  }
  if (count_ == kMost) return;  // a row names fewer; the table's test holds the sites to it
  names_[count_] = name;
  values_[count_++] = std::move(value);
}

const std::string* FindingArgs::find(Arg name) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (names_[i] == name) return &values_[i];
  }
  return nullptr;
}

std::string_view FindingArgs::text(Arg name) const {
  const std::string* value = find(name);
  return value != nullptr ? std::string_view(*value) : std::string_view();
}

std::int64_t FindingArgs::number(Arg name) const {
  const std::string_view value = text(name);
  std::int64_t n = 0;
  std::from_chars(value.data(), value.data() + value.size(), n);
  return n;
}

}  // namespace zenk
