#include "partool/lint.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "compiler/compile_line.h"
#include "compiler/ini_reader.h"
#include "hardware/scc_probe.h"
#include "hardware/serial_port.h"
#include "helpindex/help_index.h"
#include "partool/block_check.h"
#include "partool/block_diff.h"
#include "partool/lint_codes.h"
#include "partool/par_file.h"
#include "platform/console.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"
#include "platform/data_files.h"
#include "platform/ports.h"

namespace zenk::par {

namespace {

constexpr int kClean = 0;
constexpr int kErrors = 1;
constexpr int kTrouble = 2;
constexpr const char* kHome = "/lint/";
constexpr unsigned char kCtrlZ = 0x1A;
// What a comment that silences findings on its line begins with.
constexpr std::string_view kIgnoreMark = "lint: ignore=";

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The edit distance of a and b when it is below limit, else limit: a word
// too far from every name costs a glance at the lengths, and a row whose
// every entry has reached the limit ends the count.
std::size_t edit_distance_below(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit) return limit;
  std::array<std::size_t, 64> row_storage;
  std::vector<std::size_t> long_row;
  std::size_t* row = row_storage.data();
  if (b.size() + 1 > row_storage.size()) {
    long_row.resize(b.size() + 1);
    row = long_row.data();
  }
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least >= limit) return limit;
  }
  return std::min(row[b.size()], limit);
}

// The candidate nearest to a word: fewer than three edits away, and no more
// than one edit for every three characters of the candidate's name; the
// first of equally near ones.
class Nearest {
 public:
  explicit Nearest(const std::string& word) : wanted_(upper(word)) {
    for (char c : wanted_) ++letters_[static_cast<unsigned char>(c)];
  }
  // name is compared as upper case; shown is what is kept.
  void consider(std::string_view name, std::string_view shown) {
    // Each edit changes at most two letters of the word's bag of letters,
    // so half the letters the two do not share is a floor of the distance:
    // most names are told apart by it without the full count.
    // The lengths alone may tell: every edit changes the length by one at
    // most.
    const std::size_t apart =
        wanted_.size() > name.size() ? wanted_.size() - name.size() : name.size() - wanted_.size();
    if (apart >= best_distance_) return;
    std::size_t shared = 0;
    for (char c : name) shared += letters_[static_cast<unsigned char>(c)]-- > 0 ? 1 : 0;
    for (char c : name) ++letters_[static_cast<unsigned char>(c)];
    const std::size_t unshared = wanted_.size() + name.size() - 2 * shared;
    if ((unshared + 1) / 2 >= best_distance_) return;
    const std::size_t d = edit_distance_below(wanted_, name, best_distance_);
    if (d < best_distance_ && d * 3 <= std::max<std::size_t>(name.size(), 3)) {
      best_distance_ = d;
      best_ = shown;
    }
  }
  const std::string& best() const { return best_; }

 private:
  std::string wanted_;
  std::array<int, 256> letters_{};  // how often each byte stands in the word
  std::string best_;
  std::size_t best_distance_ = 3;
};

// Collects the compiler's findings and pairs the lines that set the same
// field twice.
class LintSink final : public FindingSink {
 public:
  void report(Finding finding) override {
    finding.text = {};  // it points into the compile's line buffer
    findings.push_back(std::move(finding));
  }
  void stored(std::uint16_t type, int index, unsigned line, unsigned column) override {
    auto [it, fresh] = last_.try_emplace({type, index}, Place{line, column});
    if (fresh) return;
    const Place earlier = it->second;
    it->second = Place{line, column};
    if (earlier.line == line) return;
    Finding again;
    again.kind = FindingKind::SetAgain;
    again.severity = Severity::Warning;
    again.line = line;
    again.first_column = again.last_column = column;
    again.type = type;
    again.port = index;
    again.other_line = earlier.line;
    Finding note = again;
    note.kind = FindingKind::SetEarlier;
    note.severity = Severity::Note;
    note.line = earlier.line;
    note.first_column = note.last_column = earlier.column;
    note.other_line = line;
    findings.push_back(std::move(note));
    findings.push_back(std::move(again));
  }
  std::vector<Finding> findings;

  struct Place {
    unsigned line;
    unsigned column;
  };
  // The last line that stored a value of the keyword, any port or slot.
  std::optional<Place> last_set(std::uint16_t type) const {
    std::optional<Place> found;
    for (auto it = last_.lower_bound({type, INT32_MIN});
         it != last_.end() && it->first.first == type; ++it) {
      if (!found || it->second.line > found->line) found = it->second;
    }
    return found;
  }

