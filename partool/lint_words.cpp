/*
 * Turns a lint finding into the message and help text an editor or console shows, in English or
 * German. words_of looks up the row for the finding's kind and fills one string per named argument
 * through argument. That string is either the value the finding carries or one derived from it: a
 * keyword name, a slot label, a number range, the rule in words, a corrected line or the nearest
 * keyword. The row's message and help templates are then rendered with render_template. message_of
 * passes no line, so any corrected line in it renders empty.
 */
#include "partool/lint_words.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "block/keyword_table.h"
#include "compiler/compile_line.h"
#include "compiler/finding_table.h"
#include "partool/nearest_name.h"

namespace zenk::par {

// Types outside 1 to kKeywordCount, 0 included, give "", which render_template treats as an unset
// argument.
std::string name_of(std::uint16_t type) {
  return type >= 1 && type <= kKeywordCount ? std::string(keyword_name(type)) : std::string();
}

namespace {

// The range a refused number had to lie in; {0, 0} when the keyword has
// none to name.
std::pair<std::int64_t, std::int64_t> number_range(std::uint16_t type,
                                                   std::uint16_t per_port_count) {
  // A Number keyword gives its table bounds, with a maximum of 0 reported as 0xFFFF: minimum 1 and
  // maximum 0 give {1, 65535}. A PerPort value may run from -32768 to 65535. Every other kind
  // gives {0, 0}, which argument turns into empty RangeLow and RangeHigh.
  switch (keyword_kind(type, per_port_count)) {
    case KeywordKind::Number: {
      const std::uint16_t high = maximum_of(type);
      return {minimum_of(type), high == 0 ? 0xFFFF : high};
    }
    case KeywordKind::PerPort: return {-0x8000, 0xFFFF};
    default: return {0, 0};
  }
}

// Which port, slot, list, cell or text of a keyword a line set, where it
// has several.
std::string slot_label(const Finding& f, bool german) {
  // A negative port means the keyword has one place only, so there is no label. Each label starts
  // with a blank so that a template can put it straight behind the keyword's name.
  if (f.port < 0) return {};
  const std::string n = std::to_string(f.port);
  const auto pick = [german](std::string_view en, std::string_view de) {
    return std::string(german ? de : en);
  };
  switch (f.type) {
    case kw::ST: {
      // The ST key is packed into the port, with the high byte as its first character and a
      // nonzero low byte as its second: port 0x4131 gives " A1", and port 0x4100 gives " A".
      std::string key(1, static_cast<char>(f.port >> 8));
      if ((f.port & 0xFF) != 0) key += static_cast<char>(f.port & 0xFF);
      return " " + key;
    }
    case kw::SATTRIB: return pick(" cell ", " Zelle ") + n;
    case kw::LINKS: return pick(" entry ", " Eintrag ") + n;
    case kw::BADRESS: return pick(" list ", " Liste ") + n;
    case kw::WRITE: return pick(" slot ", " Platz ") + n;
    case kw::BTEXT: return pick(" beacon ", " Bake ") + n;
    default: return pick(" port ", " Port ") + n;
  }
}

// What the keyword takes, in words.
std::string rule_of(std::uint16_t type, bool german) {
  // As in name_of, a type outside the table has no rule and gives "".
  if (type == 0 || type > kKeywordCount) return {};
  const KeywordRule& rule = keyword_rule(type);
  const auto pick = [german](std::string_view en, std::string_view de) {
    return std::string(german ? de : en);
  };
  switch (rule.form) {
    case ValueForm::Number: {
      const std::string low = std::to_string(rule.minimum);
      // A maximum of 0 means no upper bound: minimum 3 gives "a whole number of 3 or more", or
      // "eine ganze Zahl ab 3".
      if (rule.maximum == 0)
        return pick("a whole number of ", "eine ganze Zahl ab ") + low + pick(" or more", "");
      return pick("a whole number from ", "eine ganze Zahl von ") + low + pick(" to ", " bis ") +
             std::to_string(rule.maximum);
    }
    case ValueForm::PerPort:
      return pick("a number for port 0, or a port from 0 to 4 and its number",
                  "eine Zahl f\x81r Port 0 oder einen Port von 0 bis 4 und seine Zahl");
    case ValueForm::Switch:
      return pick(
          "1 for on or 0 for off; a word beginning with A or N, or with F as its second "
          "letter, is off, any other word is on",
          "1 f\x81r ein oder 0 f\x81r aus; ein Wort, das mit A oder N beginnt oder als "
          "zweiten Buchstaben F hat, ist aus, jedes andere ist ein");
    case ValueForm::Character: return pick("one character", "ein Zeichen");
    case ValueForm::Address:
      return pick(
          "an address: a callsign of up to 6 letters and digits, then -SSID from 0 to 15 "
          "where needed",
          "eine Adresse: ein Rufzeichen aus bis zu 6 Buchstaben und Ziffern, dahinter "
          "n\x94tigenfalls -SSID von 0 bis 15");
    case ValueForm::AddressList:
      return pick(
          "addresses separated by blanks, each a callsign of up to 6 letters and digits "
          "with -SSID where needed",
          "Adressen, durch Leerzeichen getrennt, jede ein Rufzeichen aus bis zu 6 "
          "Buchstaben und Ziffern mit -SSID, wo n\x94tig");
    case ValueForm::PortMask:
      return pick("port numbers from 0 to 31, separated by blanks",
                  "Portnummern von 0 bis 31, durch Leerzeichen getrennt");
    case ValueForm::TextLine:
      if (type == kw::BTEXT) {
        return pick("a beacon number from 0 to 4 and its text",
                    "eine Bakennummer von 0 bis 4 und ihren Text");
      }
      return pick("a text", "einen Text");
    case ValueForm::LinkEntry:
      return pick("a station, then its route", "eine Station und dahinter ihren Weg");
    case ValueForm::Colour:
      return pick("a cell number, then a colour of two hex digits",
                  "eine Zellennummer und dahinter eine Farbe aus zwei Hexziffern");
    case ValueForm::StandardText:
      return pick("a key (a letter or digit, then a blank or a digit) and its text",
                  "einen Schl\x81ssel (einen Buchstaben oder eine Ziffer, dahinter ein "
                  "Leerzeichen oder eine Ziffer) und seinen Text");
    case ValueForm::WriteText:
      return pick(
          "a slot digit from 0 to 9, then a text of two characters or more",
          "eine Platzziffer von 0 bis 9 und dahinter einen Text von zwei Zeichen oder mehr");
    case ValueForm::RemoteCommands: return pick("a text", "einen Text");
    case ValueForm::Ignored:
      return pick("nothing: it is ignored",
                  "nichts: es wird \x81"
                  "bergangen");
  }
  // Reached only for a form that none of the cases above name.
  return {};
}

// The line with its columns [first, last] given way to the replacement.
std::string replaced(std::string_view line, const Finding& f, std::string_view replacement) {
  // Columns are 1-based and inclusive. A first column of 0, or one more than one past the end,
  // gives no line at all.
  if (f.first_column == 0 || f.first_column > line.size() + 1) return {};
  const std::size_t begin = f.first_column - 1;
  // The exclusive end is last_column, kept no smaller than first_column and no past the line. For
  // "ABCDE" with columns 2 to 3 and "x": begin 1, end 3, result "AxDE". A last column before the
  // first still removes the one byte at first_column.
  const std::size_t end =
      std::min<std::size_t>(std::max(f.last_column, f.first_column), line.size());
  return std::string(line.substr(0, begin)) + std::string(replacement) +
         std::string(line.substr(end));
}

// The line as it likely should read, where that follows from the finding.
std::string corrected_line(const Finding& f, std::string_view line) {
  // message_of passes no line, so no correction is made.
  if (line.empty()) return {};
  switch (f.kind) {
    case FindingKind::UnknownKeyword: {
      const std::string_view word = f.args.text(Arg::Written);
      // A written word that begins with these three bytes is replaced by the rest of it.
      if (word.starts_with("\xEF\xBB\xBF")) return replaced(line, f, word.substr(3));
      const std::size_t equals = word.find('=');
      // The upper-cased part before the first '=' is looked up; when the word has no '=', that
      // part is the whole word. The check equals > 0 keeps an empty key from being tried.
      const std::string key = upper(std::string(word.substr(0, equals)));
      const char* cursor = key.c_str();
      if (equals != std::string_view::npos && equals > 0 && find_keyword(cursor) != 0) {
        // KEYWORD=VALUE: a blank, not "=", parts a keyword from its value.
        return replaced(
            line, f,
            std::string(word.substr(0, equals)) + " " + std::string(word.substr(equals + 1)));
      }
      // Otherwise the closest keyword name takes the word's place; when there is none, no
      // correction follows.
      const std::string near = nearest_keyword(std::string(word));
      return near.empty() ? std::string() : replaced(line, f, near);
    }
    // An abbreviation gives way to the full name of the keyword it stands for, taken from
    // other_type.
    case FindingKind::Abbreviation: return replaced(line, f, name_of(f.other_type));
    case FindingKind::ReadInPart: {
      // Columns first to last are cut out and the blanks and tabs before them trimmed. "TXD 10
      // xyz" with columns 8 to 10 gives "TXD 10". A first column below 2 would leave nothing in
      // front, so it gives no line.
      if (f.first_column < 2 || f.first_column > line.size()) return {};
      std::string front(line.substr(0, f.first_column - 1));
      while (!front.empty() && (front.back() == ' ' || front.back() == '\t')) front.pop_back();
      const std::size_t after = std::min<std::size_t>(f.last_column, line.size());
      return front + std::string(line.substr(after));
    }
    default: return {};
  }
}

// A field's value as zenk-par show words it, in German: the words in
// brackets behind a number ("0 (no serial port)").
std::string value_in_german(std::string value) {
  // Only a trailing bracketed word is swapped, taking the first ending in table order that
  // matches: "3 (none)" becomes "3 (keine)". Values with none of these endings come back
  // unchanged.
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"(no serial port)", "(keine serielle Schnittstelle)"},
      {"(other port)", "(anderer Port)"},
      {"(user card)", "(Benutzerkarte)"},
      {"(digipeater card)", "(Digipeater-Karte)"},
      {"(unknown)", "(unbekannt)"},
      {"(none)", "(keine)"},
      {"(empty)", "(leer)"},
      {"(free)", "(frei)"},
  };
  for (const auto& [en, de] : kWords) {
    if (value.ends_with(en)) return value.replace(value.size() - en.size(), en.size(), de);
  }
  return value;
}

