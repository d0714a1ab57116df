/*
 * Writes lint's findings in one of three forms: gcc-style text lines, a JSON array of objects, or
 * a SARIF 2.1.0 log. make_lint_writer picks the writer, add is called once per linted file and
 * appends to the caller's string, and finish closes the output. The JSON and SARIF writers keep
 * state across calls: the JSON array opens with the first finding of any file, and the SARIF head
 * is written once, on the first add or at finish. Password files and PasswordCut findings never
 * have their line text, values or fix edits written.
 */
#include "partool/lint_output.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

#include "compiler/finding_table.h"
#include "partool/lint_words.h"
#include "platform/console.h"

namespace zenk::par {

using Json = nlohmann::ordered_json;

// Note, and any value outside the three, falls through to "note".
const char* severity_word(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: break;
  }
  return "note";
}

namespace {

// ANSI escapes for bold red, bold magenta and, for notes or anything else, bold cyan.
const char* severity_colour(Severity severity) {
  switch (severity) {
    case Severity::Error: return "\x1b[1;31m";
    case Severity::Warning: return "\x1b[1;35m";
    case Severity::Note: break;
  }
  return "\x1b[1;36m";
}

// 24 bytes hold the 20 digits of the largest 64-bit value.
void append_number(std::string& out, std::uint64_t value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

// Where a line of a file is shown below a finding, a long line is cut to the
// bytes around the finding: this many before and after it, and at most
// kLongestMark of the finding itself.
constexpr std::size_t kContext = 40;
constexpr std::size_t kLongestMark = 80;
// Lines up to 160 bytes are shown whole; longer ones are cut around the finding.
constexpr std::size_t kShownWhole = 2 * kContext + kLongestMark;

// The columns a terminal gives to text already in the form it is shown in.
std::size_t shown_width(const platform::Console& console, std::string_view shown) {
  // With UTF-8 each code point takes one column, so only bytes that are not continuation bytes
  // (10xxxxxx) count: "é" as C3 A9 counts 1.
  if (!console.utf8()) return shown.size();
  std::size_t n = 0;
  for (unsigned char c : shown) n += (c & 0xC0) != 0x80;
  return n;
}

// Appends the line (cut if long) and under it a marker line whose "^~~" sits below the finding's
// columns.
void append_caret(std::string& out, const std::string& line, const Finding& f, const LintText& text,
                  bool colour) {
  const platform::Console& console = text.console();
  const std::size_t first = std::min<std::size_t>(f.first_column - 1, line.size());
  // Columns are 1-based; last may lie before first or past the line, and is clamped to at most
  // kLongestMark marks and to the line's end.
  std::size_t last = std::max(f.last_column, f.first_column) - 1;  // may be past the end
  last = std::min({last, first + kLongestMark - 1, line.size()});
  std::size_t begin = 0, end = line.size();
  // Example: a 300-byte line with the finding at bytes 100..105 shows bytes 60..145, led by " ..."
  // and followed by "...".
  if (line.size() > kShownWhole) {
    begin = first > kContext ? first - kContext : 0;
    end = std::min(line.size(), last + 1 + kContext);
  }
  const std::string_view cut = std::string_view(line).substr(begin, end - begin);
  out += begin > 0 ? " ..." : " ";
  out += text.text(cut);
  if (end < line.size()) out += "...";
  out += '\n';
  // The indent matches the prefix of the shown line, 4 for " ..." and 1 for " ", and tabs are
  // copied so the terminal expands them alike.
  std::string marker(begin > 0 ? 4 : 1, ' ');
  for (std::size_t i = begin; i < first; ++i) {
    if (line[i] == '\t') {
      marker += '\t';
    } else {
      marker.append(shown_width(console, text.text(std::string_view(line).substr(i, 1))), ' ');
    }
  }
  // The first byte gives the "^" and the rest of its width as "~"; each later byte adds its own
  // shown width in "~".
  std::string marks = "^";
  for (std::size_t i = first; i <= last && i < line.size(); ++i) {
    const std::size_t width = shown_width(console, text.text(std::string_view(line).substr(i, 1)));
    marks.append(i == first && width > 0 ? width - 1 : width, '~');
  }
  if (colour) marks = "\x1b[1;32m" + marks + "\x1b[0m";
  out += marker + marks + "\n";
}

void append_place(std::string& out, std::string_view shown_name, unsigned line, unsigned column) {
  out += shown_name;
  if (line != 0) {
    out += ':';
    append_number(out, line);
    if (column != 0) {
      out += ':';
      append_number(out, column);
    }
  }
}

// A file's findings in gcc's form.
class GccWriter final : public LintWriter {
 public:
  GccWriter(const LintText& text, GccStyle style) : text_(text), style_(style) {}
  void add(std::string& out, const LintedFile& file) override {
    const std::string shown = text_.name(file.path);
    // The lines of a password file are never shown under its findings.
    const bool caret = style_.caret && file.kind != LintFileKind::Password;
    // The file is split into lines only when a line may be shown.
    const FileLines lines(caret && !file.findings->empty() ? file.bytes : std::string_view());
    for (const LintFinding& found : *file.findings) {
      append_gcc(out, found, shown, lines, text_, GccStyle{caret, style_.colour});
    }
  }
  void finish(std::string&) override {}

 private:
  const LintText& text_;
  GccStyle style_;
};

// column and end_column are byte columns as found; the char_ forms count characters through
// FileLines when the line is known, else repeat the raw value.
Json place_json(const FileLines& lines, unsigned line, unsigned first, unsigned last) {
  Json j;
  j["line"] = line;
  j["column"] = first;
  j["end_column"] = last;
  const bool known = line != 0 && line <= lines.size() && first != 0;
  j["char_column"] = known ? lines.char_column(line, first) : first;
  // An end column of 0 stays 0.
  j["end_char_column"] = known && last != 0 ? lines.char_column(line, last) : last;
  return j;
}

// The JSON of a finding, shared by the JSON and the SARIF writers.
Json finding_json(const LintedFile& file, const std::string& name, const FileLines& lines,
                  const LintFinding& found) {
  const Finding& f = found.finding;
  // For a password file or a cut password, before, after and fixes are left empty, while place and
  // message are still written.
  const bool secret = file.kind == LintFileKind::Password || f.kind == FindingKind::PasswordCut;
  Json j;
  j["file"] = name;
  Json place = place_json(lines, f.line, f.first_column, f.last_column);
  // The place keys are merged flat into the finding's object.
  for (auto& [key, value] : place.items()) j[key] = value;
  j["severity"] = severity_word(f.severity);
  j["code"] = found.code;
  j["message"] = platform::cp437_to_utf8(found.message);
  j["help"] = platform::cp437_to_utf8(found.help);
  j["keyword"] = platform::cp437_to_utf8(name_of(f.type));
  const std::string_view field = f.args.text(Arg::Field);
  // The value before the change is preferred; where none was set, the written text stands in.
  const std::string_view before =
      f.args.has(Arg::Before) ? f.args.text(Arg::Before) : f.args.text(Arg::Written);
  j["field"] = platform::cp437_to_utf8(field.empty() ? name_of(f.type) : std::string(field));
  j["before"] = secret ? "" : platform::cp437_to_utf8(before);
  j["after"] = secret ? "" : platform::cp437_to_utf8(f.args.text(Arg::Stored));
  // Findings without an offset get null.
  j["offset"] = f.offset ? Json(*f.offset) : Json(nullptr);
  j["fixes"] = Json::array();
  if (!secret) {
    for (const FixIt& fix : found.fixes) {
      j["fixes"].push_back({{"begin", fix.begin},
                            {"end", fix.end},
                            {"replacement", platform::cp437_to_utf8(fix.replacement)}});
    }
  }
  j["related"] = Json::array();
  for (const RelatedPlace& place : found.related) {
    Json r = place_json(lines, place.line, place.first_column, place.last_column);
    r["message"] = platform::cp437_to_utf8(place.message);
    j["related"].push_back(std::move(r));
  }
  return j;
}

std::string dump(const Json& j, bool ascii) {
  // Indent -1 gives one line per object; ascii escapes non-ASCII for a terminal, and replace
  // substitutes invalid UTF-8 instead of throwing.
  return j.dump(-1, ' ', ascii, nlohmann::detail::error_handler_t::replace);
}

class JsonWriter final : public LintWriter {
 public:
  explicit JsonWriter(const LintText& text) : text_(text) {}
  void add(std::string& out, const LintedFile& file) override {
    const FileLines lines(file.findings->empty() ? std::string_view() : file.bytes);
    const std::string name = utf8_or_hex(file.path);
    for (const LintFinding& found : *file.findings) {
      // The first finding of any file opens the array and later ones are separated by ",\n", so
      // the writer serves many files in a row.
      out += first_ ? "[\n" : ",\n";
      first_ = false;
      out += dump(finding_json(file, name, lines, found), text_.terminal());
    }
  }
  // With no findings at all the output is "[]".
  void finish(std::string& out) override { out += first_ ? "[]\n" : "\n]\n"; }

 private:
  const LintText& text_;
  bool first_ = true;
};

// SARIF's level names are the same three words.
const char* sarif_level(Severity severity) { return severity_word(severity); }

// Bytes in base64, for replacement bytes that are no ASCII text.
std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// startColumn and endColumn count characters, and endColumn is one past the last; max covers an
// end column of 0. Without a line the byte offset is used, and with neither the region stays empty
// and is left out.
Json sarif_region(const FileLines& lines, unsigned line, unsigned first, unsigned last,
                  const std::optional<std::size_t>& offset) {
  Json region = Json::object();
  if (line != 0) {
    region["startLine"] = line;
    if (first != 0 && line <= lines.size()) {
      region["startColumn"] = lines.char_column(line, first);
      region["endColumn"] = lines.char_column(line, std::max(first, last)) + 1;
    }
  } else if (offset) {
    region["byteOffset"] = *offset;
  }
  return region;
}

Json sarif_location(const std::string& uri, Json region) {
  Json physical;
  physical["artifactLocation"] = {{"uri", uri}};
  if (!region.empty()) physical["region"] = std::move(region);
  return {{"physicalLocation", std::move(physical)}};
}

class SarifWriter final : public LintWriter {
 public:
  explicit SarifWriter(const LintText& text) : text_(text) {}
  void add(std::string& out, const LintedFile& file) override {
    // start writes the head only once, so every add may call it.
    start(out);
    const FileLines lines(file.findings->empty() ? std::string_view() : file.bytes);
    const std::string uri = uri_of_path(file.path);
    const bool secret_file = file.kind == LintFileKind::Password;
    for (const LintFinding& found : *file.findings) {
      const Finding& f = found.finding;
      Json result;
      result["ruleId"] = found.code;
      // The index is the position in code_rows, the same order as the rules in the head.
      if (const auto index = rule_index(found.code)) result["ruleIndex"] = *index;
      result["level"] = sarif_level(f.severity);
      result["message"] = {{"text", platform::cp437_to_utf8(found.message)}};
      result["locations"] = Json::array({sarif_location(
          uri, sarif_region(lines, f.line, f.first_column, f.last_column, f.offset))});
      if (!found.related.empty()) {
        Json related = Json::array();
        // Ids of related locations start at 1 within each result.
        int id = 1;
        for (const RelatedPlace& place : found.related) {
          Json location = sarif_location(
              uri, sarif_region(lines, place.line, place.first_column, place.last_column, {}));
          location["id"] = id++;
          location["message"] = {{"text", platform::cp437_to_utf8(place.message)}};
          related.push_back(std::move(location));
        }
        result["relatedLocations"] = std::move(related);
      }
      if (!found.fixes.empty() && !secret_file && f.kind != FindingKind::PasswordCut) {
        Json replacements = Json::array();
        for (const FixIt& fix : found.fixes) {
          Json inserted;
          // Replacement bytes of 0x80 and above are CP437, not UTF-8, so they go as base64
          // "binary" rather than "text".
          const bool ascii =
              std::all_of(fix.replacement.begin(), fix.replacement.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
          if (ascii) {
            inserted["text"] = fix.replacement;
          } else {
            inserted["binary"] = base64(fix.replacement);
          }
          // Offsets and lengths count bytes of the file as lint read it.
          replacements.push_back(
              {{"deletedRegion", {{"byteOffset", fix.begin}, {"byteLength", fix.end - fix.begin}}},
               {"insertedContent", std::move(inserted)}});
        }
        Json change;
        change["artifactLocation"] = {{"uri", uri}};
        change["replacements"] = std::move(replacements);
        Json one;
        // The fix is described by the finding's help, or by its message when there is no help.
        one["description"] = {
            {"text", platform::cp437_to_utf8(found.help.empty() ? found.message : found.help)}};
        one["artifactChanges"] = Json::array({std::move(change)});
        result["fixes"] = Json::array({std::move(one)});
      }
      if (!found.help.empty()) {
        result["properties"] = {{"help", platform::cp437_to_utf8(found.help)}};
      }
      // Each result is written on its own line, separated by commas across files.
      out += first_result_ ? "\n" : ",\n";
      first_result_ = false;
      out += dump(result, text_.terminal());
    }
  }
  void finish(std::string& out) override {
    // Calling start here writes the head even when no file was added; the tail closes the results,
    // the run, the runs and the log.
    start(out);
    out += "\n]}]}\n";
  }

 private:
  // The log up to its results: the tool with a rule for each code.
  void start(std::string& out) {
    if (started_) return;
    started_ = true;
    Json rules = Json::array();
    for (const FindingRow* row : code_rows()) {
      Json rule;
      rule["id"] = row->code;
      rule["name"] = row->name;
      rule["shortDescription"] = {{"text", platform::cp437_to_utf8(row->explanation.en)}};
      rule["help"] = {{"text", platform::cp437_to_utf8(row->fix.en)}};
      rule["defaultConfiguration"] = {{"level", severity_word(row->severity)}};
      rules.push_back(std::move(rule));
    }
    Json driver;
    driver["name"] = "zenk-par";
    driver["version"] = "1.0.0";
    driver["rules"] = std::move(rules);
    Json run;
    run["tool"] = {{"driver", std::move(driver)}};
    run["columnKind"] = "unicodeCodePoints";
    run["results"] = Json::array();
    Json log;
    log["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
    log["version"] = "2.1.0";
    log["runs"] = Json::array({std::move(run)});
    // ordered_json keeps keys in insertion order, so the dump ends in the empty results "[]"
    // followed by "}]}".
    std::string head = dump(log, text_.terminal());
    // Cut behind the results' "[", where the results go.
    head.resize(head.size() - std::string_view("]}]}").size());
    out += head;
  }

  // A linear scan of the code rows for each result.
  static std::optional<std::size_t> rule_index(const std::string& code) {
    const auto rows = code_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->code == code) return i;
    }
    return std::nullopt;
  }

  const LintText& text_;
  bool started_ = false;
  bool first_result_ = true;
};

}  // namespace

// A terminal gets the console's shown form; otherwise CP437 is converted to UTF-8.
std::string LintText::text(std::string_view cp437) const {
  return terminal_ ? console_.shown_text(cp437) : platform::cp437_to_utf8(cp437);
}

std::string LintText::name(std::string_view path) const {
  return terminal_ ? console_.shown(path) : utf8_or_hex(path);
}

// Valid UTF-8 sequences are copied; a byte that starts no valid sequence is written as \xNN and
// scanning resumes at the next byte. Lead bytes C0, C1, F5..FF and stray continuation bytes get
// length 0, so "\xC3(" becomes "\\xC3(".
std::string utf8_or_hex(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    bool valid = length != 0 && i + length <= text.size();
    // Keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    unsigned code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      code_point = (code_point << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    if (valid && length > 1) {
      // The smallest code point each length may carry, indexed by length.
      constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      valid = code_point >= kLeast[length] && code_point <= 0x10FFFF &&
              !(code_point >= 0xD800 && code_point <= 0xDFFF);
    }
    if (!valid) {
      char hex[5];
      // Four characters "\xNN" plus the terminating NUL.
      std::snprintf(hex, sizeof hex, "\\x%02X", lead);
      out += hex;
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// Unreserved characters and "/" are kept, a backslash becomes "/", and every other byte is
// percent-encoded, so a blank becomes "%20".
std::string uri_of_path(std::string_view path) {
  std::string out;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || c == '/') {
      out += c;
    } else if (c == '\\') {
      out += '/';
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

// Gcc, and any value outside the three, gets the gcc writer.
std::unique_ptr<LintWriter> make_lint_writer(LintFormat format, const LintText& text,
                                             GccStyle style) {
  switch (format) {
    case LintFormat::Json: return std::make_unique<JsonWriter>(text);
    case LintFormat::Sarif: return std::make_unique<SarifWriter>(text);
    case LintFormat::Gcc: break;
  }
  return std::make_unique<GccWriter>(text, style);
}

void append_gcc(std::string& out, const LintFinding& found, std::string_view shown_name,
                const FileLines& lines, const LintText& text, GccStyle style) {
  const Finding& f = found.finding;
  // The line reads "name:line:column: severity: message [code]".
  append_place(out, shown_name, f.line, f.first_column);
  out += ": ";
  if (style.colour) out += severity_colour(f.severity);
  out += severity_word(f.severity);
  if (style.colour) out += "\x1b[0m";
  out += ": ";
  out += text.text(found.message);
  // The byte offset is shown only for findings without a line.
  if (f.line == 0 && f.offset) {
    out += " (offset ";
    append_number(out, *f.offset);
    out += ')';
  }
  out += " [";
  out += found.code;
  out += "]\n";
  const bool secret = f.kind == FindingKind::PasswordCut;
  // An empty FileLines has size 0, so a writer that built no lines shows no caret.
  if (style.caret && !secret && f.line != 0 && f.line <= lines.size() && f.first_column != 0) {
    append_caret(out, lines.line(f.line), f, text, style.colour);
  }
  // Related places follow as note lines without a caret.
  for (const RelatedPlace& place : found.related) {
    append_place(out, shown_name, place.line, place.first_column);
    out += ": ";
    if (style.colour) out += severity_colour(Severity::Note);
    out += "note";
    if (style.colour) out += "\x1b[0m";
    out += ": ";
    out += text.text(place.message);
    out += '\n';
  }
  if (!found.help.empty()) {
    out += "  help: ";
    out += text.text(found.help);
    out += '\n';
  }
}

}  // namespace zenk::par