 private:
  std::map<std::pair<std::uint16_t, int>, Place> last_;
};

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

std::string name_of(std::uint16_t type) {
  return type >= 1 && type <= kKeywordCount ? std::string(keyword_name(type)) : std::string();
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
             std::string(w.pick(": at most 68 characters, carets not counted",
                                ": h\x94"
                                "chstens 68 Zeichen, ohne die Dachzeichen"));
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
      std::string(w.pick("; the line changes nothing", "; die Zeile \x84ndert nichts"));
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

std::string message_of(const Finding& f, const Words& w, std::uint16_t per_port_count) {
  const std::string key = name_of(f.type);
  if (f.kind >= FindingKind::HelpWideLine) return help_message_of(f, w);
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
               std::string(w.pick("; the line changes nothing", "; die Zeile \x84ndert nichts"));
      }
      return key + std::string(w.pick(" takes ", " nimmt ")) + range_text(w, low, high) + "; " +
             value +
             std::string(too_high ? w.pick(" is too high", " ist zu hoch")
                                  : w.pick(" is too low", " ist zu niedrig")) +
             std::string(w.pick(", the field keeps its value", ", das Feld beh\x84lt seinen Wert"));
    }
    case FindingKind::BadValue:
      return key + std::string(w.pick(": cannot read the value ", ": der Wert ")) + value +
             std::string(w.pick("; the field keeps its value",
                                " ist nicht lesbar; das Feld beh\x84lt seinen Wert"));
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
             std::string(w.pick(" does not exist, so the line changes nothing",
                                " gibt es nicht, die Zeile \x84ndert nichts"));
    case FindingKind::OutsidePortLimit:
      return key + std::string(w.pick(" of port ", " von Port ")) + std::to_string(f.port) +
             std::string(w.pick(" should lie in ", " sollte in ")) +
             range_text(w, f.low, f.high == 0 ? 0xFFFF : f.high) +
             std::string(w.pick("; ", " liegen; ")) + f.after +
             std::string(w.pick(" is stored as read", " wird gespeichert, wie es ist"));
    case FindingKind::IgnoredKeyword:
      return key + std::string(w.pick(" is read and ignored; the line changes nothing",
                                      " wird gelesen und \x81"
                                      "bergangen; die Zeile \x84ndert nichts"));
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
             std::string(w.pick(" does not exist, so the line changes nothing",
                                " gibt es nicht, die Zeile \x84ndert nichts"));
    case FindingKind::NoEffect: return no_effect_message(f, w);
    case FindingKind::LinkTableFull:
      return std::string(w.pick("the link table holds ", "die Link-Tabelle fasst ")) +
             std::to_string(f.high) +
             std::string(
                 w.pick(" stations and is full; LINKS ", " Stationen und ist voll; LINKS ")) +
             value + std::string(w.pick(" is lost", " geht verloren"));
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

// The physical lines of a file up to its Ctrl-Z: where each begins is found
// once, and a line's text (its CRs dropped) is made only when a finding
// needs it, so a large file with few findings costs one pass over it.
class FileLines {
 public:
  explicit FileLines(std::string_view bytes)
      : text_(bytes.substr(0, bytes.find(static_cast<char>(kCtrlZ)))) {
    starts_.push_back(0);
    // An empty view may have no data at all, which memchr must not be given.
    for (const char *p = text_.data(), *end = p + text_.size(); p != end;) {
      const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (found == nullptr) break;
      p = static_cast<const char*>(found) + 1;
      starts_.push_back(static_cast<std::size_t>(p - text_.data()));
    }
  }

  std::size_t size() const { return starts_.size(); }

  // False when line number (from 1) cannot hold a "lint: ignore=" comment,
  // as most lines cannot: then no copy of the line is needed to know. A CR
  // inside the line, which the copy drops, could split the mark.
  bool may_silence(std::size_t number) const {
    const std::size_t begin = starts_[number - 1];
    const std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    std::string_view raw = text_.substr(begin, end - begin);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    return raw.find(kIgnoreMark) != std::string_view::npos ||
           raw.find('\r') != std::string_view::npos;
  }