// An argument the finding carries, or the one lint derives from it.
std::string argument(const Finding& f, Arg name, bool german, std::uint16_t per_port_count,
                     std::string_view line) {
  // A carried value wins over a derived one. The German swap applies only to Before, and to Stored
  // when the finding also names a Field.
  if (f.args.has(name)) {
    std::string value(f.args.text(name));
    // A field's value before and after a change, as the block decodes it.
    const bool decoded = name == Arg::Before || (name == Arg::Stored && f.args.has(Arg::Field));
    return german && decoded ? value_in_german(std::move(value)) : value;
  }
  switch (name) {
    case Arg::Keyword: return name_of(f.type);
    case Arg::Nearest:
    case Arg::Other: return name_of(f.other_type);
    case Arg::Slot: return slot_label(f, german);
    case Arg::Port: return f.port < 0 ? std::string() : std::to_string(f.port);
    case Arg::Line: return std::to_string(f.line);
    case Arg::OtherLine: return std::to_string(f.other_line);
    // Both ends come from number_range; a per-port value gives "-32768" and "65535". A keyword
    // without a range gives two empty strings, so a bracketed part that uses them is dropped.
    case Arg::RangeLow:
    case Arg::RangeHigh: {
      const auto [low, high] = number_range(f.type, per_port_count);
      if (low == 0 && high == 0) return {};
      return std::to_string(name == Arg::RangeLow ? low : high);
    }
    // "1" makes a {n:a|b} form choose a; otherwise it chooses b.
    case Arg::Ignored: return is_ignored_keyword(f.type) ? "1" : "";
    case Arg::Rule: return rule_of(f.type, german);
    // Empty whenever no line was passed in or no correction follows from the finding.
    case Arg::Corrected: return corrected_line(f, line);
    case Arg::Suggestion:
      if (f.kind == FindingKind::UnknownKeyword) {
        return nearest_keyword(std::string(f.args.text(Arg::Written)));
      }
      return {};
    default: return {};
  }
}

}  // namespace

