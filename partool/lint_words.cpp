#include "partool/lint_words.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "block/keyword_table.h"
#include "compiler/compile_line.h"
#include "partool/nearest_name.h"

namespace zenk::par {

std::string name_of(std::uint16_t type) {
  return type >= 1 && type <= kKeywordCount ? std::string(keyword_name(type)) : std::string();
}

namespace {

struct Words {
  bool de;
  std::string_view pick(std::string_view en, std::string_view german) const {
    return de ? german : en;
  }
};

// The parts one after the other, in a string given its room at once: a
// message made for each of many thousands of findings is built without
// a string for every part.
std::string join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) out += part;
  return out;
}

std::string range_text(const Words& w, std::int64_t low, std::int64_t high) {
  return std::to_string(low) + std::string(w.pick(" to ", " bis ")) + std::to_string(high);
}

// The range a refused number had to lie in.
std::pair<std::int64_t, std::int64_t> number_range(std::uint16_t type,
                                                   std::uint16_t per_port_count) {
  switch (keyword_kind(type, per_port_count)) {
    case KeywordKind::Number: {
      const std::uint16_t high = maximum_of(type);
      return {minimum_of(type), high == 0 ? 0xFFFF : high};
    }
    case KeywordKind::PerPort: return {-0x8000, 0xFFFF};
    default: return {0, 0};
  }
}

std::string help_message_of(const Finding& f, const Words& w) {
  const std::string topic = "'" + f.word + "'";
  switch (f.kind) {
    case FindingKind::HelpWideLine:
      return std::string(w.pick("line too wide for the help window in topic ",
                                "Zeile zu breit f\x81r das Hilfefenster im Stichwort ")) +
             topic +
             std::string(w.pick(": at most 69 characters, carets not counted",
                                ": h\x94"
                                "chstens 69 Zeichen, ohne die Dachzeichen"));
    case FindingKind::HelpLongTopic:
      return std::string(w.pick("topic ", "Stichwort ")) + topic +
             std::string(w.pick(" is longer than the 161 lines a topic can show",
                                " ist l\x84nger als die 161 Zeilen, die ein Text zeigen kann"));
    case FindingKind::HelpLongHead:
      return std::string(w.pick("topic head ", "Stichwortzeile ")) + topic +
             std::string(w.pick(" is too long; the index keeps 10 characters",
                                " ist zu lang; der Index beh\x84lt 10 Zeichen"));
    case FindingKind::HelpBlankPage:
      return std::string(w.pick("a page of topic ", "eine Seite des Stichworts ")) + topic +
             std::string(w.pick(" holds only blank lines", " enth\x84lt nur leere Zeilen"));
    case FindingKind::HelpPageLength:
      return std::string(w.pick("the last page of topic ", "die letzte Seite des Stichworts ")) +
             topic +
             std::string(w.pick(" holds a single line; pages have 18 lines",
                                " hat nur eine Zeile; Seiten haben 18 Zeilen"));
    case FindingKind::HelpDuplicate:
      return join({w.pick("topic ", "Stichwort "), topic,
                   w.pick(" is defined again; line ", " ist doppelt; Zeile "),
                   std::to_string(f.other_line), w.pick(" defines it first", " hat es zuerst")});
    case FindingKind::HelpDuplicateFirst:
      return join({w.pick("topic ", "Stichwort "), topic,
                   w.pick(" is defined here first; line ", " steht hier zuerst; Zeile "),
                   std::to_string(f.other_line),
                   w.pick(" defines it again", " hat es noch einmal")});
    case FindingKind::HelpUnknownReference: {
      std::string text = std::string(w.pick("reference ", "Verweis ")) + "^" + f.word + "^" +
                         std::string(w.pick(" names no topic", " nennt kein Stichwort"));
      if (!f.after.empty())
        text += std::string(w.pick("; did you mean ", "; meinten Sie ")) + f.after + "?";
      return text;
    }
    case FindingKind::HelpLongReference:
      return std::string(w.pick("reference too long; a topic has at most 10 characters",
                                "Verweis zu lang; ein Stichwort hat h\x94"
                                "chstens 10 Zeichen"));
    case FindingKind::HelpUnclosedReference:
      return std::string(w.pick("reference not closed by a \"^\" on its line",
                                "Verweis nicht mit \"^\" auf seiner Zeile geschlossen"));
    case FindingKind::HelpNoRoom:
      return std::string(w.pick("the help file needs ", "die Hilfedatei braucht ")) +
             std::to_string(f.high) +
             std::string(w.pick(" more bytes before its first topic: add ",
                                " Bytes mehr vor dem ersten Stichwort: ")) +
             std::to_string(f.low) +
             std::string(w.pick(f.low == 1 ? " line of 70 blanks above line 1"
                                           : " lines of 70 blanks above line 1",
                                f.low == 1 ? " Zeile mit 70 Leerzeichen vor Zeile 1 einf\x81gen"
                                           : " Zeilen mit 70 Leerzeichen vor Zeile 1 einf\x81gen"));
    case FindingKind::HelpOffsetTooLarge:
      return std::string(w.pick("the help file is too large: offset ",
                                "die Hilfedatei ist zu gro\xE1: Offset ")) +
             std::to_string(f.high) +
             std::string(w.pick(" does not fit the index's 7 digits",
                                " passt nicht in die 7 Stellen des Index"));
    case FindingKind::HelpCtrlZInIndex:
      return std::string(w.pick("a Ctrl-Z at offset ", "ein Strg-Z bei Offset ")) +
             std::to_string(f.high) +
             std::string(
                 w.pick(" lies where the index goes; the file is not indexed",
                        " liegt, wo der Index hingeh\x94rt; die Datei wird nicht indiziert"));
    case FindingKind::HelpTooManyTopics:
      return std::string(w.pick("more topics than the index takes (",
                                "mehr Stichworte, als der Index fasst (")) +
             std::to_string(f.high) + ")";
    default: return {};
  }
}