  // Line number (from 1), without its line end and CRs.
  std::string line(std::size_t number) const {
    const std::size_t begin = starts_[number - 1];
    const std::size_t end = number < starts_.size() ? starts_[number] - 1 : text_.size();
    std::string out;
    out.reserve(end - begin);
    for (char c : text_.substr(begin, end - begin)) {
      if (c != '\r') out += c;
    }
    return out;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

// What only the bytes show: UTF-8 sequences and bytes behind a Ctrl-Z.
void scan_bytes(std::string_view bytes, std::vector<Finding>& out) {
  unsigned line = 1, column = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == kCtrlZ) {
      const std::string_view rest = bytes.substr(i + 1);
      if (rest.find_first_not_of(" \r\n\t\x1A") != std::string_view::npos) {
        Finding f;
        f.kind = FindingKind::AfterCtrlZ;
        f.severity = Severity::Warning;
        f.line = line;
        f.first_column = f.last_column = column;
        f.high = static_cast<std::int64_t>(rest.size());
        out.push_back(std::move(f));
      }
      return;
    }
    if (c == '\n') {
      ++line;
      column = 1;
      continue;
    }
    if (c == '\r') continue;
    std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    bool sequence = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; sequence && k < length; ++k) {
      sequence = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (sequence) {
      Finding f;
      f.kind = FindingKind::Utf8;
      f.severity = Severity::Warning;
      f.line = line;
      f.first_column = column;
      f.last_column = column + static_cast<unsigned>(length) - 1;
      for (std::size_t k = 0; k < length; ++k) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i + k]));
        f.before += std::string(k ? " " : "") + hex;
      }
      f.after = std::string(bytes.substr(i, length));  // shown as code page 437
      out.push_back(std::move(f));
      i += length - 1;
      column += static_cast<unsigned>(length);
      continue;
    }
    ++column;
  }
}

// The keyword a field of the difference list names ("HBAUD[2]" names HBAUD).
std::uint16_t keyword_of_field(const std::string& field) {
  const std::string name = field.substr(0, field.find_first_of("[ ("));
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    if (keyword_name(type) == name) return type;
  }
  return 0;
}

// A field changed after the lines were read: a warning at the line that set
// the value the change undid, a note where it only completed a value the
// INI left unset.
void place_adjusted(const LintSink& sink, Finding& f) {
  if (f.kind != FindingKind::Adjusted || f.line != 0) return;
  f.type = keyword_of_field(f.field);
  const std::optional<LintSink::Place> set = f.type != 0 ? sink.last_set(f.type) : std::nullopt;
  if (set) {
    f.severity = Severity::Warning;
    f.line = set->line;
    f.first_column = f.last_column = set->column;
  } else {
    f.severity = Severity::Note;
  }
}

// The offset in SCC.PAR of the field a line's finding is about, where its
// keyword has a field: the port's word of a per-port array.
void place_field(Finding& f) {
  if (f.offset || f.line == 0 || f.type == 0 || f.type > kKeywordCount) return;
  const KeywordRule& rule = keyword_rule(f.type);
  if (rule.offset == kNoField) return;
  std::size_t at = rule.offset;
  if (rule.per_port && f.port > 0 && 2 * static_cast<std::size_t>(f.port) < rule.size) {
    at += 2 * static_cast<std::size_t>(f.port);
  }
  f.offset = at;
}

// Every field the step changed, as Adjusted findings.
void report_changes(const std::array<std::uint8_t, kBlockSize>& before, BlockView after,
                    std::vector<Finding>& out) {
  std::array<std::uint8_t, kBlockSize> copy = before;
  BlockView old_view(std::span<std::uint8_t, kBlockSize>(copy.data(), kBlockSize));
  for (const std::string& line : diff_blocks(old_view, after)) {
    Finding f;
    f.kind = FindingKind::Adjusted;
    f.severity = Severity::Warning;
    const std::size_t colon = line.find(':');
    f.field = line.substr(0, colon);
    if (colon != std::string::npos) {
      const std::string rest = line.substr(colon + 1);
      const std::size_t arrow = rest.find(" -> ");
      f.before =
          rest.substr(rest.find_first_not_of(' '),
                      arrow == std::string::npos ? rest.npos : arrow - rest.find_first_not_of(' '));
      if (arrow != std::string::npos) f.after = rest.substr(arrow + 4);
    }
    out.push_back(std::move(f));
  }
}

}  // namespace

