/*
 * Holds the static table that describes every finding kind: its code, name, severity, argument
 * names, message and help templates in English and German, explanation, example file and fix. A
 * compile-time check ties each row to its kind by position and validates the templates. A second
 * array keeps one row per distinct code, sorted by code, and the lookup by code or name searches
 * only that array. Alongside sit the expansion of an example into file bytes and FindingArgs, the
 * small list of named string values that report sites fill.
 */
#include "compiler/finding_table.h"

#include <algorithm>
#include <charconv>

#include "block/parameter_block.h"

namespace zenk {

namespace {

using namespace std::string_view_literals;

using A = Arg;
using K = FindingKind;
// Short names for the three severities the rows use; a few rows also carry an other_severity
// beside their severity.
constexpr Severity kError = Severity::Error;
constexpr Severity kWarning = Severity::Warning;
constexpr Severity kNote = Severity::Note;

// Lines of 70 blanks in front of a help file's first topic, room enough for
// the index of a few topics.
constexpr ExamplePiece kHelpRoom{
    "                                                                      \r\n", 12};

// Row i must describe the FindingKind whose value is i, as rows_hold checks, so a new kind's row
// goes at its kind's position and codes need not run in order (ZK119 stands before ZK118). In
// message and help, {n} names the nth entry of arguments counting from 1, and square brackets
// enclose optional parts. Several kinds share one code and name: ZK105 has three rows, ZK120 six,
// and ZK110, ZK117 and ZK206 two each. Where an example has a third field, it is a port
// description of the form the scc-card-on-empty-bus help gives, such as sim:user@0x300/2.
constexpr std::array kRows{
    FindingRow{
        .kind = K::UnknownKeyword,
        .code = "ZK101",
        .name = "unknown-keyword",
        .severity = kError,
        .arguments = args(A::Written, A::Suggestion, A::Corrected),
        .message = {"unknown keyword {1}[; did you mean {2}?]",
                    "unbekanntes Schl\x81sselwort {1}[; gemeint ist wohl {2}?]"},
        .help = {"a line begins with a keyword of scc.ini(5)[; write {3}]",
                 "eine Zeile beginnt mit einem Schl\x81"
                 "sselwort aus scc.ini(5)[; {3} schreiben]"},
        .explanation =
            {"No keyword begins with the first word of the line; zenk refuses the line. "
             "A keyword near it by spelling is suggested.",
             "Kein Schl\x81"
             "sselwort beginnt mit dem ersten Wort der Zeile; zenk weist die Zeile ab. Ein Schl\x81"
             "sselwort, das \x84"
             "hnlich geschrieben wird, wird vorgeschlagen."},
        .example = {"SCC.INI", {{{"PACLENN 100\r\n"}}}},
        .fix = {"Correct the keyword: PACLEN 100.",
                "Das Schl\x81"
                "sselwort berichtigen: PACLEN 100."},
    },
    FindingRow{
        .kind = K::BadValue,
        .code = "ZK102",
        .name = "bad-value",
        .severity = kError,
        .arguments = args(A::Keyword, A::Written, A::Rule, A::Field, A::Stored),
        .message = {"{1}: cannot read the value {2}[{4!}; the field keeps its value][; yet {4} now "
                    "holds {5}]",
                    "{1}: der Wert {2} ist nicht lesbar[{4!}; das Feld beh\x84lt seinen Wert][; "
                    "dennoch enth\x84lt {4} jetzt {5}]"},
        .help = {"{1} takes {3}", "{1} nimmt {3}"},
        .explanation = {"The value is not of the keyword's form (a number, a character, a colour, "
                        "a port list, an address); zenk refuses the line and the field keeps its "
                        "value.",
                        "Der Wert hat nicht die Form des Schl\x81"
                        "sselworts (eine Zahl, ein Zeichen, eine Farbe, eine Portliste, eine "
                        "Adresse); zenk weist die Zeile ab, und das Feld beh\x84"
                        "lt seinen Wert."},
        .example = {"SCC.INI", {{{"FRACK abc\r\n"}}}},
        .fix = {"Write a value of the keyword's form: FRACK 10.",
                "Einen Wert in der Form des Schl\x81"
                "sselworts schreiben: FRACK 10."},
    },
    FindingRow{
        .kind = K::TooHigh,
        .code = "ZK103",
        .name = "too-high",
        .severity = kError,
        .arguments =
            args(A::Keyword, A::Written, A::RangeLow, A::RangeHigh, A::Rule, A::Field, A::Stored),
        .message = {"{1}[ takes {3} to {4}]: {2} is too high[{6!}; the field keeps its value][; "
                    "yet {6} now holds {7}]",
                    "{1}[ nimmt {3} bis {4}]: {2} ist zu hoch[{6!}; das Feld beh\x84lt seinen "
                    "Wert][; dennoch enth\x84lt {6} jetzt {7}]"},
        .help = {"{1} takes {5}", "{1} nimmt {5}"},
        .explanation = {"The number is above the keyword's range; zenk refuses the line and the "
                        "field keeps its value.",
                        "Die Zahl liegt \x81"
                        "ber dem Bereich des Schl\x81"
                        "sselworts; zenk weist die Zeile ab, und das Feld beh\x84"
                        "lt seinen Wert."},
        .example = {"SCC.INI", {{{"PACLEN 300\r\n"}}}},
        .fix = {"Write a number within the range: PACLEN 256.",
                "Eine Zahl im Bereich schreiben: PACLEN 256."},
    },
    FindingRow{
        .kind = K::TooLow,
        .code = "ZK104",
        .name = "too-low",
        .severity = kError,
        .arguments =
            args(A::Keyword, A::Written, A::RangeLow, A::RangeHigh, A::Rule, A::Field, A::Stored),
        .message = {"{1}[ takes {3} to {4}]: {2} is too low[{6!}; the field keeps its value][; yet "
                    "{6} now holds {7}]",
                    "{1}[ nimmt {3} bis {4}]: {2} ist zu niedrig[{6!}; das Feld beh\x84lt seinen "
                    "Wert][; dennoch enth\x84lt {6} jetzt {7}]"},
        .help = {"{1} takes {5}", "{1} nimmt {5}"},
        .explanation = {"The number is below the keyword's range; zenk refuses the line and the "
                        "field keeps its value.",
                        "Die Zahl liegt unter dem Bereich des Schl\x81"
                        "sselworts; zenk weist die Zeile ab, und das Feld beh\x84"
                        "lt seinen Wert."},
        .example = {"SCC.INI", {{{"VLINES 5\r\n"}}}},
        .fix = {"Write a number within the range: VLINES 25.",
                "Eine Zahl im Bereich schreiben: VLINES 25."},
    },
    FindingRow{
        .kind = K::ValueCut,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Written, A::Stored, A::Rule, A::Field),
        .message = {"{1}: {2} is stored as {3}", "{1}: {2} wird als {3} gespeichert"},
        .help = {"{1} takes {4}", "{1} nimmt {4}"},
        .explanation = {"The value is longer than its field: a callsign of more than 6 "
                        "characters, a colour of more than two digits, a text longer than its "
                        "slot, more addresses than a list holds. The field keeps only the front.",
                        "Der Wert ist l\x84"
                        "nger als sein Feld: ein Rufzeichen von mehr als 6 Zeichen, eine Farbe von "
                        "mehr als zwei Ziffern, ein Text l\x84"
                        "nger als sein Platz, mehr Adressen, als eine Liste fasst. Das Feld beh\x84"
                        "lt nur den Anfang."},
        .example = {"SCC.INI", {{{"MYCALL TOOLONGCALL\r\n"}}}},
        .fix = {"Shorten the value to what the field holds: MYCALL DL1ABC.",
                "Den Wert auf das k\x81"
                "rzen, was das Feld fasst: MYCALL DL1ABC."},
    },
    FindingRow{
        .kind = K::TextCut,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Room, A::Stored, A::Field),
        .message = {"{1} holds {2} characters; the text is cut to \"{3}\"",
                    "{1} fasst {2} Zeichen; der Text wird zu \"{3}\""},
        .help = {"the slot keeps {2} characters; shorten the text to keep all of it",
                 "der Platz beh\x84"
                 "lt {2} Zeichen; den Text k\x81"
                 "rzen, damit er ganz bleibt"},
        .explanation = {"A text is longer than its slot; the slot keeps its front.",
                        "Ein Text ist l\x84"
                        "nger als sein Platz; der Platz beh\x84"
                        "lt den Anfang."},
        .example = {"SCC.INI", {{{"RCMD "}, {"abcdefghij", 12}, {"\r\n"}}}},
        .fix = {"Shorten the text to what the slot holds.",
                "Den Text auf das k\x81"
                "rzen, was der Platz fasst."},
    },
    FindingRow{
        .kind = K::ListFull,
        .code = "ZK105",
        .name = "value-cut",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Room, A::Written),
        .message = {"{1} holds {2} {2:address|addresses}; the rest of the line is dropped: {3}",
                    "{1} fasst {2} {2:Adresse|Adressen}; der Rest der Zeile f\x84llt weg: {3}"},
        .help = {"the list keeps {2} {2:address|addresses}; remove those behind them or put them "
                 "in another list",
                 "die Liste beh\x84"
                 "lt {2} {2:Adresse|Adressen}; die \x81"
                 "brigen entfernen oder in eine andere Liste schreiben"},
        .explanation = {"An address list holds a fixed number of addresses; the addresses behind "
                        "them are dropped.",
                        "Eine Adressliste fasst eine feste Zahl von Adressen; die Adressen "
                        "dahinter fallen weg."},
        .example = {"SCC.INI", {{{"BADRESS 1"}, {" DB0A@", 11, true}, {"\r\n"}}}},
        .fix = {"Remove the addresses the list has no room for.",
                "Die Adressen entfernen, f\x81"
                "r die die Liste keinen Platz hat."},
    },
    FindingRow{
        .kind = K::ReadInPart,
        .code = "ZK106",
        .name = "read-in-part",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Stored, A::Written, A::Corrected),
        .message = {"{1} reads {2}; the rest of the line is never read: {3}",
                    "{1} liest {2}; der Rest der Zeile wird nie gelesen: {3}"},
        .help = {"zenk reads no further than {2}[; write {4}], or put the rest behind a \";\"",
                 "zenk liest nicht weiter als {2}[; {4} schreiben] oder den Rest hinter ein \";\" "
                 "stellen"},
        .explanation =
            {"Only the front of the value was read; the rest of the line is never "
             "looked at.",
             "Nur der Anfang des Werts wurde gelesen; der Rest der Zeile wird nie angesehen."},
        .example = {"SCC.INI", {{{"FRACK 12abc\r\n"}}}},
        .fix = {"Remove the rest, or put it behind a \";\" as a comment.",
                "Den Rest entfernen oder als Kommentar hinter ein \";\" stellen."},
    },
    FindingRow{
        .kind = K::NoSuchPort,
        .code = "ZK107",
        .name = "no-such-port",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Most, A::Port, A::Field, A::Stored),
        .message = {"{1} sets ports 0 to {2}; port {3} does not exist[{4!}, so the line changes "
                    "nothing][; yet {4} now holds {5}]",
                    "{1} setzt die Ports 0 bis {2}; Port {3} gibt es nicht[{4!}, die Zeile "
                    "\x84ndert nichts][; dennoch enth\x84lt {4} jetzt {5}]"},
        .help = {"{1} takes a port from 0 to {2} before its value",
                 "{1} nimmt vor dem Wert einen Port von 0 bis {2}"},
        .explanation =
            {"A per-port value names a port that does not exist (ports 0 to 4); the "
             "line changes nothing.",
             "Ein Wert je Port nennt einen Port, den es nicht gibt (Ports 0 bis 4); die Zeile \x84"
             "ndert nichts."},
        .example = {"SCC.INI", {{{"HBAUD 7 9600\r\n"}}}},
        .fix = {"Name a port from 0 to 4: HBAUD 1 9600.",
                "Einen Port von 0 bis 4 nennen: HBAUD 1 9600."},
    },
    FindingRow{
        .kind = K::OutsidePortLimit,
        .code = "ZK108",
        .name = "port-limit",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Port, A::Low, A::High, A::Stored, A::Field),
        .message = {"{1} of port {2} should lie in {3} to {4}; {5} is stored as read",
                    "{1} von Port {2} sollte in {3} bis {4} liegen; {5} wird gespeichert, wie es "
                    "ist"},
        .help = {"the terminal takes {3} to {4} for {1}",
                 "das Terminal nimmt {3} bis {4} f\x81"
                 "r {1}"},
        .explanation = {"A per-port value lies outside the limits kept for its keyword. zenk "
                        "stores it as read, but the terminal's own limits say the value makes no "
                        "sense.",
                        "Ein Wert je Port liegt au\xE1"
                        "erhalb der Grenzen seines Schl\x81"
                        "sselworts. zenk speichert ihn, wie er ist, aber nach den Grenzen des "
                        "Terminals ergibt der Wert keinen Sinn."},
        .example = {"SCC.INI", {{{"TXDELAY 0 999\r\n"}}}},
        .fix = {"Write a value within the limits: TXDELAY 0 30.",
                "Einen Wert innerhalb der Grenzen schreiben: TXDELAY 0 30."},
    },
    FindingRow{
        .kind = K::IgnoredKeyword,
        .code = "ZK109",
        .name = "ignored-keyword",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Field, A::Stored),
        .message =
            {"{1} is read and ignored[{2!}; the line changes nothing][; yet {2} now holds {3}]",
             "{1} wird gelesen und \x81"
             "bergangen[{2!}; die Zeile \x84ndert nichts][; dennoch enth\x84lt {2} jetzt {3}]"},
        .help = {"zenk reads {1} and drops it; remove the line, or write the keyword you meant",
                 "zenk liest {1} und verwirft es; die Zeile entfernen oder das gemeinte Schl\x81"
                 "sselwort schreiben"},
        .explanation = {"The keyword is known but read and dropped; the line changes nothing.",
                        "Das Schl\x81"
                        "sselwort ist bekannt, wird aber gelesen und verworfen; die Zeile \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"LOOPCALL 1\r\n"}}}},
        .fix = {"Remove the line, or write the keyword you meant.",
                "Die Zeile entfernen oder das gemeinte Schl\x81"
                "sselwort schreiben."},
    },
    FindingRow{
        .kind = K::SetAgain,
        .code = "ZK110",
        .name = "set-again",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Slot, A::OtherLine),
        .message = {"{1}{2} set again; line {3} is overridden",
                    "{1}{2} erneut gesetzt; Zeile {3} ist damit wirkungslos"},
        .help = {"the last line counts; remove line {3} or this one",
                 "die letzte Zeile gilt; Zeile {3} oder diese entfernen"},
        .explanation = {"The keyword (or the same port, slot or list of it) is set again; the "
                        "earlier line has no effect. A note marks the earlier line.",
                        "Das Schl\x81"
                        "sselwort (oder derselbe Port, Platz oder dieselbe Liste davon) wird "
                        "erneut gesetzt; die fr\x81"
                        "here Zeile bleibt ohne Wirkung. Ein Hinweis zeigt die fr\x81"
                        "here Zeile."},
        .example = {"SCC.INI", {{{"ENGLISH 1\r\nENGLISH 0\r\n"}}}},
        .fix = {"Keep one of the two lines.", "Eine der beiden Zeilen behalten."},
    },
    FindingRow{
        .kind = K::SetEarlier,
        .code = "ZK110",
        .name = "set-again",
        .severity = kNote,
        .arguments = args(A::Keyword, A::Slot, A::OtherLine),
        .message = {"{1}{2} is set here first; line {3} sets it again",
                    "{1}{2} wird hier zuerst gesetzt; Zeile {3} setzt es erneut"},
        .help = {"line {3} overrides this line; keep one of them",
                 "Zeile {3} hebt diese Zeile auf; eine von beiden behalten"},
        .explanation = {"The earlier line of a keyword set twice; the later line overrides it.",
                        "Die fr\x81"
                        "here Zeile eines zweimal gesetzten Schl\x81"
                        "sselworts; die sp\x84"
                        "tere hebt sie auf."},
        .example = {"SCC.INI", {{{"ENGLISH 1\r\nENGLISH 0\r\n"}}}},
        .fix = {"Keep one of the two lines.", "Eine der beiden Zeilen behalten."},
    },
    FindingRow{
        .kind = K::Abbreviation,
        .code = "ZK111",
        .name = "abbreviation",
        .severity = kWarning,
        .arguments = args(A::Written, A::Keyword, A::Ignored, A::Nearest, A::Corrected),
        .message = {"{1} selects {2}[{3?}, which is ignored]; write {4} in full if you meant it",
                    "{1} w\x84hlt {2}[{3?}, das \x81"
                    "bergangen wird]; f\x81r {4} das Wort ausschreiben"},
        .help = {"an abbreviation selects the first keyword in table order that begins with it[; "
                 "for {4} write {5}]",
                 "eine Abk\x81"
                 "rzung w\x84"
                 "hlt das erste Schl\x81"
                 "sselwort der Tabelle, das mit ihr beginnt[; f\x81"
                 "r {4} {5} schreiben]"},
        .explanation = {"An abbreviated keyword selects the first keyword in table order that "
                        "begins with it, which is not the shortest keyword that begins with it.",
                        "Ein abgek\x81"
                        "rztes Schl\x81"
                        "sselwort w\x84"
                        "hlt das erste Schl\x81"
                        "sselwort der Tabelle, das mit ihm beginnt, und das ist nicht das k\x81"
                        "rzeste, das mit ihm beginnt."},
        .example = {"SCC.INI", {{{"LO 1\r\n"}}}},
        .fix = {"Write the keyword in full: LOG 1.",
                "Das Schl\x81"
                "sselwort ausschreiben: LOG 1."},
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
        .help =
            {"the store holds {2} bytes for all standard texts; shorten or remove other ST lines",
             "der Speicher fasst {2} Bytes f\x81"
             "r alle Standardtexte; andere ST-Zeilen k\x81"
             "rzen oder entfernen"},
        .explanation = {"The standard-text store is full; the text is lost.",
                        "Der Standardtextspeicher ist voll; der Text geht verloren."},
        .example = {"SCC.INI",
                    {{{"ST @ 0123456789012345678901234567890123456789012345678901234567890123456789"
                       "012345678901234567890123456789012345678901234567890123456789\r\n",
                       26, true}}}},
        .fix = {"Shorten or remove other standard texts.",
                "Andere Standardtexte k\x81"
                "rzen oder entfernen."},
    },
    FindingRow{
        .kind = K::SemicolonInText,
        .code = "ZK113",
        .name = "semicolon-in-text",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1}: the \";\" begins a comment and ends the text here",
                    "{1}: das \";\" beginnt einen Kommentar und beendet hier den Text"},
        .help = {"a \";\" begins a comment wherever it stands; write the text without it",
                 "ein \";\" beginnt immer einen Kommentar; den Text ohne es schreiben"},
        .explanation =
            {"A \";\" begins a comment, also inside a text value; the text ends before "
             "it.",
             "Ein \";\" beginnt einen Kommentar, auch in einem Text; der Text endet davor."},
        .example = {"SCC.INI", {{{"BTEXT 0 Hello; world\r\n"}}}},
        .fix = {"Write the text without a \";\".", "Den Text ohne \";\" schreiben."},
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
        .help = {"zenk reads 140 characters as a line; split the line or shorten it",
                 "zenk liest 140 Zeichen als eine Zeile; die Zeile teilen oder k\x81"
                 "rzen"},
        .explanation = {"A line holds more than 140 characters; zenk compiles the rest as a line "
                        "of its own.",
                        "Eine Zeile hat mehr als 140 Zeichen; zenk \x81"
                        "bersetzt den Rest als eigene Zeile."},
        .example = {"SCC.INI", {{{"BTEXT 0 "}, {"x", 150}, {"\r\n"}}}},
        .fix = {"Split or shorten the line.",
                "Die Zeile teilen oder k\x81"
                "rzen."},
    },
    FindingRow{
        .kind = K::AfterCtrlZ,
        .code = "ZK115",
        .name = "after-ctrl-z",
        .severity = kWarning,
        .arguments = args(A::Count),
        .message = {"Ctrl-Z ends the file here; the {1} bytes behind it are never read",
                    "Strg-Z beendet hier die Datei; die {1} Bytes dahinter werden nie gelesen"},
        .help = {"remove the Ctrl-Z to have the lines behind it read",
                 "das Strg-Z entfernen, damit die Zeilen dahinter gelesen werden"},
        .explanation = {"A Ctrl-Z ends the file for zenk; the bytes behind it are never read.",
                        "Ein Strg-Z beendet f\x81"
                        "r zenk die Datei; die Bytes dahinter werden nie gelesen."},
        .example = {"SCC.INI",
                    {{{"ENGLISH 1\r\n\x1A"
                       "ENGLISH 0\r\n"}}}},
        .fix = {"Remove the Ctrl-Z.", "Das Strg-Z entfernen."},
    },
    FindingRow{
        .kind = K::Utf8,
        .code = "ZK116",
        .name = "utf-8",
        .severity = kWarning,
        .arguments = args(A::Bytes, A::Stored, A::Count, A::Lines, A::Lines_),
        .message = {"{3} UTF-8 {3:sequence|sequences} on {4:line|lines} {5}; the terminal reads "
                    "code page 437 and shows {1} as {2}",
                    "{3} UTF-8-{3:Folge|Folgen} in {4:Zeile|den Zeilen} {5}; das Terminal liest "
                    "Codepage 437 und zeigt {1} als {2}"},
        .help =
            {"save the file in code page 437 (DOS German); the bytes are read one character each",
             "die Datei in Codepage 437 (DOS deutsch) speichern; jedes Byte wird als ein Zeichen "
             "gelesen"},
        .explanation =
            {"The file holds UTF-8 sequences; the terminal reads code page 437, so a "
             "letter such as \"\x84\" saved as UTF-8 arrives as two other characters. One "
             "finding stands for the whole file, at its first sequence, with the lines of all.",
             "Die Datei enth\x84"
             "lt UTF-8-Folgen; das Terminal liest Codepage 437, also kommt ein Buchstabe wie \"\x84"
             "\", als UTF-8 gespeichert, als zwei andere Zeichen an. Ein Befund steht f\x81r "
             "die ganze Datei, an ihrer ersten Folge, mit den Zeilen aller."},
        .example = {"SCC.INI",
                    {{{"BTEXT 0 Gr\xC3\xBC\xC3\x9F"
                       "e\r\n"}}}},
        .fix = {"Save the file in code page 437 (DOS German).",
                "Die Datei in Codepage 437 (DOS deutsch) speichern."},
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
        .help = {"the rules applied after the lines were read set {1} to {3}",
                 "die Regeln nach dem Lesen der Zeilen setzen {1} auf {3}"},
        .explanation = {"After the lines were read, a field was changed: the serial port rules, "
                        "the card probe or the final adjustments (SAVEPORTS at most TPORTS; a "
                        "card sets SCCBASE and ROUTER). A change to a value the file set is a "
                        "warning at that line, with a note at the line whose value made the rule "
                        "act; completing a value the file left unset is no finding.",
                        "Nach dem Lesen der Zeilen wurde ein Feld ge\x84"
                        "ndert: durch die Regeln der seriellen Schnittstelle, die Suche nach der "
                        "Karte oder die letzten Anpassungen (SAVEPORTS h\x94"
                        "chstens TPORTS; eine Karte setzt SCCBASE und ROUTER). Die \x8E"
                        "nderung eines Werts, den die Datei gesetzt hat, ist eine Warnung an "
                        "dieser Zeile, mit einem Hinweis an der Zeile, deren Wert die Regel "
                        "ausl\x94ste; das Erg\x84"
                        "nzen eines Werts, den die Datei nicht gesetzt hat, ist kein Befund."},
        .example = {"SCC.INI", {{{"TPORTS 2\r\nSAVEPORTS 5\r\n"}}}},
        .fix = {"Change the line the note names, whose value made the rule act: writing the "
                "changed value where the warning stands may switch something else.",
                "Die Zeile \x84ndern, die der Hinweis nennt und deren Wert die Regel "
                "ausl\x94ste: den ge\x84nderten Wert an die Stelle der Warnung zu schreiben, "
                "kann anderes umschalten."},
    },
    FindingRow{
        .kind = K::PasswordCut,
        .code = "ZK119",
        .name = "password-cut",
        .severity = kWarning,
        .arguments = args(A::Line, A::Length, A::Room),
        .message = {"password line {1} has {2} characters; its field keeps {3}",
                    "Passwortzeile {1} hat {2} Zeichen; ihr Feld beh\x84lt {3}"},
        .help = {"the field keeps {3} characters; shorten line {1}",
                 "das Feld beh\x84"
                 "lt {3} Zeichen; Zeile {1} k\x81"
                 "rzen"},
        .explanation = {"A line of SCC.PWD is longer than its field; the field keeps the front. "
                        "The finding names the line and its length, never its content.",
                        "Eine Zeile von SCC.PWD ist l\x84"
                        "nger als ihr Feld; das Feld beh\x84"
                        "lt den Anfang. Der Befund nennt die Zeile und ihre L\x84"
                        "nge, nie ihren Inhalt."},
        .example = {"SCC.PWD", {{{"x", 100}, {"\r\n"}}}},
        .fix = {"Shorten the line.",
                "Die Zeile k\x81"
                "rzen."},
    },
    FindingRow{
        .kind = K::ListEntryDropped,
        .code = "ZK118",
        .name = "no-such-entry",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Most, A::Port, A::Field, A::Stored),
        .message = {"{1} has numbers 0 to {2}; {3} does not exist[{4!}, so the line changes "
                    "nothing][; yet {4} now holds {5}]",
                    "{1} hat die Nummern 0 bis {2}; {3} gibt es nicht[{4!}, die Zeile \x84ndert "
                    "nichts][; dennoch enth\x84lt {4} jetzt {5}]"},
        .help = {"{1} takes a number from 0 to {2} in front",
                 "{1} nimmt vorn eine Nummer von 0 bis {2}"},
        .explanation = {"A list, slot or beacon number that does not exist; the line changes "
                        "nothing.",
                        "Eine Listen-, Platz- oder Bakennummer, die es nicht gibt; die Zeile \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"BTEXT 7 Hello\r\n"}}}},
        .fix = {"Use a number the keyword has.",
                "Eine Nummer verwenden, die das Schl\x81"
                "sselwort hat."},
    },
    FindingRow{
        .kind = K::NoKey,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Written, A::Field, A::Stored),
        .message = {"ST needs a key, a letter or digit and then a blank or a digit; {1} is "
                    "none[{2!}; the line changes nothing][; yet {2} now holds {3}]",
                    "ST braucht einen Schl\x81ssel, einen Buchstaben oder eine Ziffer und "
                    "dahinter ein Leerzeichen oder eine Ziffer; {1} ist keiner[{2!}; die Zeile "
                    "\x84ndert nichts][; dennoch enth\x84lt {2} jetzt {3}]"},
        .help = {"an ST line begins with its key, as in ST A text",
                 "eine ST-Zeile beginnt mit ihrem Schl\x81"
                 "ssel, wie in ST A Text"},
        .explanation = {"The value lacks a part the keyword needs: an ST line without a key, a "
                        "SATTRIB line without its cell number, a LINKS line without its route, an "
                        "address keyword without an address, a beacon or L2CTEXT without its "
                        "text, a switch or MONITOR without a value. zenk passes over the line "
                        "without a word; it changes nothing.",
                        "Dem Wert fehlt ein Teil, den das Schl\x81"
                        "sselwort braucht: einer ST-Zeile der Schl\x81"
                        "ssel, einer SATTRIB-Zeile die Zellennummer, einer LINKS-Zeile der Weg, "
                        "einem Adress-Schl\x81"
                        "sselwort die Adresse, einer Bake oder L2CTEXT der Text, einem Schalter "
                        "oder MONITOR der Wert. zenk \x81"
                        "bergeht die Zeile ohne ein Wort; sie \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"ST ! hello\r\n"}}}},
        .fix = {"Write the missing part: SATTRIB 3 1F.",
                "Den fehlenden Teil schreiben: ST A Text."},
    },
    FindingRow{
        .kind = K::NoCell,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Field, A::Stored),
        .message = {"SATTRIB needs a cell number before its colour[{1!}; the line changes "
                    "nothing][; yet {1} now holds {2}]",
                    "SATTRIB braucht eine Zellennummer vor der Farbe[{1!}; die Zeile \x84ndert "
                    "nichts][; dennoch enth\x84lt {1} jetzt {2}]"},
        .help = {"SATTRIB takes the cell number before the colour, as in SATTRIB 3 1F",
                 "SATTRIB nimmt die Zellennummer vor der Farbe, wie in SATTRIB 3 1F"},
        .explanation = {"A SATTRIB line without its cell number changes nothing.",
                        "Eine SATTRIB-Zeile ohne Zellennummer \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"SATTRIB F1\r\n"}}}},
        .fix = {"Write the cell number before the colour: SATTRIB 3 1F.",
                "Die Zellennummer vor die Farbe schreiben: SATTRIB 3 1F."},
    },
    FindingRow{
        .kind = K::NoRoute,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Rule, A::Field, A::Stored),
        .message = {"LINKS needs a station and its route[{2!}; the line changes nothing][; yet {2} "
                    "now holds {3}]",
                    "LINKS braucht eine Station und ihren Weg[{2!}; die Zeile \x84ndert nichts][; "
                    "dennoch enth\x84lt {2} jetzt {3}]"},
        .help = {"LINKS takes {1}", "LINKS nimmt {1}"},
        .explanation = {"A LINKS line without a station and its route changes nothing.",
                        "Eine LINKS-Zeile ohne Station und Weg \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"LINKS DB0ABC\r\n"}}}},
        .fix = {"Write the station and its route.", "Die Station und ihren Weg schreiben."},
    },
    FindingRow{
        .kind = K::NoAddress,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Rule, A::Field, A::Stored),
        .message = {"{1} names no address[{3!}; the line changes nothing][; yet {3} now holds {4}]",
                    "{1} nennt keine Adresse[{3!}; die Zeile \x84ndert nichts][; dennoch "
                    "enth\x84lt {3} jetzt {4}]"},
        .help = {"{1} takes {2}", "{1} nimmt {2}"},
        .explanation = {"An address keyword without an address changes nothing.",
                        "Ein Adress-Schl\x81"
                        "sselwort ohne Adresse \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"CNOT ,\r\n"}}}},
        .fix = {"Write the address.", "Die Adresse schreiben."},
    },
    FindingRow{
        .kind = K::NoText,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Rule, A::Field, A::Stored),
        .message = {"{1} has no text[{3!}; the line changes nothing][; yet {3} now holds {4}]",
                    "{1} hat keinen Text[{3!}; die Zeile \x84ndert nichts][; dennoch enth\x84lt "
                    "{3} jetzt {4}]"},
        .help = {"{1} takes {2}", "{1} nimmt {2}"},
        .explanation = {"A beacon or L2CTEXT line without its text changes nothing.",
                        "Eine Bake oder L2CTEXT ohne Text \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"L2CTEXT\r\n"}}}},
        .fix = {"Write the text.", "Den Text schreiben."},
    },
    FindingRow{
        .kind = K::NoValue,
        .code = "ZK120",
        .name = "no-effect",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Rule, A::Field, A::Stored),
        .message = {"{1} has no value[{3!}; the line changes nothing][; yet {3} now holds {4}]",
                    "{1} hat keinen Wert[{3!}; die Zeile \x84ndert nichts][; dennoch enth\x84lt "
                    "{3} jetzt {4}]"},
        .help = {"{1} takes {2}", "{1} nimmt {2}"},
        .explanation = {"A keyword without its value changes nothing.",
                        "Ein Schl\x81"
                        "sselwort ohne seinen Wert \x84"
                        "ndert nichts."},
        .example = {"SCC.INI", {{{"LOG\r\n"}}}},
        .fix = {"Write the value.", "Den Wert schreiben."},
    },
    FindingRow{
        .kind = K::LinkTableFull,
        .code = "ZK121",
        .name = "link-table-full",
        .severity = kWarning,
        .arguments = args(A::Room, A::Written, A::Field, A::Stored),
        .message = {"the link table holds {1} stations and is full; LINKS {2} is lost[; yet {3} "
                    "now holds {4}]",
                    "die Link-Tabelle fasst {1} Stationen und ist voll; LINKS {2} geht verloren[; "
                    "dennoch enth\x84lt {3} jetzt {4}]"},
        .help = {"the table holds {1} stations; remove the LINKS line of a station not needed",
                 "die Tabelle fasst {1} Stationen; die LINKS-Zeile einer nicht gebrauchten Station "
                 "entfernen"},
        .explanation = {"The link table holds 8 stations; a LINKS line for a ninth station is "
                        "lost without a word. A line for a station already in the table replaces "
                        "its entry.",
                        "Die Link-Tabelle fasst 8 Stationen; eine LINKS-Zeile f\x81"
                        "r eine neunte Station geht ohne ein Wort verloren. Eine Zeile f\x81"
                        "r eine Station, die schon in der Tabelle steht, ersetzt deren Eintrag."},
        .example = {"SCC.INI", {{{"LINKS DB0A@ 1 A\r\n", 9, true}}}},
        .fix = {"Remove the links that are not needed.",
                "Die Links entfernen, die nicht gebraucht werden."},
    },
    FindingRow{
        .kind = K::ParameterCheck,
        .code = "ZK301",
        .name = "par-check",
        .severity = kError,
        .arguments = args(A::Text),
        .message = {"{1}", "{1}"},
        .help = {"compile the file again from its SCC.INI with zenk",
                 "die Datei mit zenk neu aus ihrer SCC.INI \x81"
                 "bersetzen"},
        .explanation = {"A parameter file holds what zenk never writes: a wrong size or "
                        "signature, bytes in reserved areas, a damaged standard-text store, an "
                        "unended address list, a number outside its keyword's limits.",
                        "Eine Parameterdatei enth\x84"
                        "lt, was zenk nie schreibt: eine falsche Gr\x94"
                        "\xE1"
                        "e oder Kennung, Bytes in reservierten Bereichen, einen besch\x84"
                        "digten Standardtextspeicher, eine Adressliste ohne Ende, eine Zahl au\xE1"
                        "erhalb der Grenzen ihres Schl\x81"
                        "sselworts."},
        .example = {"SCC.PAR",
                    {{{std::string_view("\0", 1), static_cast<std::uint32_t>(kBlockSize)}}}},
        .fix = {"Compile the file again from its SCC.INI with zenk.",
                "Die Datei mit zenk neu aus ihrer SCC.INI \x81"
                "bersetzen."},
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
        .help = {"break the line before its 69th character; carets do not count",
                 "die Zeile vor ihrem 69. Zeichen umbrechen; Dachzeichen z\x84"
                 "hlen nicht"},
        .explanation = {"A line of a topic is wider than the help window: more than 68 "
                        "characters, carets and the line end not counted. zenk -h warns of the "
                        "first such line of a topic.",
                        "Eine Zeile eines Stichworts ist breiter als das Hilfefenster: mehr als 68 "
                        "Zeichen, Dachzeichen und Zeilenende nicht gez\x84"
                        "hlt. zenk -h warnt bei der ersten solchen Zeile eines "
                        "Stichworts."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\n"}, {"w", 75}, {"\r\n"}}}},
        .fix = {"Break the line before the 69th character.",
                "Die Zeile vor dem 69. Zeichen umbrechen."},
    },
    FindingRow{
        .kind = K::HelpLongTopic,
        .code = "ZK202",
        .name = "help-long-topic",
        .severity = kWarning,
        .arguments = args(A::Written),
        .message = {"topic '{1}' is longer than the 161 lines a topic can show",
                    "Stichwort '{1}' ist l\x84nger als die 161 Zeilen, die ein Text zeigen kann"},
        .help = {"split the topic into two and refer from one to the other",
                 "den Text in zwei teilen und vom einen auf den anderen verweisen"},
        .explanation =
            {"A topic holds more than the 161 lines, its head counted, that the "
             "terminal can show; the lines behind them are never shown.",
             "Ein Stichwort hat mehr als die 161 Zeilen, seine Kopfzeile mitgez\x84"
             "hlt, die das Terminal zeigen kann; die Zeilen dahinter werden nie gezeigt."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\LONG\r\n"}, {"text\r\n", 170}}}},
        .fix = {"Split the topic into two and refer from one to the other.",
                "Den Text in zwei teilen und vom einen auf den anderen verweisen."},
    },
    FindingRow{
        .kind = K::HelpLongHead,
        .code = "ZK203",
        .name = "help-long-head",
        .severity = kWarning,
        .arguments = args(A::Written),
        .message = {"topic head '{1}' is too long; the index keeps 10 characters",
                    "Stichwortzeile '{1}' ist zu lang; der Index beh\x84lt 10 Zeichen"},
        .help = {"a topic keyword has at most 10 characters",
                 "ein Stichwort hat h\x94"
                 "chstens 10 Zeichen"},
        .explanation = {"A topic head (a line beginning with \"\\\\\") holds a keyword of 12 "
                        "characters or more; the index keeps its first 10.",
                        "Eine Stichwortzeile (eine Zeile, die mit \"\\\\\" beginnt) enth\x84"
                        "lt ein Stichwort von 12 Zeichen oder mehr; der Index beh\x84"
                        "lt die ersten 10."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\VERYLONGTOPICNAME\r\nx\r\n"}}}},
        .fix = {"Shorten the keyword to at most 10 characters.",
                "Das Stichwort auf h\x94"
                "chstens 10 Zeichen k\x81"
                "rzen."},
    },
    FindingRow{
        .kind = K::HelpBlankPage,
        .code = "ZK204",
        .name = "help-blank-page",
        .severity = kNote,
        .arguments = args(A::Written),
        .message = {"a page of topic '{1}' holds only blank lines",
                    "eine Seite des Stichworts '{1}' enth\x84lt nur leere Zeilen"},
        .help = {"a page has 18 lines; remove the blank lines",
                 "eine Seite hat 18 Zeilen; die leeren Zeilen entfernen"},
        .explanation = {"A page of 18 lines of a topic holds only blank lines; the reader pages "
                        "to an empty screen.",
                        "Eine Seite von 18 Zeilen eines Stichworts enth\x84"
                        "lt nur leere Zeilen; der Leser bl\x84"
                        "ttert auf einen leeren Schirm."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom, {"\\\\ONE\r\n"}, {"\r\n", 40}, {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Remove the blank lines.", "Die leeren Zeilen entfernen."},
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
        .help = {"a page has 18 lines; shorten the topic by a line or lengthen it",
                 "eine Seite hat 18 Zeilen; den Text um eine Zeile k\x81"
                 "rzen oder verl\x84"
                 "ngern"},
        .explanation = {"The last page of a topic holds a single line: a topic of 19 lines shows "
                        "one line on its second page.",
                        "Die letzte Seite eines Stichworts enth\x84"
                        "lt eine einzige Zeile: ein Text von 19 Zeilen zeigt eine Zeile auf seiner "
                        "zweiten Seite."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom, {"\\\\ONE\r\n"}, {"text\r\n", 18}, {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Shorten the topic by a line or lengthen it.",
                "Den Text um eine Zeile k\x81"
                "rzen oder verl\x84"
                "ngern."},
    },
    FindingRow{
        .kind = K::HelpDuplicate,
        .code = "ZK206",
        .name = "help-duplicate",
        .severity = kWarning,
        .arguments = args(A::Written, A::OtherLine),
        .message = {"topic '{1}' is defined again; line {2} defines it first",
                    "Stichwort '{1}' ist doppelt; Zeile {2} hat es zuerst"},
        .help = {"a reference reaches one of the two; rename or merge them",
                 "ein Verweis erreicht nur einen der beiden; umbenennen oder zusammenlegen"},
        .explanation = {"Two topics have the same keyword (case not counted); a reference reaches "
                        "only one. A note marks the first of them.",
                        "Zwei Stichworte haben dasselbe Wort (ohne R\x81"
                        "cksicht auf Gro\xE1"
                        "- und Kleinschreibung); ein Verweis erreicht nur eines. Ein Hinweis zeigt "
                        "das erste."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\BAUD\r\nx\r\n\\\\baud\r\ny\r\n"}}}},
        .fix = {"Rename or merge one of the topics.",
                "Eines der Stichworte umbenennen oder beide zusammenlegen."},
    },
    FindingRow{
        .kind = K::HelpDuplicateFirst,
        .code = "ZK206",
        .name = "help-duplicate",
        .severity = kNote,
        .arguments = args(A::Written, A::OtherLine),
        .message = {"topic '{1}' is defined here first; line {2} defines it again",
                    "Stichwort '{1}' steht hier zuerst; Zeile {2} hat es noch einmal"},
        .help = {"line {2} has the same topic; rename or merge them",
                 "Zeile {2} hat dasselbe Stichwort; umbenennen oder zusammenlegen"},
        .explanation = {"The first of two topics with the same keyword.",
                        "Das erste von zwei Stichworten mit demselben Wort."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\BAUD\r\nx\r\n\\\\baud\r\ny\r\n"}}}},
        .fix = {"Rename or merge one of the topics.",
                "Eines der Stichworte umbenennen oder beide zusammenlegen."},
    },
    FindingRow{
        .kind = K::HelpUnknownReference,
        .code = "ZK207",
        .name = "help-unknown-reference",
        .severity = kWarning,
        .arguments = args(A::Written, A::Suggestion),
        .message = {"reference ^{1}^ names no topic[; did you mean {2}?]",
                    "Verweis ^{1}^ nennt kein Stichwort[; meinten Sie {2}?]"},
        .help = {"a reference names a topic of the file between two carets[: write ^{2}^]",
                 "ein Verweis nennt ein Stichwort der Datei zwischen zwei Dachzeichen[: ^{2}^ "
                 "schreiben]"},
        .explanation = {"A reference between two carets names no topic of the file.",
                        "Ein Verweis zwischen zwei Dachzeichen nennt kein Stichwort der Datei."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\PACLEN\r\nsee ^PACLENN^\r\n"}}}},
        .fix = {"Name a topic that exists: see ^PACLEN^.",
                "Ein vorhandenes Stichwort nennen: siehe ^PACLEN^."},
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
        .help = {"shorten the reference to the topic's keyword",
                 "den Verweis auf das Stichwort k\x81"
                 "rzen"},
        .explanation = {"A reference between carets holds 14 characters or more; no topic is "
                        "that long.",
                        "Ein Verweis zwischen Dachzeichen hat 14 Zeichen oder mehr; kein Stichwort "
                        "ist so lang."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\nsee ^AVERYLONGREFERENCE^\r\n"}}}},
        .fix = {"Shorten the reference to the topic's keyword.",
                "Den Verweis auf das Stichwort k\x81"
                "rzen."},
    },
    FindingRow{
        .kind = K::HelpUnclosedReference,
        .code = "ZK209",
        .name = "help-unclosed-reference",
        .severity = kWarning,
        .arguments = args(),
        .message = {"reference not closed by a \"^\" on its line",
                    "Verweis nicht mit \"^\" auf seiner Zeile geschlossen"},
        .help = {"close the reference with a \"^\" on the same line",
                 "den Verweis mit einem \"^\" auf derselben Zeile schlie\xE1"
                 "en"},
        .explanation = {"A caret opens a reference that no caret closes on the same line.",
                        "Ein Dachzeichen \x94"
                        "ffnet einen Verweis, den kein Dachzeichen auf derselben Zeile schlie\xE1"
                        "t."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\nx\r\nsee ^ONE\r\n"}}}},
        .fix = {"Close the reference: see ^PACLEN^.",
                "Den Verweis schlie\xE1"
                "en: siehe ^PACLEN^."},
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
        .help = {"the index takes the room before the first topic; add {2} {2:line|lines} of 70 "
                 "blanks above line 1",
                 "der Index nimmt den Platz vor dem ersten Stichwort; {2} {2:Zeile|Zeilen} mit 70 "
                 "Leerzeichen vor Zeile 1 einf\x81"
                 "gen"},
        .explanation = {"zenk -h writes the index over the lines before the first topic; they are "
                        "too few for it, and the file is left as it was. The message says how "
                        "many lines of 70 blanks to add at the top.",
                        "zenk -h schreibt den Index \x81"
                        "ber die Zeilen vor dem ersten Stichwort; sie reichen daf\x81"
                        "r nicht, und die Datei bleibt, wie sie war. Die Meldung sagt, wie viele "
                        "Zeilen mit 70 Leerzeichen oben einzuf\x81"
                        "gen sind."},
        .example = {"TERMHELP.SCC", {{{"\\\\ONE\r\nsee ^TWO^\r\n\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Add the lines of blanks the message names above line 1.",
                "Die Zeilen mit Leerzeichen, die die Meldung nennt, vor Zeile 1 einf\x81"
                "gen."},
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
        .help = {"the index holds offsets below 10,000,000; make the help file smaller",
                 "der Index fasst Offsets unter 10.000.000; die Hilfedatei verkleinern"},
        .explanation = {"A topic lies at an offset of 10,000,000 or more, which the index's 7 "
                        "digits cannot hold; the file is not indexed.",
                        "Ein Stichwort liegt bei einem Offset von 10.000.000 oder mehr, den die 7 "
                        "Stellen des Index nicht fassen; die Datei wird nicht indiziert."},
        .example = {"TERMHELP.SCC",
                    {{kHelpRoom,
                      {"\\\\ONE\r\n"},
                      {"text text text text text text text text text text text text\r\n", 170000},
                      {"\\\\TWO\r\nx\r\n"}}}},
        .fix = {"Make the help file smaller.", "Die Hilfedatei verkleinern."},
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
        .help = {"remove the Ctrl-Z before the first topic",
                 "das Strg-Z vor dem ersten Stichwort entfernen"},
        .explanation =
            {"A Ctrl-Z lies in the room the index would take; writing over it would "
             "bring the bytes behind it into the text, so the file is not indexed.",
             "Ein Strg-Z liegt im Platz, den der Index braucht; ihn zu \x81"
             "berschreiben br\x84"
             "chte die Bytes dahinter in den Text, also wird die Datei nicht indiziert."},
        .example = {"TERMHELP.SCC", {{{"\x1A\r\n"}, kHelpRoom, {"\\\\ONE\r\nx\r\n"}}}},
        .fix = {"Remove the Ctrl-Z.", "Das Strg-Z entfernen."},
    },
    FindingRow{
        .kind = K::HelpTooManyTopics,
        .code = "ZK213",
        .name = "help-too-many-topics",
        .severity = kError,
        .arguments = args(A::Count),
        .message = {"more topics than the index takes ({1})",
                    "mehr Stichworte, als der Index fasst ({1})"},
        .help = {"the index takes fewer than {1} topics; merge topics",
                 "der Index fasst weniger als {1} Stichworte; Stichworte zusammenlegen"},
        .explanation =
            {"The file has more topics than the index takes; it is not indexed.",
             "Die Datei hat mehr Stichworte, als der Index fasst; sie wird nicht indiziert."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\T@\r\nx\r\n", 400, true}}}},
        .fix = {"Merge topics.", "Stichworte zusammenlegen."},
    },
    FindingRow{
        .kind = K::SerialPairMissing,
        .code = "ZK122",
        .name = "serial-pair-missing",
        .severity = kError,
        .arguments = args(A::Keyword, A::Written, A::Missing),
        .message = {"{1} {2} is given without {3}: zenk says \"Fatal:\" and falls back to COM1 "
                    "(COMBASE $03F8, COMINT 4)",
                    "{1} {2} steht ohne {3}: zenk meldet \"Fatal:\" und nimmt COM1 (COMBASE "
                    "$03F8, COMINT 4)"},
        .help = {"COMBASE and COMINT describe a serial port together; add {3} beside {1}",
                 "COMBASE und COMINT beschreiben einen seriellen Port gemeinsam; {3} neben {1} "
                 "erg\x84nzen"},
        .explanation = {"COMBASE and COMINT describe a serial port together; one without the "
                        "other makes zenk print its \"Fatal:\" line and fall back to COM1.",
                        "COMBASE und COMINT beschreiben einen seriellen Port gemeinsam; eines "
                        "ohne das andere l\x84sst zenk seine \"Fatal:\"-Zeile ausgeben und COM1 "
                        "nehmen."},
        .example = {"SCC.INI", {{{"COMBASE $2F8\r\n"}}}},
        .fix = {"Add the other keyword of the pair: COMBASE $2F8 with COMINT 3.",
                "Das andere Schl\x81sselwort des Paars erg\x84nzen: COMBASE $2F8 mit COMINT 3."},
    },
    FindingRow{
        .kind = K::SccAddressNotBy8,
        .code = "ZK123",
        .name = "scc-address-not-by-8",
        .severity = kWarning,
        .arguments = args(A::Address),
        .message = {"SCCBASE {1} is not a multiple of 8; the card is not tested and its channels "
                    "are set to 0",
                    "SCCBASE {1} ist nicht durch 8 teilbar; die Karte wird nicht gepr\x81"
                    "ft, ihre Kan\x84le werden auf 0 gesetzt"},
        .help = {"a card's base address is a multiple of 8, as $0300",
                 "die Basisadresse einer Karte ist durch 8 teilbar, etwa $0300"},
        .explanation = {"SCCBASE must be a multiple of 8; zenk tests no card at another address, "
                        "says \"SCC-Init:\" and sets the channels to 0.",
                        "SCCBASE muss durch 8 teilbar sein; an einer anderen Adresse pr\x81"
                        "ft zenk keine Karte, meldet \"SCC-Init:\" und setzt die Kan\x84le auf "
                        "0."},
        .example = {"SCC.INI", {{{"SCCBASE $30C\r\n"}}}},
        .fix = {"Write the card's base address: SCCBASE $300.",
                "Die Basisadresse der Karte schreiben: SCCBASE $300."},
    },
    FindingRow{
        .kind = K::SccAddressNotBy32,
        .code = "ZK124",
        .name = "scc-address-not-by-32",
        .severity = kWarning,
        .arguments = args(A::Address),
        .message = {"a digipeater card answers at SCCBASE {1}, which is not a multiple of 32; "
                    "its channels are set to 0",
                    "eine Digipeater-Karte antwortet bei SCCBASE {1}, die nicht durch 32 teilbar "
                    "ist; ihre Kan\x84le werden auf 0 gesetzt"},
        .help = {"a digipeater card's base address is a multiple of 32, as $0300",
                 "die Basisadresse einer Digipeater-Karte ist durch 32 teilbar, etwa $0300"},
        .explanation = {"A digipeater card answered at an SCCBASE that is not a multiple of 32; "
                        "zenk says \"SCC-Init:\" and sets its channels to 0.",
                        "Eine Digipeater-Karte antwortete bei einer SCCBASE, die nicht durch 32 "
                        "teilbar ist; zenk meldet \"SCC-Init:\" und setzt ihre Kan\x84le auf 0."},
        .example = {"SCC.INI", {{{"SCCBASE $310\r\n"}}}, "sim:digi@0x310/4"},
        .fix = {"Set the card and SCCBASE to a multiple of 32.",
                "Karte und SCCBASE auf ein Vielfaches von 32 setzen."},
    },
    FindingRow{
        .kind = K::SccCardNotFound,
        .code = "ZK125",
        .name = "scc-card-not-found",
        .severity = kWarning,
        .arguments = args(A::Address),
        .message = {"no SCC card answers at SCCBASE {1}; its channels are set to 0",
                    "keine SCC-Karte antwortet bei SCCBASE {1}; ihre Kan\x84le werden auf 0 "
                    "gesetzt"},
        .help = {"write the base address the card is set to",
                 "die Basisadresse schreiben, auf die die Karte eingestellt ist"},
        .explanation = {"No SCC card answers at SCCBASE on the ports described; zenk says "
                        "\"SCC-Init:\" and sets the channels to 0.",
                        "An SCCBASE antwortet auf den beschriebenen Ports keine SCC-Karte; zenk "
                        "meldet \"SCC-Init:\" und setzt die Kan\x84le auf 0."},
        .example = {"SCC.INI", {{{"SCCBASE $300\r\n"}}}, "sim:user@0x200/2"},
        .fix = {"Write the card's base address, or remove SCCBASE.",
                "Die Basisadresse der Karte schreiben oder SCCBASE entfernen."},
    },
    FindingRow{
        .kind = K::SccCardOnEmptyBus,
        .code = "ZK126",
        .name = "scc-card-on-empty-bus",
        .severity = kWarning,
        .arguments = args(A::Address, A::Written),
        .message = {"no SCC card answers at SCCBASE {1} on the empty bus lint probes, so its "
                    "channels are set to 0",
                    "keine SCC-Karte antwortet bei SCCBASE {1} auf dem leeren Bus, den lint "
                    "pr\x81"
                    "ft, also werden ihre Kan\x84le auf 0 gesetzt"},
        .help = {"describe the card with ZENK_PORTS=sim:user@{2}/2 (in the page, in the ports "
                 "box)",
                 "die Karte mit ZENK_PORTS=sim:user@{2}/2 beschreiben (auf der Seite im Feld "
                 "der Ports)"},
        .explanation = {"Without a described card lint probes an empty bus, where no card "
                        "answers: the channels are set to 0, as zenk sets them on a machine "
                        "without the card.",
                        "Ohne beschriebene Karte pr\x81"
                        "ft lint einen leeren Bus, an dem keine Karte antwortet: die Kan\x84le "
                        "werden auf 0 gesetzt, wie zenk sie auf einem Rechner ohne die Karte "
                        "setzt."},
        .example = {"SCC.INI", {{{"SCCBASE $300\r\n"}}}},
        .fix = {"Describe the card: ZENK_PORTS=sim:user@0x300/2, or the page's ports box.",
                "Die Karte beschreiben: ZENK_PORTS=sim:user@0x300/2 oder das Feld der Ports auf "
                "der Seite."},
    },
    FindingRow{
        .kind = K::SccOddChannels,
        .code = "ZK127",
        .name = "scc-odd-channels",
        .severity = kWarning,
        .arguments = args(A::Address, A::Count),
        .message = {"the card at SCCBASE {1} answers with an odd number of channels ({2}); its "
                    "channels are set to 0",
                    "die Karte bei SCCBASE {1} meldet eine ungerade Zahl von Kan\x84len ({2}); "
                    "ihre Kan\x84le werden auf 0 gesetzt"},
        .help = {"an SCC chip has two channels; check the card",
                 "ein SCC-Baustein hat zwei Kan\x84le; die Karte pr\x81"
                 "fen"},
        .explanation = {"The card answers with an odd number of channels; an SCC chip has two, "
                        "so zenk says \"SCC-Init:\" and sets the channels to 0.",
                        "Die Karte meldet eine ungerade Zahl von Kan\x84len; ein SCC-Baustein "
                        "hat zwei, also meldet zenk \"SCC-Init:\" und setzt die Kan\x84le auf 0."},
        .example = {"SCC.INI", {{{"SCCBASE $300\r\n"}}}, "sim:user@0x300/3"},
        .fix = {"Check the card.",
                "Die Karte pr\x81"
                "fen."},
    },
    FindingRow{
        .kind = K::SccWrongCard,
        .code = "ZK128",
        .name = "scc-wrong-card",
        .severity = kWarning,
        .arguments = args(A::Address),
        .message = {"a latch or memory, not an SCC card, answers at SCCBASE {1}; its channels "
                    "are set to 0",
                    "ein Latch oder Speicher, keine SCC-Karte, antwortet bei SCCBASE {1}; ihre "
                    "Kan\x84le werden auf 0 gesetzt"},
        .help = {"write the SCC card's base address", "die Basisadresse der SCC-Karte schreiben"},
        .explanation = {"A port at SCCBASE keeps what is written, as a latch or memory does: "
                        "no SCC card is there, and zenk says \"SCC-Init:\" and sets the channels "
                        "to 0.",
                        "Ein Port an SCCBASE beh\x84lt, was geschrieben wird, wie ein Latch "
                        "oder Speicher: dort ist keine SCC-Karte, und zenk meldet \"SCC-Init:\" "
                        "und setzt die Kan\x84le auf 0."},
        .example = {"SCC.INI", {{{"SCCBASE $300\r\n"}}}, "sim:latch@0x300"},
        .fix = {"Write the SCC card's base address.", "Die Basisadresse der SCC-Karte schreiben."},
    },
    FindingRow{
        .kind = K::NoInterface,
        .code = "ZK129",
        .name = "no-interface",
        .severity = kWarning,
        .arguments = args(),
        .message = {"no SCC channel and no serial port leave the terminal without an interface; "
                    "zenk switches COM1 on",
                    "ohne SCC-Kanal und ohne seriellen Port hat das Terminal keine "
                    "Schnittstelle; zenk schaltet COM1 ein"},
        .help = {"set RS232 to the port the terminal uses, or describe the SCC card",
                 "RS232 auf den Port setzen, den das Terminal nutzt, oder die SCC-Karte "
                 "beschreiben"},
        .explanation = {"Neither an SCC channel nor a serial port is left; zenk says "
                        "\"Warnung:\" and switches COM1 on.",
                        "Weder ein SCC-Kanal noch ein serieller Port bleibt; zenk meldet "
                        "\"Warnung:\" und schaltet COM1 ein."},
        .example = {"SCC.INI", {{{"RS232 0\r\n"}}}},
        .fix = {"Set RS232, or give the SCC card's base address.",
                "RS232 setzen oder die Basisadresse der SCC-Karte angeben."},
    },
    FindingRow{
        .kind = K::CauseOfChange,
        .code = "ZK117",
        .name = "adjusted",
        .severity = kNote,
        .arguments = args(A::Keyword, A::Field),
        .message = {"{1} set here makes zenk change {2}",
                    "{1} hier gesetzt l\x84sst zenk {2} \x84ndern"},
        .help = {"{1} set here is the cause; change this line",
                 "{1} hier ist die Ursache; diese Zeile \x84ndern"},
        .explanation = {"The line whose value made a rule change a field after the lines were "
                        "read.",
                        "Die Zeile, deren Wert eine Regel ein Feld nach dem Lesen der Zeilen "
                        "\x84ndern lie\xE1."},
        .example = {"SCC.INI", {{{"TPORTS 2\r\nSAVEPORTS 5\r\n"}}}},
        .fix = {"Change this line.", "Diese Zeile \x84ndern."},
    },
    FindingRow{
        .kind = K::ByteOrderMark,
        .code = "ZK130",
        .name = "byte-order-mark",
        .severity = kError,
        .other_severity = kWarning,
        .arguments = args(),
        .message = {"a UTF-8 byte-order mark (EF BB BF) begins the file; zenk reads it as part "
                    "of the first keyword and refuses line 1",
                    "eine UTF-8-Bytereihenfolgemarke (EF BB BF) beginnt die Datei; zenk liest sie "
                    "als Teil des ersten Schl\x81sselworts und weist Zeile 1 ab"},
        .help = {"remove the three bytes in front of the first keyword",
                 "die drei Bytes vor dem ersten Schl\x81sselwort entfernen"},
        .explanation = {"An editor that saves UTF-8 may put a byte-order mark in front of the "
                        "file. zenk reads code page 437: the three bytes become part of the "
                        "first keyword, which is then unknown. Where the first word is no "
                        "keyword without the mark either, its own unknown-keyword error stands "
                        "and the mark is a warning.",
                        "Ein Editor, der UTF-8 speichert, setzt m\x94glicherweise eine "
                        "Bytereihenfolgemarke an den Anfang der Datei. zenk liest Codepage 437: "
                        "die drei Bytes werden Teil des ersten Schl\x81sselworts, das dann "
                        "unbekannt ist. Ist das erste Wort auch ohne die Marke kein "
                        "Schl\x81sselwort, bleibt sein eigener Fehler, und die Marke ist eine "
                        "Warnung."},
        .example = {"SCC.INI", {{{"\xEF\xBB\xBFMYCALL DL1ABC\r\n"}}}},
        .fix = {"Remove the byte-order mark; save the file in code page 437 without one.",
                "Die Bytereihenfolgemarke entfernen; die Datei in Codepage 437 ohne sie "
                "speichern."},
    },
    FindingRow{
        .kind = K::SwitchWord,
        .code = "ZK131",
        .name = "switch-word",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Written, A::Stored),
        .message = {"{1}: zenk reads {2} by its first letters and switches {1} {3:on|off}",
                    "{1}: zenk liest {2} nach den ersten Buchstaben und schaltet {1} "
                    "{3:ein|aus}"},
        .help = {"write 1 for on or 0 for off: a word beginning with A or N, or with F as its "
                 "second letter, is off, any other word is on",
                 "1 f\x81r ein oder 0 f\x81r aus schreiben: ein Wort, das mit A oder N beginnt "
                 "oder als zweiten Buchstaben F hat, ist aus, jedes andere ist ein"},
        .explanation = {"A switch takes a digit or a word, and a word only by its first letters: "
                        "FALSE, DISABLED and FALSCH are on, AN and AKTIV are off.",
                        "Ein Schalter nimmt eine Ziffer oder ein Wort, ein Wort nur nach seinen "
                        "ersten Buchstaben: FALSE, DISABLED und FALSCH sind ein, AN und AKTIV "
                        "aus."},
        .example = {"SCC.INI", {{{"LOG FALSE\r\n"}}}},
        .fix = {"Write 1 for on or 0 for off: LOG 0.",
                "1 f\x81r ein oder 0 f\x81r aus schreiben: "
                "LOG 0."},
    },
    FindingRow{
        .kind = K::NumberRunsOn,
        .code = "ZK132",
        .name = "number-runs-on",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Written, A::Slot, A::Stored),
        .message = {"{1}: {2} is read as{3} with the value {4}",
                    "{1}: {2} wird als{3} mit dem Wert {4} gelesen"},
        .help = {"{1} reads its number, then the value; a blank between them keeps them apart",
                 "{1} liest seine Nummer, dann den Wert; ein Leerzeichen dazwischen h\x84lt sie "
                 "auseinander"},
        .explanation = {"A slot, cell or list number in front of a value ends where the number "
                        "ends: WRITE takes one digit, so WRITE 10 HALLO writes \"0 HALLO\" into "
                        "slot 1; SATTRIB 21E sets cell 21; BADRESS 3A5XYZ puts A5XYZ into list "
                        "3.",
                        "Eine Platz-, Zellen- oder Listennummer vor einem Wert endet, wo die Zahl "
                        "endet: WRITE nimmt eine Ziffer, also schreibt WRITE 10 HALLO \"0 HALLO\" "
                        "in Platz 1; SATTRIB 21E setzt Zelle 21; BADRESS 3A5XYZ setzt A5XYZ in "
                        "Liste 3."},
        .example = {"SCC.INI", {{{"WRITE 10 HALLO\r\n"}}}},
        .fix = {"Put a blank between the number and the value: SATTRIB 2 1E.",
                "Ein Leerzeichen zwischen Nummer und Wert setzen: SATTRIB 2 1E."},
    },
    FindingRow{
        .kind = K::SemicolonInList,
        .code = "ZK133",
        .name = "semicolon-in-list",
        .severity = kWarning,
        .arguments = args(A::Keyword),
        .message = {"{1}: the \";\" begins a comment; the list ends before it",
                    "{1}: das \";\" beginnt einen Kommentar; die Liste endet davor"},
        .help = {"separate the addresses with blanks or commas",
                 "die Adressen durch Leerzeichen oder Kommas trennen"},
        .explanation = {"A \";\" begins a comment wherever it stands, also right behind an "
                        "address: the addresses behind it are never read.",
                        "Ein \";\" beginnt \x81"
                        "berall einen Kommentar, auch direkt hinter einer Adresse: die Adressen "
                        "dahinter werden nie gelesen."},
        .example = {"SCC.INI", {{{"MCALLS A;B;C\r\n"}}}},
        .fix = {"Separate the addresses with blanks: MCALLS A B C.",
                "Die Adressen durch Leerzeichen trennen: MCALLS A B C."},
    },
    FindingRow{
        .kind = K::SharedWord,
        .code = "ZK134",
        .name = "shared-word",
        .severity = kWarning,
        .arguments = args(A::Keyword, A::Other, A::OtherLine),
        .message = {"{1} sets the same word as {2}; line {3} is overridden",
                    "{1} setzt dasselbe Wort wie {2}; Zeile {3} ist damit wirkungslos"},
        .help = {"{1} and {2} are one setting; keep one of the lines",
                 "{1} und {2} sind eine Einstellung; eine der Zeilen behalten"},
        .explanation = {"TINFO and ITIME set one word of the block; the later line overrides "
                        "the earlier.",
                        "TINFO und ITIME setzen dasselbe Wort des Blocks; die sp\x84tere Zeile "
                        "hebt die fr\x81here auf."},
        .example = {"SCC.INI", {{{"TINFO 5\r\nITIME 9\r\n"}}}},
        .fix = {"Keep one of the two lines.", "Eine der beiden Zeilen behalten."},
    },
    FindingRow{
        .kind = K::HelpNulByte,
        .code = "ZK214",
        .name = "help-nul-byte",
        .severity = kWarning,
        .arguments = args(),
        .message = {"a NUL byte in a help line; the terminal ends the line there",
                    "ein NUL-Byte in einer Hilfezeile; das Terminal beendet die Zeile dort"},
        .help = {"remove the NUL byte", "das NUL-Byte entfernen"},
        .explanation = {"A NUL byte ends a line of text for the terminal: what stands behind it "
                        "on the line is never shown.",
                        "Ein NUL-Byte beendet f\x81r das Terminal eine Textzeile: was dahinter "
                        "steht, wird nie gezeigt."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\\\\ONE\r\nab\0cd\r\n"sv}}}},
        .fix = {"Remove the NUL byte.", "Das NUL-Byte entfernen."},
    },
    FindingRow{
        .kind = K::HelpCtrlZ,
        .code = "ZK215",
        .name = "help-ctrl-z",
        .severity = kError,
        .arguments = args(A::Count),
        .message = {"a Ctrl-Z ends the file for zenk -h here; the index holds none of the {1} "
                    "{1:topic|topics} behind it",
                    "ein Strg-Z beendet hier die Datei f\x81r zenk -h; der Index enth\x84lt keins "
                    "der {1} {1:Stichwort|Stichworte} dahinter"},
        .help = {"remove the Ctrl-Z", "das Strg-Z entfernen"},
        .explanation = {"The indexer reads up to the first Ctrl-Z. One before topics leaves "
                        "them out of the index, and the terminal cannot show them.",
                        "Der Indexer liest bis zum ersten Strg-Z. Eines vor Stichworten l\x84sst "
                        "sie aus dem Index, und das Terminal kann sie nicht zeigen."},
        .example = {"TERMHELP.SCC", {{kHelpRoom, {"\x1A\r\n\\\\ONE\r\nx\r\n"}}}},
        .fix = {"Remove the Ctrl-Z.", "Das Strg-Z entfernen."},
    },
};

// A template's references lie within its row's arguments, and its brackets
// pair without nesting.
constexpr bool template_fits(std::string_view text, std::size_t arguments) {
  // open is true while a '[' waits for its ']'. A second '[' before that close, or a ']' with none
  // open, fails, so optional parts never nest.
  bool open = false;
  // The scan walks single bytes and looks only at '[', ']' and '{'; every other byte passes, and a
  // '}' outside a reference is not examined.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      if (open) return false;
      open = true;
    } else if (c == ']') {
      if (!open) return false;
      open = false;
    } else if (c == '{') {
      // A reference needs at least a digit and one more character after the brace, so a text
      // ending in "{1" fails here before index i + 2 is read.
      if (i + 2 >= text.size()) return false;
      const char digit = text[i + 1];
      // Only the single character after the brace is taken as the index, from 1 up to the row's
      // argument count. With args(A::Keyword, A::Written) a {3} fails, and {0} fails for every
      // row.
      if (digit < '1' || static_cast<std::size_t>(digit - '0') > arguments) return false;
      // The search starts at the brace itself, so close is the first '}' after it and the
      // reference is the text between.
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) return false;
      // The character after the digit picks the form. '}' ends a plain reference. '?' or '!' is a
      // flag. ':' starts a choice whose words are separated by '|'.
      const char after = text[i + 2];
      if (after != '}' && after != '?' && after != '!' && after != ':') return false;
      // A flag must close at once: "{4!}" has its close at i + 3 and passes, while "{4!x}" fails.
      if ((after == '?' || after == '!') && close != i + 3) return false;
      // The '|' is sought only between the brace and its close, so "{2:address}" fails even when a
      // '|' stands later in the text.
      if (after == ':' && text.substr(i, close - i).find('|') == std::string_view::npos) {
        return false;
      }
      // Jumping to the close skips the reference's inner text, so a bracket or brace inside a
      // choice's words is never counted.
      i = close;
    }
  }
  // A '[' still open at the end fails: "x [{1}" is refused, while "x [{1}]" is accepted for a row
  // with one argument.
  return !open;
}

// Runs entirely at compile time through the static_assert below. A row out of place, a missing
// text or a malformed template therefore stops the build, and none of these checks run when the
// program runs.
constexpr bool rows_hold() {
  // One row per kind: the table must be exactly as long as the kind count.
  if (kRows.size() != kFindingKindCount) return false;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const FindingRow& row = kRows[i];
    // A row's position must equal its kind's value; row_of depends on this to index the table
    // without searching.
    if (static_cast<std::size_t>(row.kind) != i) return false;
    // Both languages for every text.
    for (const Words* words : {&row.message, &row.help, &row.explanation, &row.fix}) {
      // Only message, help, explanation and fix must be non-empty in both English and German;
      // example pieces and argument lists are not checked here.
      if (words->en.empty() || words->de.empty()) return false;
    }
    // Every code has five characters, as "ZK101". That keeps string order equal to numeric order
    // in the sort below and lets find_row compare lengths first.
    if (row.code.size() != 5 || row.name.empty() || row.example.file.empty()) return false;
    const std::size_t n = row.arguments.count;
    // Only message and help are checked as templates; explanation and fix are not, so a brace
    // there is never tested.
    for (const Words* words : {&row.message, &row.help}) {
      if (!template_fits(words->en, n) || !template_fits(words->de, n)) return false;
    }
    // A code has one name; the rows of a code stand together.
    for (std::size_t j = 0; j < i; ++j) {
      // Compared with every earlier row, two rows share a code exactly when they share a name. The
      // three ZK105 rows, all value-cut, pass, but a row naming ZK105 with another name, or
      // value-cut with another code, fails. Only pairs are compared, so where the rows of one code
      // stand is not tested: the two ZK117 rows lie far apart.
      if ((kRows[j].code == row.code) != (kRows[j].name == row.name)) return false;
    }
  }
  return true;
}
static_assert(rows_hold(), "every finding kind has one complete row, in the order of the kinds");

// Counts distinct codes: a row adds one only when no earlier row has its code. The three ZK105
// rows add one and the six ZK120 rows add one. The count is a compile-time constant so that
// kCodeRows can be an array of exactly this length.
constexpr std::size_t kCodeCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    bool first = true;
    // first can only go from true to false, so one earlier row with the same code is enough to
    // leave the row uncounted.
    for (std::size_t j = 0; j < i; ++j) first = first && kRows[j].code != kRows[i].code;
    count += first ? 1 : 0;
  }
  return count;
}();

// Keeps the first row of each code in table order and then sorts by code. The kept row is ValueCut
// for ZK105, SetAgain for ZK110, Adjusted for ZK117, NoKey for ZK120 and HelpDuplicate for ZK206;
// the other rows of those codes are never kept.
const std::array<const FindingRow*, kCodeCount> kCodeRows = [] {
  std::array<const FindingRow*, kCodeCount> rows{};
  std::size_t n = 0;
  for (const FindingRow& row : kRows) {
    bool first = true;
    // Only the rows already kept are searched, and n reaches kCodeCount exactly, since both count
    // the rows whose code is new.
    for (std::size_t j = 0; j < n; ++j) first = first && rows[j]->code != row.code;
    if (first) rows[n++] = &row;
  }
  // Codes here are distinct, so the sort's instability cannot reorder equal keys. Because every
  // code has five characters, string order matches numeric order: ZK134 comes before ZK201, and
  // ZK215 before ZK301.
  std::sort(rows.begin(), rows.end(),
            [](const FindingRow* a, const FindingRow* b) { return a->code < b->code; });
  return rows;
}();

// Only 'a' to 'z' are shifted; digits and every other byte stay as they are.
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// The whole table in kind order, one row per kind.
std::span<const FindingRow> finding_rows() { return kRows; }

// No search: the kind's value is its row's index, as the compile-time check holds.
const FindingRow& row_of(FindingKind kind) { return kRows[static_cast<std::size_t>(kind)]; }

// Searches only the first row of each code, so "ZK120" yields the NoKey row for all six kinds that
// share that code. A name must match exactly, case included. For a code only the query is
// upper-cased, so "zk120" and "Zk120" match the upper-case "ZK120". When nothing matches, the
// result is nullptr.
const FindingRow* find_row(std::string_view code_or_name) {
  for (const FindingRow* row : kCodeRows) {
    if (row->name == code_or_name) return row;
    // Lengths are compared first because the three-iterator std::equal reads as many characters of
    // the row's code as the query has.
    if (row->code.size() == code_or_name.size() &&
        std::equal(code_or_name.begin(), code_or_name.end(), row->code.begin(),
                   [](char a, char b) { return upper_ascii(a) == b; })) {
      return row;
    }
  }
  return nullptr;
}

// One row per code, sorted by code: the first row in table order for each.
std::span<const FindingRow* const> code_rows() { return kCodeRows; }

// Concatenates the pieces in order, each piece's text appended times times; a piece with empty
// text adds nothing whatever its count. In a numbered piece, each '@' in copy i becomes 'A' + i %
// 26. The nine LINKS copies name DB0AA to DB0AI, the 26 ST copies use keys A to Z, and the 400
// topic heads run TA to TZ and then start again at TA.
std::string example_bytes(const Example& example) {
  std::string bytes;
  for (const ExamplePiece& piece : example.pieces) {
    for (std::uint32_t i = 0; i < piece.times && !piece.text.empty(); ++i) {
      // at marks where this copy starts, so only its own '@' characters are replaced and earlier
      // copies keep their letters.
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

// Returns only the row's severity; other_severity is not consulted here.
Severity default_severity(FindingKind kind) { return row_of(kind).severity; }

// True when the name is among the first count entries of the row's argument list. report_finding
// uses this to decide whether to add the written value.
bool takes_arg(FindingKind kind, Arg name) {
  const ArgList& list = row_of(kind).arguments;
  return std::find(list.names.begin(), list.names.begin() + list.count, name) !=
         list.names.begin() + list.count;
}

// Setting a name that is already held replaces its value, so two calls leave one entry holding the
// later value. A new name is appended.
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

// A linear search over the held entries, returning nullptr for an absent name so that callers can
// tell an absent value from an empty one.
const std::string* FindingArgs::find(Arg name) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (names_[i] == name) return &values_[i];
  }
  return nullptr;
}

// An absent name reads as an empty view. The view refers to the stored string, so it holds only
// while this FindingArgs lives and that value is not set again.
std::string_view FindingArgs::text(Arg name) const {
  const std::string* value = find(name);
  return value != nullptr ? std::string_view(*value) : std::string_view();
}

// Parses a base-10 number from the start of the text: "12abc" gives 12 and "-3" gives -3. An
// absent or empty value, a leading blank or '+', a "$030C" address or a number beyond the int64
// range gives 0, because from_chars changes n only on success.
std::int64_t FindingArgs::number(Arg name) const {
  const std::string_view value = text(name);
  std::int64_t n = 0;
  std::from_chars(value.data(), value.data() + value.size(), n);
  return n;
}

}  // namespace zenk