// What a refused or idle line left in the block: nothing, or, where the
// handler had stored before it gave up, the field and what it holds now.
std::string left_behind(const Finding& f, const Words& w, std::string_view nothing) {
  if (f.field.empty()) return std::string(nothing);
  return join({w.pick("; yet ", "; dennoch enth\x84lt "), f.field,
               w.pick(" now holds ", " jetzt "), f.after});
}

// An I/O address as zenk prints it: "$030C".
std::string hex_address(std::int64_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value));
  return text;
}

// The same as ZENK_PORTS writes it: "0x30c".
std::string hex_c(std::int64_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

// Which port, slot, list, cell or text of a keyword a line set, where it
// has several.
std::string slot_label(const Finding& f, const Words& w) {
  if (f.port < 0) return {};
  const std::string n = std::to_string(f.port);
  switch (f.type) {
    case kw::ST: {
      std::string key(1, static_cast<char>(f.port >> 8));
      if ((f.port & 0xFF) != 0) key += static_cast<char>(f.port & 0xFF);
      return " " + key;
    }
    case kw::SATTRIB: return std::string(w.pick(" cell ", " Zelle ")) + n;
    case kw::LINKS: return std::string(w.pick(" entry ", " Eintrag ")) + n;
    case kw::BADRESS: return std::string(w.pick(" list ", " Liste ")) + n;
    case kw::WRITE: return std::string(w.pick(" slot ", " Platz ")) + n;
    case kw::BTEXT: return std::string(w.pick(" beacon ", " Bake ")) + n;
    default: return std::string(w.pick(" port ", " Port ")) + n;
  }
}

// A line whose value lacks what the keyword needs.
std::string no_effect_message(const Finding& f, const Words& w) {
  const std::string nothing =
      left_behind(f, w, w.pick("; the line changes nothing", "; die Zeile \x84ndert nichts"));
  switch (f.type) {
    case kw::ST:
      return std::string(
                 w.pick("ST needs a key, a letter or digit and then a blank or a digit; ",
                        "ST braucht einen Schl\x81ssel, einen Buchstaben oder eine Ziffer und "
                        "dahinter ein Leerzeichen oder eine Ziffer; ")) +
             f.before + std::string(w.pick(" is none", " ist keiner")) + nothing;
    case kw::SATTRIB:
      return std::string(w.pick("SATTRIB needs a cell number before its colour",
                                "SATTRIB braucht eine Zellennummer vor der Farbe")) +
             nothing;
    case kw::LINKS:
      return std::string(w.pick("LINKS needs a station and its route",
                                "LINKS braucht eine Station und ihren Weg")) +
             nothing;
    case kw::CONNECT:
    case kw::MYCALL:
    case kw::MCALLS:
    case kw::CNOT:
    case kw::BADRESS:
      return name_of(f.type) + std::string(w.pick(" names no address", " nennt keine Adresse")) +
             nothing;
    case kw::BTEXT:
    case kw::L2CTEXT:
      return name_of(f.type) + std::string(w.pick(" has no text", " hat keinen Text")) + nothing;
    default:
      return name_of(f.type) + std::string(w.pick(" has no value", " hat keinen Wert")) + nothing;
  }
}

std::string message_text(const Finding& f, const Words& w, std::uint16_t per_port_count) {
  const std::string key = name_of(f.type);
  if (f.kind >= FindingKind::HelpWideLine && f.kind <= FindingKind::HelpTooManyTopics) {
    return help_message_of(f, w);
  }
  const std::string& value = f.before;
  switch (f.kind) {
    case FindingKind::UnknownKeyword: {
      std::string text =
          std::string(w.pick("unknown keyword ", "unbekanntes Schl\x81sselwort ")) + f.word;
      const std::string near = nearest_keyword(f.word);
      if (!near.empty())
        text += std::string(w.pick("; did you mean ", "; gemeint ist wohl ")) + near + "?";
      return text;
    }
    case FindingKind::TooHigh:
    case FindingKind::TooLow: {
      auto [low, high] = number_range(f.type, per_port_count);
      const bool too_high = f.kind == FindingKind::TooHigh;
      if (low == 0 && high == 0) {
        return key + ": " + value +
               std::string(too_high ? w.pick(" is too high", " ist zu hoch")
                                    : w.pick(" is too low", " ist zu niedrig")) +
               left_behind(f, w, w.pick("; the line changes nothing", "; die Zeile \x84ndert nichts"));
      }
      return key + std::string(w.pick(" takes ", " nimmt ")) + range_text(w, low, high) + "; " +
             value +
             std::string(too_high ? w.pick(" is too high", " ist zu hoch")
                                  : w.pick(" is too low", " ist zu niedrig")) +
             left_behind(f, w, w.pick(", the field keeps its value", ", das Feld beh\x84lt seinen Wert"));
    }
    case FindingKind::BadValue:
      return key + std::string(w.pick(": cannot read the value ", ": der Wert ")) + value +
             std::string(w.pick("", " ist nicht lesbar")) +
             left_behind(f, w, w.pick("; the field keeps its value", "; das Feld beh\x84lt seinen Wert"));
    case FindingKind::ValueCut:
      if (f.after.empty()) {
        return key + std::string(w.pick(" holds ", " fasst ")) +
               (f.high == 1
                    ? std::string(w.pick("one address", "eine Adresse"))
                    : std::to_string(f.high) + std::string(w.pick(" addresses", " Adressen"))) +
               std::string(w.pick("; the rest of the line is dropped: ",
                                  "; der Rest der Zeile f\x84llt weg: ")) +
               value;
      }
      if (f.high != 0) {
        return key + std::string(w.pick(" holds ", " fasst ")) + std::to_string(f.high) +
               std::string(
                   w.pick(" characters; the text is cut to \"", " Zeichen; der Text wird zu \"")) +
               f.after + "\"";
      }
      return key + ": " + value + std::string(w.pick(" is stored as ", " wird als ")) + f.after +
             std::string(w.pick("", " gespeichert"));
    case FindingKind::ReadInPart:
      return key + std::string(w.pick(" reads ", " liest ")) + f.after +
             std::string(w.pick("; the rest of the line is never read: ",
                                "; der Rest der Zeile wird nie gelesen: ")) +
             value;
    case FindingKind::NoSuchPort:
      return key + std::string(w.pick(" sets ports 0 to ", " setzt die Ports 0 bis ")) +
             std::to_string(f.high) + std::string(w.pick("; port ", "; Port ")) +
             std::to_string(f.port) +
             std::string(w.pick(" does not exist", " gibt es nicht")) +
             left_behind(f, w, w.pick(", so the line changes nothing", ", die Zeile \x84ndert nichts"));
    case FindingKind::OutsidePortLimit:
      return key + std::string(w.pick(" of port ", " von Port ")) + std::to_string(f.port) +
             std::string(w.pick(" should lie in ", " sollte in ")) +
             range_text(w, f.low, f.high == 0 ? 0xFFFF : f.high) +
             std::string(w.pick("; ", " liegen; ")) + f.after +
             std::string(w.pick(" is stored as read", " wird gespeichert, wie es ist"));
    case FindingKind::IgnoredKeyword:
      return key +
             std::string(w.pick(" is read and ignored", " wird gelesen und \x81"
                                                       "bergangen")) +
             left_behind(f, w, w.pick("; the line changes nothing", "; die Zeile \x84ndert nichts"));
    case FindingKind::SetAgain:
      return join({key, slot_label(f, w), w.pick(" set again; line ", " erneut gesetzt; Zeile "),
                   std::to_string(f.other_line),
                   w.pick(" is overridden", " ist damit wirkungslos")});
    case FindingKind::SetEarlier:
      return join({key, slot_label(f, w),
                   w.pick(" is set here first; line ", " wird hier zuerst gesetzt; Zeile "),
                   std::to_string(f.other_line), w.pick(" sets it again", " setzt es erneut")});
    case FindingKind::Abbreviation: {
      const std::string other = name_of(f.other_type);
      std::string text = f.word + std::string(w.pick(" selects ", " w\x84hlt ")) + key;
      if (is_ignored_keyword(f.type)) {
        text += std::string(w.pick(", which is ignored",
                                   ", das \x81"
                                   "bergangen wird"));
      }
      return text + std::string(w.pick("; write ", "; f\x81r ")) + other +
             std::string(w.pick(" in full if you meant it", " das Wort ausschreiben"));
    }
    case FindingKind::StoreFull:
      return std::string(w.pick("the standard-text store is full (",
                                "der Standardtextspeicher ist voll (")) +
             std::to_string(f.low) + std::string(w.pick(" of ", " von ")) + std::to_string(f.high) +
             std::string(w.pick(" bytes free); this text is lost",
                                " Bytes frei); dieser Text geht verloren"));
    case FindingKind::SemicolonInText:
      return key +
             std::string(w.pick(": the \";\" begins a comment and ends the text here",
                                ": das \";\" beginnt einen Kommentar und beendet hier den Text"));
    case FindingKind::LongLine:
      return std::string(
          w.pick("the line is longer than 140 characters; the rest from here is "
                 "compiled as a line of its own",
                 "die Zeile ist l\x84nger als 140 Zeichen; der Rest ab hier wird als "
                 "eigene Zeile \x81"
                 "bersetzt"));
    case FindingKind::AfterCtrlZ:
      return std::string(
                 w.pick("Ctrl-Z ends the file here; the ", "Strg-Z beendet hier die Datei; die ")) +
             std::to_string(f.high) +
             std::string(
                 w.pick(" bytes behind it are never read", " Bytes dahinter werden nie gelesen"));
    case FindingKind::Utf8:
      return std::string(w.pick("UTF-8 sequence ", "UTF-8-Folge ")) + f.before +
             std::string(w.pick("; the terminal reads code page 437 and shows ",
                                "; das Terminal liest Codepage 437 und zeigt ")) +
             f.after + std::string(w.pick(" instead", " an"));
    case FindingKind::Adjusted:
      return f.field + std::string(w.pick(" changed from ", " ge\x84ndert von ")) + f.before +
             std::string(w.pick(" to ", " auf ")) + f.after +
             std::string(w.pick(" after the lines were read", " nach dem Lesen der Zeilen"));
    case FindingKind::ListEntryDropped:
      return key + std::string(w.pick(" has numbers 0 to ", " hat die Nummern 0 bis ")) +
             std::to_string(f.high) + "; " + std::to_string(f.port) +
             std::string(w.pick(" does not exist", " gibt es nicht")) +
             left_behind(f, w, w.pick(", so the line changes nothing", ", die Zeile \x84ndert nichts"));
    case FindingKind::NoEffect: return no_effect_message(f, w);
    case FindingKind::SerialPairMissing:
      return join({key, " ", f.type == kw::COMBASE ? hex_address(f.high) : std::to_string(f.high),
                   w.pick(" is given without ", " steht ohne "), name_of(f.other_type),
                   w.pick(": zenk says \"Fatal:\" and falls back to COM1 (COMBASE $03F8, COMINT 4)",
                          ": zenk meldet \"Fatal:\" und nimmt COM1 (COMBASE $03F8, COMINT 4)")});
    case FindingKind::SccAddressNotBy8:
      return join({"SCCBASE ", hex_address(f.high),
                   w.pick(" is not a multiple of 8; the card is not tested and its channels are "
                          "set to 0",
                          " ist nicht durch 8 teilbar; die Karte wird nicht gepr\x81"
                          "ft, ihre Kan\x84le werden auf 0 gesetzt")});
    case FindingKind::SccAddressNotBy32:
      return join({w.pick("a digipeater card needs an SCCBASE that is a multiple of 32, not ",
                          "eine Digipeater-Karte braucht eine durch 32 teilbare SCCBASE, nicht "),
                   hex_address(f.high),
                   w.pick("; its channels are set to 0", "; ihre Kan\x84le werden auf 0 gesetzt")});
    case FindingKind::SccCardNotFound:
      return join({w.pick("no SCC card answers at SCCBASE ", "keine SCC-Karte antwortet bei SCCBASE "),
                   hex_address(f.high),
                   w.pick("; its channels are set to 0", "; ihre Kan\x84le werden auf 0 gesetzt")});
    case FindingKind::SccCardOnEmptyBus:
      return join({w.pick("no SCC card answers at SCCBASE ", "keine SCC-Karte antwortet bei SCCBASE "),
                   hex_address(f.high),
                   w.pick(" on the empty bus lint probes, so its channels are set to 0; describe "
                          "the card with ZENK_PORTS=sim:user@",
                          " auf dem leeren Bus, den lint pr\x81"
                          "ft, also werden ihre Kan\x84le auf 0 gesetzt; die Karte mit "
                          "ZENK_PORTS=sim:user@"),
                   hex_c(f.high),
                   w.pick("/2 (or in the page's ports box)",
                          "/2 beschreiben (auf der Seite im Feld der Ports)")});
    case FindingKind::SccOddChannels:
      return join({w.pick("the card at SCCBASE ", "die Karte bei SCCBASE "), hex_address(f.high),
                   w.pick(" answers with an odd number of channels (", " meldet eine ungerade "
                                                                        "Zahl von Kan\x84len ("),
                   std::to_string(f.low),
                   w.pick("); its channels are set to 0", "); ihre Kan\x84le werden auf 0 gesetzt")});
    case FindingKind::SccWrongCard:
      return join({w.pick("a latch or memory, not an SCC card, answers at SCCBASE ",
                          "ein Latch oder Speicher, keine SCC-Karte, antwortet bei SCCBASE "),
                   hex_address(f.high),
                   w.pick("; its channels are set to 0", "; ihre Kan\x84le werden auf 0 gesetzt")});
    case FindingKind::SccPortsUnreachable:
      return join({w.pick("the I/O ports cannot be reached here; the card at SCCBASE ",
                          "die I/O-Ports sind hier nicht erreichbar; die Karte bei SCCBASE "),
                   hex_address(f.high),
                   w.pick(" cannot be tested", " kann nicht gepr\x81"
                                               "ft werden")});
    case FindingKind::NoInterface:
      return std::string(
          w.pick("no SCC channel and no serial port leave the terminal without an interface; "
                 "zenk switches COM1 on",
                 "ohne SCC-Kanal und ohne seriellen Port hat das Terminal keine Schnittstelle; "
                 "zenk schaltet COM1 ein"));
    case FindingKind::CauseOfChange:
      return join({key, w.pick(" set here makes zenk change ", " hier gesetzt l\x84sst zenk "),
                   f.field, w.pick("", " \x84ndern")});
    case FindingKind::LinkTableFull:
      return std::string(w.pick("the link table holds ", "die Link-Tabelle fasst ")) +
             std::to_string(f.high) +
             std::string(
                 w.pick(" stations and is full; LINKS ", " Stationen und ist voll; LINKS ")) +
             value + std::string(w.pick(" is lost", " geht verloren")) + left_behind(f, w, "");
    case FindingKind::ParameterCheck: return f.before;
    case FindingKind::PasswordCut:
      return std::string(w.pick("password line ", "Passwortzeile ")) + std::to_string(f.line) +
             std::string(w.pick(" has ", " hat ")) + std::to_string(f.low) +
             std::string(w.pick(" characters; its field keeps ", " Zeichen; ihr Feld beh\x84lt ")) +
             std::to_string(f.high);
    default: break;
  }
  return {};
}

}  // namespace

std::string message_of(const Finding& f, bool german, std::uint16_t per_port_count) {
  return message_text(f, Words{german}, per_port_count);
}

}  // namespace zenk::par