namespace {

struct HelpSink final : FindingSink {
  std::vector<Finding> findings;
  void report(Finding finding) override { findings.push_back(std::move(finding)); }
  void stored(std::uint16_t, int, unsigned, unsigned) override {}
};

// Reading and writing over bytes held in memory.
class MemoryCursor {
 public:
  long read(std::string_view data, char* buffer, std::size_t size) {
    if (position_ >= data.size()) return 0;
    const std::size_t n = std::min(size, data.size() - position_);
    std::memcpy(buffer, data.data() + position_, n);
    position_ += n;
    return static_cast<long>(n);
  }
  void write(std::string& data, const char* bytes, std::size_t size) {
    if (position_ == data.size()) {
      data.append(bytes, size);  // the usual case, without filling first
    } else {
      if (data.size() < position_ + size) data.resize(position_ + size);
      std::memcpy(data.data() + position_, bytes, size);
    }
    position_ += size;
  }
  void seek(std::uint64_t offset) { position_ = static_cast<std::size_t>(offset); }

 private:
  std::size_t position_ = 0;
};

// The one file the indexer works on, held by the caller: lint's copy of the
// help file, read in place. Whatever name is opened, this file answers; its
// new version lives in memory, taken room for at once, and is dropped.
class HelpFileInMemory final : public platform::FileSystem {
 public:
  explicit HelpFileInMemory(std::string_view bytes) : bytes_(bytes) {}

  using FileSystem::begin_replace;
  platform::Opened<platform::File> open(const std::string&, platform::OpenMode) override {
    return std::unique_ptr<platform::File>(std::make_unique<OldFile>(bytes_));
  }
  platform::Opened<platform::Replacement> begin_replace(const std::string&,
                                                        const platform::NewFileAccess&,
                                                        platform::RenameSync) override {
    return std::unique_ptr<platform::Replacement>(std::make_unique<NewFile>(bytes_.size()));
  }
  std::optional<platform::FileStamp> modified(const std::string&) override { return std::nullopt; }
  bool remove(const std::string&) override { return false; }

 private:
  class OldFile final : public platform::File {
   public:
    explicit OldFile(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buffer, std::size_t size) override {
      return cursor_.read(bytes_, buffer, size);
    }
    bool write(const char*, std::size_t) override { return false; }
    bool seek(std::uint64_t offset) override {
      cursor_.seek(offset);
      return true;
    }

   private:
    std::string_view bytes_;
    MemoryCursor cursor_;
  };

  class NewFile final : public platform::Replacement {
   public:
    explicit NewFile(std::size_t expected) { bytes_.reserve(expected); }
    long read(char* buffer, std::size_t size) override {
      return cursor_.read(bytes_, buffer, size);
    }
    bool write(const char* data, std::size_t size) override {
      cursor_.write(bytes_, data, size);
      return true;
    }
    bool seek(std::uint64_t offset) override {
      cursor_.seek(offset);
      return true;
    }
    bool commit() override { return true; }

   private:
    std::string bytes_;
    MemoryCursor cursor_;
  };

