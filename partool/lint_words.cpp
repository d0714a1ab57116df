#include "partool/lint_words.h"

#include <array>
#include <string_view>
#include <utility>

#include "block/keyword_table.h"
#include "compiler/compile_line.h"
#include "compiler/finding_table.h"
#include "partool/nearest_name.h"

namespace zenk::par {

std::string name_of(std::uint16_t type) {
  return type >= 1 && type <= kKeywordCount ? std::string(keyword_name(type)) : std::string();
}

namespace {

// The range a refused number had to lie in; {0, 0} when the keyword has
// none to name.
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

// Which port, slot, list, cell or text of a keyword a line set, where it
// has several.
std::string slot_label(const Finding& f, bool german) {
  if (f.port < 0) return {};
  const std::string n = std::to_string(f.port);
  const auto pick = [german](std::string_view en, std::string_view de) {
    return std::string(german ? de : en);
  };
  switch (f.type) {
    case kw::ST: {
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

// An argument the finding carries, or the one lint derives from it.
std::string argument(const Finding& f, Arg name, bool german, std::uint16_t per_port_count) {
  if (f.args.has(name)) return std::string(f.args.text(name));
  switch (name) {
    case Arg::Keyword: return name_of(f.type);
    case Arg::Nearest: return name_of(f.other_type);
    case Arg::Slot: return slot_label(f, german);
    case Arg::Port: return f.port < 0 ? std::string() : std::to_string(f.port);
    case Arg::Line: return std::to_string(f.line);
    case Arg::OtherLine: return std::to_string(f.other_line);
    case Arg::RangeLow:
    case Arg::RangeHigh: {
      const auto [low, high] = number_range(f.type, per_port_count);
      if (low == 0 && high == 0) return {};
      return std::to_string(name == Arg::RangeLow ? low : high);
    }
    case Arg::Ignored: return is_ignored_keyword(f.type) ? "1" : "";
    case Arg::Suggestion:
      if (f.kind == FindingKind::UnknownKeyword) {
        return nearest_keyword(std::string(f.args.text(Arg::Written)));
      }
      return {};
    default: return {};
  }
}

}  // namespace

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
    if (c != '{' || i + 2 >= text.size()) {
      to += c;
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
    const std::size_t close = text.find('}', i);
    static const std::string kNone;
    const std::string& value = index < values.size() ? values[index] : kNone;
    if (value.empty()) all_set = false;
    const char form = text[i + 2];
    if (form == '}') {
      to += value;
    } else if (form == ':') {
      const std::string_view choices = text.substr(i + 3, close - i - 3);
      const std::size_t bar = choices.find('|');
      to += value == "1" ? choices.substr(0, bar) : choices.substr(bar + 1);
    }
    i = close;
  }
  return out;
}

std::string message_of(const Finding& f, bool german, std::uint16_t per_port_count) {
  const FindingRow& row = row_of(f.kind);
  std::array<std::string, 6> values;
  for (std::size_t i = 0; i < row.arguments.count; ++i) {
    values[i] = argument(f, row.arguments.names[i], german, per_port_count);
  }
  return render_template(row.message.pick(german),
                         std::span<const std::string>(values.data(), row.arguments.count));
}

}  // namespace zenk::par