// Text is copied as it stands except for the forms here. {n} inserts values[n-1], and a missing
// value reads as empty. {n:a|b} inserts a when the value is "1" and b otherwise. {n!} inserts
// nothing and only takes part in the check. A bracketed part is kept only if every argument in it
// passes: set for {n} and {n:...}, empty for {n!}. "[ ({1})]" gives " (5)" for "5" and "" for "".
std::string render_template(std::string_view text, std::span<const std::string> values) {
  std::string out;
  out.reserve(text.size() + 32);
  std::string optional;  // the bracketed part being read
  bool in_brackets = false;
  bool all_set = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string& to = in_brackets ? optional : out;
    const char c = text[i];
    if (c == '[') {
      in_brackets = true;
      all_set = true;
      optional.clear();
      continue;
    }
    if (c == ']') {
      if (all_set) out += optional;
      in_brackets = false;
      continue;
    }
    // A '{' with fewer than two characters after it is copied as plain text.
    if (c != '{' || i + 2 >= text.size()) {
      to += c;
      continue;
    }
    // Only a single digit names an argument; a character below '1' wraps to a huge index, which
    // reads as empty.
    const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
    const std::size_t close = text.find('}', i);
    static const std::string kNone;
    const std::string& value = index < values.size() ? values[index] : kNone;
    const char form = text[i + 2];
    // {n!} asks that the argument is empty; every other form that it is set.
    if (value.empty() != (form == '!')) all_set = false;
    if (form == '}') {
      to += value;
    } else if (form == ':') {
      const std::string_view choices = text.substr(i + 3, close - i - 3);
      const std::size_t bar = choices.find('|');
      to += value == "1" ? choices.substr(0, bar) : choices.substr(bar + 1);
    }
    // i moves to the closing brace, and the loop's ++i steps past it.
    i = close;
  }
  return out;
}

FindingText words_of(const Finding& f, bool german, std::uint16_t per_port_count,
                     std::string_view line) {
  const FindingRow& row = row_of(f.kind);
  std::array<std::string, 8> values;
  // Each of the row's argument names is resolved in order, so values[0] fills {1}.
  for (std::size_t i = 0; i < row.arguments.count; ++i) {
    values[i] = argument(f, row.arguments.names[i], german, per_port_count, line);
  }
  // The span holds only the row's own arguments, so {n} beyond them reads as empty.
  const std::span<const std::string> given(values.data(), row.arguments.count);
  return FindingText{render_template(row.message.pick(german), given),
                     render_template(row.help.pick(german), given)};
}

// With no line, corrected_line gives "", so a message never needs the line's text.
std::string message_of(const Finding& f, bool german, std::uint16_t per_port_count) {
  return words_of(f, german, per_port_count, {}).message;
}

}  // namespace zenk::par