  std::string_view bytes_;
};

// Runs the indexer over the help file in memory: the file lint read is
// never written.
struct HelpRun {
  HelpSink sink;
  std::unique_ptr<HelpIndexer> indexer;
};

std::unique_ptr<HelpRun> run_help_indexer(std::string_view bytes) {
  HelpFileInMemory fs(bytes);
  DataFiles files(fs, kHome);
  platform::StringConsole console;
  auto run = std::make_unique<HelpRun>();
  run->indexer = std::make_unique<HelpIndexer>(files, console);
  run->indexer->report_to(&run->sink);
  run->indexer->run();
  run->indexer->report_to(nullptr);
  return run;
}

// How many lines of 70 blanks must go above line 1 so that the index fits:
// each line moves every topic and may lengthen its offset in the index, so
// the count is tried on a copy until the indexer takes it.
std::int64_t blank_lines_needed(std::string_view bytes, std::int64_t shortfall) {
  const std::string blank_line =
      std::string(70, ' ') + (bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n");
  const auto per_line = static_cast<std::int64_t>(blank_line.size());
  std::int64_t lines = 0;
  for (int round = 0; round < 16 && shortfall > 0; ++round) {
    lines += (shortfall + per_line - 1) / per_line;
    std::string moved;
    moved.reserve(bytes.size() + static_cast<std::size_t>(lines * per_line));
    for (std::int64_t i = 0; i < lines; ++i) moved += blank_line;
    moved += bytes;
    shortfall = 0;
    const std::unique_ptr<HelpRun> run = run_help_indexer(moved);
    for (const Finding& f : run->sink.findings) {
      if (f.kind == FindingKind::HelpNoRoom) shortfall = f.high;
    }
  }
  return lines;
}

// The topic nearest to a reference. The names are upper-cased once, and
// each word is looked for once: a file may hold the same wrong reference
// thousands of times.
class NearestTopic {
 public:
  explicit NearestTopic(const HelpTopicTable& table) {
    for (int i = 0; i < table.count; ++i) {
      const std::string name = table.entries[i].keyword;
      names_.emplace_back(upper(name), name);
    }
  }
  const std::string& operator()(const std::string& word) {
    auto [it, fresh] = found_.try_emplace(word);
    if (fresh) {
      Nearest nearest(word);
      for (const auto& [folded, name] : names_) nearest.consider(folded, name);
      it->second = nearest.best();
    }
    return it->second;
  }

 private:
  std::vector<std::pair<std::string, std::string>> names_;  // upper-cased, as written
  std::map<std::string, std::string> found_;
};

// The help indexer's findings at the lines of the file lint read.
std::vector<Finding> help_findings(std::string_view bytes) {
  std::unique_ptr<HelpRun> run = run_help_indexer(bytes);
  if (run->sink.findings.empty()) return {};
  const HelpIndexer& indexer = *run->indexer;
  const FileLines lines(bytes);
  // The cross-reference check counts lines of the new file, whose index
  // area took the place of the first area_length() bytes.
  const auto before_area = static_cast<unsigned>(std::count(
      bytes.begin(),
      bytes.begin() +
          static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(indexer.area_length(), bytes.size())),
      '\n'));
  NearestTopic nearest_topic(indexer.topics());
  std::vector<Finding> out;
  out.reserve(run->sink.findings.size());
  for (Finding& f : run->sink.findings) {
    switch (f.kind) {
      case FindingKind::HelpUnknownReference:
      case FindingKind::HelpLongReference:
      case FindingKind::HelpUnclosedReference:
        f.line = f.line <= indexer.area_lines() ? 1 : f.line - indexer.area_lines() + before_area;
        break;
      case FindingKind::HelpNoRoom:
        f.low = blank_lines_needed(bytes, f.high);
        f.line = 1;
        break;
      default: break;
    }
    if (f.kind == FindingKind::HelpUnknownReference) f.after = nearest_topic(f.word);
    if (f.line != 0 && f.line <= lines.size()) {
      const std::string line = lines.line(f.line);
      std::size_t at = std::string::npos;
      if (f.kind == FindingKind::HelpUnknownReference) at = line.find("^" + f.word);
      if (at != std::string::npos) {
        f.first_column = static_cast<unsigned>(at + 1);
        f.last_column = static_cast<unsigned>(at + f.word.size() + 2);
      } else if (!line.empty()) {
        f.first_column = 1;
        f.last_column = static_cast<unsigned>(line.size());
      }
    }
    out.push_back(std::move(f));
  }
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
    return (a.line == 0 ? ~0u : a.line) < (b.line == 0 ? ~0u : b.line);
  });
  return out;
}

}  // namespace

std::string nearest_keyword(const std::string& word) {
  Nearest nearest(word);
  for (std::string_view name : kKeywordNames) nearest.consider(name, name);
  return nearest.best();
}

LintFileKind lint_file_kind(const std::string& name, std::string_view bytes) {
  const std::string base = upper(base_name(name));
  if (base.ends_with(".PAR")) return LintFileKind::Parameters;
  if (base.ends_with(".PWD")) return LintFileKind::Password;
  if (base.ends_with(".INI")) return LintFileKind::Ini;
  if (base.ends_with(".SCC")) return LintFileKind::HelpFile;
  return bytes.size() == kBlockSize ? LintFileKind::Parameters : LintFileKind::Ini;
}

std::vector<LintFinding> lint_bytes(const std::string& shown, std::string_view bytes,
                                    LintFileKind kind, bool german,
                                    const std::string& ports_setting) {
  const Words words{german};
  std::vector<LintFinding> result;
  if (kind == LintFileKind::HelpFile) {
    for (Finding& f : help_findings(bytes)) {
      std::string message = message_of(f, words, 0);
      std::string code(code_of(f.kind).code);
      result.push_back(LintFinding{shown, std::move(f), std::move(code), std::move(message)});
    }
    return result;
  }
  if (kind == LintFileKind::Parameters) {
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    for (const ParameterFault& fault : check_parameter_faults(data)) {
      LintFinding found{shown, Finding{}, std::string(code_of(FindingKind::ParameterCheck).code),
                        fault.text};
      found.finding.kind = FindingKind::ParameterCheck;
      found.finding.severity = Severity::Error;
      found.finding.offset = fault.offset;
      result.push_back(std::move(found));
    }
    return result;
  }

  platform::VirtualFileSystem fs;
  const std::string home = kHome;
  if (kind == LintFileKind::Password) {
    fs.add(home + "SCC.PWD", std::string(bytes));
    fs.add(home + "SCC.INI", "");
  } else {
    fs.add(home + "SCC.INI", std::string(bytes));
  }
  DataFiles files(fs, home);
  std::array<std::uint8_t, kBlockSize> storage{};
  BlockView block(std::span<std::uint8_t, kBlockSize>(storage.data(), kBlockSize));
  fill_defaults(block);
  RunState state;
  TargetTable targets = bind_targets(block, state);
  platform::StringConsole console;
  LintSink sink;
  // Room for a pair of findings on every line, as a file that sets each of
  // its fields again gives: a finding is large, and moving the found ones
  // each time the list grows costs more than the room.
  sink.findings.reserve(2 * static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
                        16);
  CompileContext ctx{block, state, targets, console, &sink};
  const std::string ini = "SCC.INI";
  const std::string par = "SCC.PAR";
  read_ini_file(IniInputs{files, ini, par}, ctx);

  if (kind == LintFileKind::Ini) {
    // The serial rules and the probe, on the simulated bus or an empty one.
    std::array<std::uint8_t, kBlockSize> before = storage;
    settle_serial_port(block, console);
    std::string error;
    std::unique_ptr<platform::PortIo> ports;
    if (ports_setting.starts_with("sim:")) {
      ports = platform::make_ports(ports_setting.c_str(), nullptr, error);
    }
    if (!ports) ports = std::make_unique<platform::FloatingBus>();
    probe_scc_card(block, console, *ports);
    report_changes(before, block, sink.findings);
    scan_bytes(bytes, sink.findings);
  }
  for (Finding& f : sink.findings) {
    place_adjusted(sink, f);
    place_field(f);
  }

  // In the order of the lines, then of the columns, the order of reporting
  // kept among equals. A finding is large, so its place is sorted by a small
  // key and the finding moved once.
  struct Place {
    unsigned line;
    unsigned column;
    std::size_t index;
  };
  std::vector<Place> order;
  order.reserve(sink.findings.size());
  for (std::size_t i = 0; i < sink.findings.size(); ++i) {
    const Finding& f = sink.findings[i];
    order.push_back(Place{f.line == 0 ? ~0u : f.line, f.first_column, i});
  }
  std::sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
    return a.line != b.line       ? a.line < b.line
           : a.column != b.column ? a.column < b.column
                                  : a.index < b.index;
  });
  result.reserve(order.size());
  for (const Place& place : order) {
    Finding& f = sink.findings[place.index];
    if (kind == LintFileKind::Password && f.kind != FindingKind::PasswordCut) continue;
    // Made in its place: a finding is large, and each move of it costs.
    LintFinding& found = result.emplace_back();
    found.file = shown;
    found.code = code_of(f.kind).code;
    found.message = message_of(f, words, targets.per_port_count);
    found.finding = std::move(f);
  }
  return result;
}

namespace {

struct LintOptions {
  bool json = false;
  bool strict = false;
  bool german = false;
  std::set<std::string> ignored;
  std::vector<std::string> files;
};

const char* severity_word(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: break;
  }
  return "note";
}

const char* severity_colour(Severity severity) {
  switch (severity) {
    case Severity::Error: return "\x1b[1;31m";
    case Severity::Warning: return "\x1b[1;35m";
    case Severity::Note: break;
  }
  return "\x1b[1;36m";
}

// The codes a "; lint: ignore=CODE[,CODE]" comment on the line names.
std::set<std::string> ignored_on_line(const std::string& line) {
  std::set<std::string> codes;
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string::npos) return codes;
  const std::string comment = line.substr(semicolon);
  const std::size_t mark = comment.find(kIgnoreMark);
  if (mark == std::string::npos) return codes;
  std::string list = comment.substr(mark + kIgnoreMark.size());
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find_first_of(", \t", start);
    if (end == std::string::npos) end = list.size();
    if (end > start) codes.insert(upper(list.substr(start, end - start)));
    if (end < list.size() && list[end] != ',') break;
    start = end + 1;
  }
  return codes;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : platform::cp437_to_utf8(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_of(const LintFinding& found) {
  const Finding& f = found.finding;
  std::string out = "{\"file\":" + json_string(found.file);
  out += ",\"line\":" + std::to_string(f.line);
  out += ",\"column\":" + std::to_string(f.first_column);
  out += ",\"end_column\":" + std::to_string(f.last_column);
  out += ",\"severity\":" + json_string(severity_word(f.severity));
  out += ",\"code\":" + json_string(found.code);
  out += ",\"message\":" + json_string(found.message);
  out += ",\"keyword\":" + json_string(name_of(f.type));
  out += ",\"field\":" + json_string(f.field.empty() ? name_of(f.type) : f.field);
  out += ",\"before\":" + json_string(f.kind == FindingKind::PasswordCut ? "" : f.before);
  out += ",\"after\":" + json_string(f.kind == FindingKind::PasswordCut ? "" : f.after);
  out += ",\"offset\":" + (f.offset ? std::to_string(*f.offset) : std::string("null"));
  return out + "}";
}

// A line of the file (code page 437) with its control characters made
// visible, ^[ for ESC and ^? for DEL, a tab kept, so that no byte of it can
// drive the terminal.
std::string shown_line(const std::string& line) {
  std::string out;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) {
      out += '^';
      out += static_cast<char>(u == 0x7F ? '?' : u + 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

// Appends a number in decimal.
void append_number(std::string& out, std::uint64_t value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

// Appends the finding in gcc's form; on a terminal with the line and a
// caret below. A file may have many thousands of findings, so each is
// written straight onto the end of the output.
void append_gcc(std::string& out, const LintFinding& found, const FileLines& lines, bool terminal,
                bool colour) {
  const Finding& f = found.finding;
  out += found.file;
  if (f.line != 0) {
    out += ':';
    append_number(out, f.line);
    if (f.first_column != 0) {
      out += ':';
      append_number(out, f.first_column);
    }
  }
  out += ": ";
  if (colour) out += severity_colour(f.severity);
  out += severity_word(f.severity);
  if (colour) out += "\x1b[0m";
  out += ": ";
  out += terminal ? shown_line(found.message) : found.message;
  if (f.line == 0 && f.offset) {
    out += " (offset ";
    append_number(out, *f.offset);
    out += ')';
  }
  out += " [";
  out += found.code;
  out += "]\n";
  const bool secret = f.kind == FindingKind::PasswordCut;
  if (terminal && !secret && f.line != 0 && f.line <= lines.size() && f.first_column != 0) {
    const std::string line = lines.line(f.line);
    out += " " + shown_line(line) + "\n ";
    std::string marker;
    for (unsigned c = 1; c <= f.last_column && c <= line.size() + 1; ++c) {
      if (c < f.first_column) {
        marker += c <= line.size() && line[c - 1] == '\t' ? '\t' : ' ';
      } else {
        marker += c == f.first_column ? '^' : '~';
      }
    }
    if (colour) marker = "\x1b[1;32m" + marker + "\x1b[0m";
    out += marker + "\n";
  }
}

bool german_locale(const std::string& locale) { return locale.starts_with("de"); }

constexpr const char* kLintUsage =
    "Usage: zenk-par lint [--format=gcc|json] [--ignore=CODE[,CODE]] [--strict] [--lang=en|de] "
    "[FILE]...\n";

// With no file named: SCC.INI, then SCC.PWD and TERMHELP.SCC when present,
// found in the current folder without regard to case.
std::vector<std::string> default_files(ToolServices& services) {
  std::vector<std::string> files{"SCC.INI"};
  if (services.files.open("SCC.PWD", platform::OpenMode::Read)) files.push_back("SCC.PWD");
  if (services.files.open("TERMHELP.SCC", platform::OpenMode::Read)) {
    files.push_back("TERMHELP.SCC");
  }
  return files;
}

}  // namespace

std::vector<LintFinding> lint_reported(const std::string& shown, std::string_view bytes,
                                       LintFileKind kind, bool german,
                                       const std::string& ports_setting,
                                       const std::set<std::string>& ignored) {
  std::vector<LintFinding> findings = lint_bytes(shown, bytes, kind, german, ports_setting);
  // The lines are looked at only for findings.
  const FileLines lines(findings.empty() ? std::string_view() : bytes);
  const auto silenced_on_line = [&](const std::string& code, unsigned line) {
    return line != 0 && line <= lines.size() && lines.may_silence(line) &&
           ignored_on_line(lines.line(line)).count(code);
  };
  const auto silenced = [&](const LintFinding& found) {
    if (ignored.count(found.code)) return true;
    if (silenced_on_line(found.code, found.finding.line)) return true;
    // The note of a pair goes with the line that overrides it.
    return (found.finding.kind == FindingKind::SetEarlier ||
            found.finding.kind == FindingKind::HelpDuplicateFirst) &&
           silenced_on_line(found.code, found.finding.other_line);
  };
  findings.erase(std::remove_if(findings.begin(), findings.end(), silenced), findings.end());
  return findings;
}

int run_lint(const std::vector<std::string>& args, ToolServices& services) {
  LintOptions options;
  options.german = german_locale(services.locale);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--format=json") {
      options.json = true;
    } else if (arg == "--format=gcc") {
      options.json = false;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg.starts_with("--lang=")) {
      const std::string lang = arg.substr(7);
      if (lang != "de" && lang != "en") {
        services.err.write("zenk-par: unknown language '" + platform::visible_controls(lang) +
                           "' (en or de)\n");
        return kTrouble;
      }
      options.german = lang == "de";
    } else if (arg.starts_with("--ignore=")) {
      for (const std::string& code : ignored_on_line(";lint: ignore=" + arg.substr(9))) {
        if (!find_code(code)) {
          services.err.write("zenk-par: unknown code '" + platform::visible_controls(code) + "'\n");
          return kTrouble;
        }
        options.ignored.insert(code);
      }
    } else if (arg == "--") {
      options.files.insert(options.files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           args.end());
      break;
    } else if (arg.starts_with("-") && arg.size() > 1) {
      services.err.write("zenk-par: unknown option '" + platform::visible_controls(arg) + "'\n" +
                         kLintUsage);
      return kTrouble;
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) options.files = default_files(services);

  const bool terminal = services.out.terminal() && !options.json;
  const bool colour = terminal && !services.no_colour;
  // Every file is read before a finding is written: a file that cannot be
  // read stops the run with nothing written.
  std::vector<FileBytes> contents;
  for (const std::string& path : options.files) {
    // The whole file: INIs and help files are of any length.
    FileBytes file = read_file_bytes(services.files, path, SIZE_MAX);
    if (file.error) {
      services.err.write("zenk-par: " + *file.error + "\n");
      return kTrouble;
    }
    contents.push_back(std::move(file));
  }

  // The output is written in pieces as it grows: a file may have many
  // thousands of findings, which need not stand in memory all at once.
  constexpr std::size_t kWriteAt = 1 << 16;
  std::string out;
  const auto write_out = [&] {
    if (out.empty()) return;
    services.out.write(options.json || services.cp437_console ? out : platform::cp437_to_utf8(out));
    out.clear();
  };
  bool first_json = true;
  bool errors = false, warnings = false;
  for (std::size_t file_index = 0; file_index < options.files.size(); ++file_index) {
    const std::string& path = options.files[file_index];
    const FileBytes& file = contents[file_index];
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()),
                                 file.bytes.size());
    const std::string shown = services.out.shown(path);
    const LintFileKind kind = lint_file_kind(path, bytes);
    const std::vector<LintFinding> findings =
        lint_reported(shown, bytes, kind, options.german, services.ports_setting, options.ignored);
    // The lines are shown only below findings on a terminal.
    const FileLines lines(terminal && !findings.empty() ? bytes : std::string_view());
    for (const LintFinding& found : findings) {
      errors |= found.finding.severity == Severity::Error;
      warnings |= found.finding.severity == Severity::Warning;
      if (options.json) {
        out += first_json ? "[\n" : ",\n";
        out += json_of(found);
        first_json = false;
      } else {
        append_gcc(out, found, lines, terminal, colour);
      }
      if (out.size() >= kWriteAt) write_out();
    }
  }
  if (options.json) out += first_json ? "[]\n" : "\n]\n";
  write_out();
  return errors || (options.strict && warnings) ? kErrors : kClean;
}

int run_explain(const std::vector<std::string>& args, ToolServices& services) {
  if (args.size() != 2) {
    services.err.write("zenk-par: explain takes one code\nTry 'zenk-par --help'.\n");
    return kTrouble;
  }
  std::optional<LintCode> code = find_code(args[1]);
  if (!code) {
    services.err.write("zenk-par: unknown code '" + platform::visible_controls(args[1]) + "'\n");
    return kTrouble;
  }
  std::string text = std::string(code->code) + " " + std::string(code->name) + "\n\n" +
                     std::string(code->explanation) + "\n\nExample:\n";
  std::string_view example = code->example;
  while (!example.empty()) {
    const std::size_t end = std::min(example.find('\n'), example.size());
    text += "    " + std::string(example.substr(0, end)) + "\n";
    example.remove_prefix(std::min(end + 1, example.size()));
  }
  text += "\nFix: " + std::string(code->fix) + "\n";
  services.out.write(services.cp437_console ? text : platform::cp437_to_utf8(text));
  return kClean;
}

}  // namespace zenk::par
