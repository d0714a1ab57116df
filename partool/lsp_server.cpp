/*
 * Serves a language server over framed JSON-RPC for the program's INI, help and password files.
 * run reads frames through MessageReader, and handle parses each body and passes requests to
 * answer and notifications to take, which call State's per-feature methods. State keeps one
 * OpenDocument per URI, holding its Document, its lint findings and a help outline built on first
 * use. didOpen and didChange relint and publish diagnostics, but a change that arrives while more
 * input waits is only marked stale, and it is linted by catch_up once the input drains or by
 * document_of when a request names it. Positions are converted between the editor's units, chosen
 * in initialize, and the file's bytes through Document.
 */
#include "partool/lsp_server.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "compiler/compile_line.h"
#include "compiler/finding_table.h"
#include "helpindex/help_topic_table.h"
#include "partool/ini_manual.h"
#include "partool/lint.h"
#include "partool/lsp_actions.h"
#include "partool/lsp_document.h"
#include "partool/lsp_topics.h"
#include "partool/lsp_transport.h"
#include "partool/par_file.h"

namespace zenk::par {

using json = nlohmann::json;

namespace {

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
// Sent for any request other than initialize that comes before initialize has been answered.
constexpr int kServerNotInitialized = -32002;
// Used for requests that are well formed but cannot be done, such as a URI that is not open or a
// rename that is refused.
constexpr int kRequestFailed = -32803;

// A message body may be this large: a configuration of many megabytes is
// taken, one beyond this is dropped unread.
constexpr std::size_t kMaxBody = 64u << 20;

// DiagnosticSeverity, DiagnosticTag, CompletionItemKind, SymbolKind.
constexpr int kSeverityError = 1, kSeverityWarning = 2, kSeverityInformation = 3;
// Diagnostics with this tag are shown faded. It goes to findings whose kind changes_nothing
// accepts, and to the SetEarlier places that diagnostics_of repeats at their own line.
constexpr int kTagUnnecessary = 1;
// Keyword is the kind given to INI keyword items; Reference is the kind given to help topic names
// offered inside a '^' reference.
constexpr int kCompletionKeyword = 14, kCompletionReference = 18;
// The kind given to every help topic head listed by document_symbols.
constexpr int kSymbolKey = 20;

// How many lines of a topic a hover or a completion shows.
constexpr unsigned kTopicPreviewLines = 8;

// Thrown by the handlers and caught in handle. For a request it becomes the error reply with this
// code and message; for a notification it is only logged.
struct RequestError {
  int code;
  std::string message;
};

// A parameter that is missing or of the wrong type.
[[noreturn]] void bad_params(const std::string& what) { throw RequestError{kInvalidParams, what}; }

// Gives a static null for a non-object or a missing name. Chained lookups such as member(member(p,
// "a"), "b") therefore never throw, and the returned reference stays valid because the null is
// static.
const json& member(const json& object, const char* name) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(name);
  return it == object.end() ? kNull : *it;
}

// A missing member or one of another JSON type ends the request with InvalidParams through
// bad_params.
std::string string_member(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_string()) bad_params(std::string("'") + name + "' is no string");
  return value.get<std::string>();
}

// Takes integers from 0 to UINT32_MAX only. For example, -1, 2.5 or 4294967296 end the request
// with InvalidParams.
unsigned unsigned_member(const json& object, const char* name) {
  const json& value = member(object, name);
  if (!value.is_number_integer() || value.get<long long>() < 0 ||
      value.get<long long>() > UINT32_MAX) {
    bad_params(std::string("'") + name + "' is no position");
  }
  return static_cast<unsigned>(value.get<long long>());
}

// Writes compact text with no indent. Invalid UTF-8 inside strings is replaced rather than thrown
// on, so a stray byte cannot abort a reply.
std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Returns -1 for anything that is not a hex digit, which lets path_of_uri keep a '%' that starts
// no escape as it stands.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file a file: URI names, or nothing for another scheme.
std::optional<std::string> path_of_uri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return std::nullopt;
  std::string raw = uri.substr(kScheme.size());
  // file://host/path: only the local host is ours.
  const std::size_t slash = raw.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string host = raw.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  raw = raw.substr(slash);
  std::string path;
  // Percent escapes become their byte: "%20" gives a space, and "%4A" gives 'J'. A '%' without two
  // hex digits after it, such as "%2G", is copied unchanged.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '%' && i + 2 < raw.size() && hex_value(raw[i + 1]) >= 0 &&
        hex_value(raw[i + 2]) >= 0) {
      path += static_cast<char>(hex_value(raw[i + 1]) * 16 + hex_value(raw[i + 2]));
      i += 2;
    } else {
      path += raw[i];
    }
  }
  // /C:/folder on Windows is C:/folder.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  return path;
}

// Cuts at the last '/' or '\\', so "dir\\sub/a.ini" gives "a.ini". A name with neither is returned
// whole.
std::string base_name_of(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Lint messages and the file's bytes are code page 437, and every such text passes through here
// before it goes into JSON for the editor.
std::string utf8(std::string_view cp437) { return platform::cp437_to_utf8(cp437); }

// Kinds whose line changes nothing the block holds at the end.
bool changes_nothing(FindingKind kind) {
  // diagnostics_of and nothing else in this file asks this, to add the unnecessary tag to a
  // finding.
  switch (kind) {
    case FindingKind::IgnoredKeyword:
    case FindingKind::NoSuchPort:
    case FindingKind::ListEntryDropped:
    case FindingKind::NoKey:
    case FindingKind::NoCell:
    case FindingKind::NoRoute:
    case FindingKind::NoAddress:
    case FindingKind::NoText:
    case FindingKind::NoValue:
    case FindingKind::SetEarlier:
    case FindingKind::AfterCtrlZ: return true;
    default: return false;
  }
}

// Note has no protocol severity of its own and is sent as Information. The return after the switch
// covers a value outside the three enumerators.
int severity_of(Severity severity) {
  switch (severity) {
    case Severity::Error: return kSeverityError;
    case Severity::Warning: return kSeverityWarning;
    case Severity::Note: return kSeverityInformation;
  }
  return kSeverityInformation;
}

// Offsets into Document::bytes(), with end one past the last byte. They become editor positions
// only at output, through text_offset_of_byte.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Each open URI has one of these in State::documents. On every change doc is replaced whole,
// findings are recomputed by lint, and lint drops the outline so that it is rebuilt from the new
// bytes.
struct OpenDocument {
  std::string uri;
  std::string name;  // the file's name as lint shows it
  LintFileKind kind = LintFileKind::Ini;
  json version;  // as the editor numbered it
  std::unique_ptr<Document> doc;
  std::vector<LintFinding> findings;
  std::optional<HelpOutline> outline;  // help files, made when first asked for

  // Built from the current bytes on the first call after a lint and reused until the next lint
  // resets it. doc must be set.
  const HelpOutline& help_outline() {
    if (!outline) outline = outline_help_file(doc->bytes());
    return *outline;
  }
};

// The keywords' help, in the table's order, made once.
const std::vector<KeywordDoc>& keyword_help() {
  // Built on the first call only. hover reads it with keyword type numbers, so a keyword's type
  // must equal its position in this vector plus one.
  static const std::vector<KeywordDoc> docs = keyword_docs();
  return docs;
}

// Gives "**NAME**: kind, range, default D", a blank line, and then the meaning. An empty range or
// default is left out, and the whole text is converted from code page 437.
std::string keyword_markdown(const KeywordDoc& doc) {
  std::string text = "**" + doc.name + "**: " + doc.kind;
  if (!doc.range.empty()) text += ", " + doc.range;
  if (!doc.default_value.empty()) text += ", default " + doc.default_value;
  text += "\n\n" + doc.meaning;
  return utf8(text);
}

}  // namespace

// All of the server's state, behind LspServer's pointer. io carries the framed messages, files is
// used to read an opened file from disk, and log receives notification errors and skipped frames.
struct LspServer::State {
  platform::ByteStreams& io;
  platform::FileSystem& files;
  platform::Console& log;
  LspSettings settings;

  // Set by initialize. Until then answer refuses every request but initialize, and take drops
  // every notification but exit.
  bool initialized = false;
  // Set by shutdown. After it every request is refused with InvalidRequest and every notification
  // but exit is dropped.
  bool shut_down = false;
  bool exited = false;
  // Set on the first failed write. From then on every send is dropped, and run ends its loop.
  bool output_lost = false;
  // Cleared when the editor declares that it pulls diagnostics itself; publish and did_close then
  // send nothing.
  bool push_diagnostics = true;
  // Starts from the settings, but initialize overrides it whenever the editor sends a locale.
  bool german = false;
  // The unit in which a position's character is counted, both in what comes in and in what goes
  // out.
  PositionEncoding encoding = PositionEncoding::Utf16;
  std::map<std::string, OpenDocument> documents;
  // Documents changed while more messages waited: linted when the input
  // has caught up, or when a request asks about them.
  std::set<std::string> stale;
  // Written by run before each message from the reader's state; did_change reads it to decide
  // whether to lint now or later.
  bool more_waiting = false;

  State(platform::ByteStreams& io_, platform::FileSystem& files_, platform::Console& log_,
        LspSettings settings_)
      : io(io_),
        files(files_),
        log(log_),
        settings(std::move(settings_)),
        german(settings.german) {}

  // ---- output ------------------------------------------------------------

  void send(const json& message) { send_body(dump(message)); }
  // Header and body go out as two writes. The first failure sets output_lost, so every later
  // message is dropped instead of following a partial frame.
  void send_body(std::string_view body) {
    if (output_lost) return;
    // The header apart from the body: a large body is not copied.
    if (!io.write(frame_header(body.size())) || !io.write(body)) output_lost = true;
  }
  void reply(const json& id, json result) {
    send(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
  }
  // id is null when the failing message's id could not be read, as for a body that is no JSON.
  void reply_error(const json& id, int code, const std::string& message) {
    send(json{
        {"jsonrpc", "2.0"}, {"id", id}, {"error", json{{"code", code}, {"message", message}}}});
  }
  void notify(const char* method, json params) {
    send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }

  // ---- positions ---------------------------------------------------------

  json position_json(const Document& doc, std::size_t text_offset) const {
    const TextPosition p = doc.position_of(text_offset, encoding);
    return json{{"line", p.line}, {"character", p.character}};
  }
  // Each byte offset is first mapped to its text offset. A CR that was added to a bare LF line end
  // therefore maps to that line end, as the tests show.
  json range_json(const Document& doc, ByteRange bytes) const {
    return json{{"start", position_json(doc, doc.text_offset_of_byte(bytes.begin))},
                {"end", position_json(doc, doc.text_offset_of_byte(bytes.end))}};
  }
  // Gives a text offset. A non-object or a bad member ends the request with InvalidParams, and a
  // character beyond the line's end is clamped to that end by offset_of.
  std::size_t text_offset(const Document& doc, const json& position) const {
    if (!position.is_object()) bad_params("no position");
    return doc.offset_of(
        TextPosition{unsigned_member(position, "line"), unsigned_member(position, "character")},
        encoding);
  }
  // The bytes a finding points at: its columns, else its whole line, else
  // (a finding of the whole file) the file's start.
  static ByteRange finding_bytes(const Document& doc, unsigned line, unsigned first,
                                 unsigned last) {
    if (line == 0) return ByteRange{0, 0};
    // Columns and lines are numbered from 1, and column 0 means the finding has no columns.
    if (first == 0) return ByteRange{doc.line_begin_byte(line), doc.line_end_byte(line)};
    const std::size_t begin = doc.byte_of_column(line, first);
    // For first 3 and last 5 the range runs from column 3 through column 5: end is column 5's byte
    // plus one. A last below first counts as first. At the line's end no byte is added, which can
    // leave an empty range.
    std::size_t end = doc.byte_of_column(line, std::max(first, last));
    if (end < doc.line_end_byte(line)) ++end;
    return ByteRange{begin, std::max(begin, end)};
  }

  // ---- documents ---------------------------------------------------------

  OpenDocument& document_of(const json& params) {
    const std::string uri = string_member(member(params, "textDocument"), "uri");
    const auto it = documents.find(uri);
    if (it == documents.end()) throw RequestError{kRequestFailed, "document not open: " + uri};
    if (stale.erase(uri)) {
      lint(it->second);
      publish(it->second);
    }
    return it->second;
  }

  // The outline is dropped because the bytes may have changed since it was built. Findings come
  // with help, fixes and related places, which a password file then loses.
  void lint(OpenDocument& open) {
    open.outline.reset();
    open.findings =
        lint_reported(open.name, open.doc->bytes(), open.kind, german, settings.ports_setting);
    if (open.kind == LintFileKind::Password) {
      // Nothing of a password goes out: the place and the length only.
      for (LintFinding& found : open.findings) {
        found.help.clear();
        found.fixes.clear();
        found.related.clear();
      }
    }
  }

  // The findings as the protocol's diagnostics, as JSON text. A large file
  // has many thousands: they are written straight into one text (strings
  // escaped by the JSON library) rather than built as a tree of objects,
  // which took several times as long as the lint.
  void append_position(std::string& out, const Document& doc, std::size_t text_offset) const {
    const TextPosition p = doc.position_of(text_offset, encoding);
    out += "{\"line\":";
    out += std::to_string(p.line);
    out += ",\"character\":";
    out += std::to_string(p.character);
    out += '}';
  }
  void append_range(std::string& out, const Document& doc, ByteRange bytes) const {
    out += "{\"start\":";
    append_position(out, doc, doc.text_offset_of_byte(bytes.begin));
    out += ",\"end\":";
    append_position(out, doc, doc.text_offset_of_byte(bytes.end));
    out += '}';
  }
  // "abc" is written as "abc" in quotes. Any byte of 0x80 or above, any control byte, quote or
  // backslash sends the whole text through dump so it is escaped; such high bytes come from text
  // already in UTF-8.
  static void append_string(std::string& out, std::string_view text) {
    // Most texts need no escape at all; the others go through the library.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
      out += dump(json(text));
      return;
    }
    out += '"';
    out += text;
    out += '"';
  }

  // Builds a JSON array as text. begin_item writes an item's range, severity, source and the start
  // of its message, and the caller finishes the item with the message, any optional fields and the
  // closing brace.
  std::string diagnostics_of(const OpenDocument& open) const {
    const Document& doc = *open.doc;
    const bool password = open.kind == LintFileKind::Password;
    std::string out = "[";
    // A rough guess of 200 bytes for each finding, so a file with thousands of findings needs few
    // reallocations.
    out.reserve(open.findings.size() * 200 + 64);
    const auto begin_item = [&](ByteRange range, int severity) {
      // More than the opening '[' means an item was already written, so a comma must come first.
      if (out.size() > 1) out += ',';
      out += "{\"range\":";
      append_range(out, doc, range);
      out += ",\"severity\":";
      out += std::to_string(severity);
      out += ",\"source\":\"zenk\",\"message\":";
    };
    for (const LintFinding& found : open.findings) {
      const Finding& f = found.finding;
      begin_item(finding_bytes(doc, f.line, f.first_column, f.last_column),
                 severity_of(f.severity));
      // lint's help, when there is any, is added to the message after "\nhelp: ".
      append_string(
          out, utf8(found.help.empty() ? found.message : found.message + "\nhelp: " + found.help));
      // Only the findings that have a code get a code member.
      if (!found.code.empty()) {
        out += ",\"code\":";
        append_string(out, found.code);
      }
      if (changes_nothing(f.kind)) {
        out += ",\"tags\":[" + std::to_string(kTagUnnecessary) + "]";
      }
      if (!found.related.empty()) {
        out += ",\"relatedInformation\":[";
        for (std::size_t i = 0; i < found.related.size(); ++i) {
          const RelatedPlace& place = found.related[i];
          out += i == 0 ? "{\"location\":{\"uri\":" : ",{\"location\":{\"uri\":";
          append_string(out, open.uri);
          out += ",\"range\":";
          append_range(out, doc,
                       finding_bytes(doc, place.line, place.first_column, place.last_column));
          out += "},\"message\":";
          append_string(out, utf8(place.message));
          out += '}';
        }
        out += ']';
      }
      out += '}';
      // The overridden line of a pair, a note beneath lint's finding, is
      // also shown at its own line, faded: it changes nothing.
      for (const RelatedPlace& place : found.related) {
        if (place.kind != FindingKind::SetEarlier) continue;
        begin_item(finding_bytes(doc, place.line, place.first_column, place.last_column),
                   severity_of(Severity::Note));
        append_string(out, utf8(place.message));
        out += ",\"code\":";
        append_string(out, found.code);
        out += ",\"tags\":[" + std::to_string(kTagUnnecessary) + "]}";
      }
    }
    // Each character that code page 437 lacks is given an error at the single byte it became. The
    // euro sign, for example, is read as '?' and reported as U+20AC.
    for (const UnmappedChar& u : doc.unmapped()) {
      std::string message;
      // In a password file the character itself is not shown, and neither is its number.
      if (password) {
        message = german ? "ein Zeichen hier gibt es in Codepage 437 nicht; gelesen wird '?'"
                         : "a character here is not in code page 437; it is read as '?'";
      } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u.code));
        std::string ch;
        append_utf8_char(ch, u.code);
        message = german
                      ? "'" + ch + "' (" + hex + ") gibt es in Codepage 437 nicht; gelesen wird '?'"
                      : "'" + ch + "' (" + hex + ") is not in code page 437; it is read as '?'";
      }
      const std::size_t byte = doc.byte_of_text_offset(u.offset);
      begin_item(ByteRange{byte, byte + 1}, kSeverityError);
      append_string(out, message);
      out += '}';
    }
    out += ']';
    return out;
  }

  // The notification is assembled as text so that diagnostics_of's text can go in as it is.
  // version is added only when the editor sent one.
  void publish(const OpenDocument& open) {
    if (!push_diagnostics) return;
    std::string body =
        "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":";
    append_string(body, open.uri);
    if (!open.version.is_null()) body += ",\"version\":" + dump(open.version);
    body += ",\"diagnostics\":" + diagnostics_of(open) + "}}";
    send_body(body);
  }

  // Makes a new entry from the editor's text. A file: URI also reads the file on disk, up to
  // kMaxBody, and when that holds the same text its bytes, with their CR LF and code page 437,
  // replace the editor's.
  void did_open(const json& params) {
    const json& item = member(params, "textDocument");
    OpenDocument open;
    open.uri = string_member(item, "uri");
    open.version = member(item, "version");
    open.doc = std::make_unique<Document>(string_member(item, "text"));
    const std::optional<std::string> path = path_of_uri(open.uri);
    open.name = base_name_of(path ? *path : open.uri);
    if (path) {
      // A file opened unchanged is linted from its own bytes.
      FileBytes disk = read_file_bytes(files, *path, kMaxBody);
      if (!disk.error) {
        open.doc->use_bytes_if_same(std::string(disk.bytes.begin(), disk.bytes.end()));
      }
    }
    // The kind is judged from the path when the URI names one, else from the base name, together
    // with the bytes.
    open.kind = lint_file_kind(path ? *path : open.name, open.doc->bytes());
    lint(open);
    // Opening a URI that is already open replaces its earlier entry.
    OpenDocument& kept = documents[open.uri] = std::move(open);
    publish(kept);
  }

  // Only whole-text sync is served, matching the "change": 1 that initialize announces. A change
  // with a range fails with InvalidParams. Unlike did_open, the new text is not compared with the
  // file on disk.
  void did_change(const json& params) {
    OpenDocument& open = document_of(params);
    const json& changes = member(params, "contentChanges");
    if (!changes.is_array() || changes.empty()) bad_params("no contentChanges");
    // The whole text comes with every change; the last one counts.
    const json& last = changes.back();
    if (member(last, "range").is_object()) bad_params("only whole texts are taken");
    open.doc = std::make_unique<Document>(string_member(last, "text"));
    const json& version = member(member(params, "textDocument"), "version");
    // A change without a version keeps the one the document had.
    if (!version.is_null()) open.version = version;
    // While the editor has sent more already (fast typing in a long file),
    // the findings wait for the last text rather than fall behind it.
    if (more_waiting) {
      stale.insert(open.uri);
      return;
    }
    lint(open);
    publish(open);
  }

  // The findings of every document whose lint waited.
  void catch_up() {
    for (const std::string& uri : stale) {
      const auto it = documents.find(uri);
      if (it == documents.end()) continue;
      lint(it->second);
      publish(it->second);
    }
    stale.clear();
  }

  // Sends an empty list so that the editor clears its diagnostics, but only for a URI that was
  // open and only when diagnostics are pushed.
  void did_close(const json& params) {
    const std::string uri = string_member(member(params, "textDocument"), "uri");
    stale.erase(uri);
    if (documents.erase(uri) && push_diagnostics) {
      notify("textDocument/publishDiagnostics", json{{"uri", uri}, {"diagnostics", json::array()}});
    }
  }

  // A full report, built from the same text as publish. It is answered whether or not diagnostics
  // are pushed.
  void pull_diagnostics(const json& id, const json& params) {
    OpenDocument& open = document_of(params);
    send_body("{\"jsonrpc\":\"2.0\",\"id\":" + dump(id) +
              ",\"result\":{\"kind\":\"full\",\"items\":" + diagnostics_of(open) + "}}");
  }

  // ---- initialize ---------------------------------------------------------

  json initialize(const json& params) {
    const json& capabilities = member(params, "capabilities");
    const json& encodings = member(member(capabilities, "general"), "positionEncodings");
    if (encodings.is_array()) {
      // The editor's first choice that is served; UTF-16 when none is.
      for (const json& name : encodings) {
        if (!name.is_string()) continue;
        const std::string n = name.get<std::string>();
        if (n == "utf-8") encoding = PositionEncoding::Utf8;
        if (n == "utf-32") encoding = PositionEncoding::Utf32;
        if (n == "utf-8" || n == "utf-16" || n == "utf-32") break;
      }
    }
    // An editor that asks for the findings itself gets them when it asks.
    push_diagnostics = !member(member(capabilities, "textDocument"), "diagnostic").is_object();
    const json& locale = member(params, "locale");
    // "de-DE" gives German, and any other locale string gives English, even when the settings
    // asked for German.
    if (locale.is_string()) german = locale.get<std::string>().starts_with("de");
    initialized = true;
    const char* encoding_name = encoding == PositionEncoding::Utf8    ? "utf-8"
                                : encoding == PositionEncoding::Utf32 ? "utf-32"
                                                                      : "utf-16";
    // Announces full-text sync and a '^' trigger for completing help references; version is the
    // server's own fixed string.
    return json{{"capabilities",
                 json{{"positionEncoding", encoding_name},
                      {"textDocumentSync", json{{"openClose", true}, {"change", 1}}},
                      {"hoverProvider", true},
                      {"completionProvider", json{{"triggerCharacters", json::array({"^"})}}},
                      {"definitionProvider", true},
                      {"referencesProvider", true},
                      {"documentSymbolProvider", true},
                      {"renameProvider", json{{"prepareProvider", true}}},
                      {"codeActionProvider", json{{"codeActionKinds", json::array({"quickfix"})}}},
                      {"diagnosticProvider",
                       json{{"interFileDependencies", false}, {"workspaceDiagnostics", false}}}}},
                {"serverInfo", json{{"name", "zenk-par"}, {"version", "1.0.0"}}}};
  }

  // ---- INI: keywords -------------------------------------------------------

  // The keyword word of the editor's line that holds the position: its
  // text offsets, when the line has one and it is not behind a ';'.
  struct Word {
    std::size_t begin = 0, end = 0;
  };
  // Walks back to the line's start and steps over spaces and commas. The word then runs to a
  // space, comma, ';', tab or line end. For "  PACLEN 1" the word is 2 to 8, and an offset on the
  // "1" gives nothing because it lies beyond the word's end. A line starting with ';' gives an
  // empty word.
  static std::optional<Word> keyword_word(const Document& doc, std::size_t offset) {
    const std::string& text = doc.text();
    std::size_t begin = offset;
    while (begin > 0 && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
    std::size_t at = begin;
    // Leading separators, as the compiler steps over them.
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != ';' &&
           text[end] != '\t' && text[end] != '\n' && text[end] != '\r') {
      ++end;
    }
    if (offset < at || offset > end) return std::nullopt;
    return Word{at, end};
  }

  // find_keyword takes a C string cursor, so the view is copied to get a terminating NUL. 0 means
  // the word is no keyword.
  static std::uint16_t keyword_type_of(std::string_view word) {
    const std::string copy(word);
    const char* cursor = copy.c_str();
    return find_keyword(cursor);
  }

  // The test is inclusive at r.end, so a cursor just after a finding still shows it. Whole-file
  // findings are skipped. Several findings are joined with a rule, and a password file gets no
  // explanation from the finding table.
  std::optional<json> finding_hover(const OpenDocument& open, std::size_t byte) const {
    std::string text;
    for (const LintFinding& found : open.findings) {
      const Finding& f = found.finding;
      const ByteRange r = finding_bytes(*open.doc, f.line, f.first_column, f.last_column);
      if (f.line == 0 || byte < r.begin || byte > r.end) continue;
      if (!text.empty()) text += "\n\n---\n\n";
      text += utf8(found.message) + " [" + found.code + "]";
      if (!found.help.empty()) text += "\n\nhelp: " + utf8(found.help);
      if (open.kind != LintFileKind::Password) {
        const std::string_view explanation = row_of(f.kind).explanation.pick(german);
        if (!explanation.empty()) text += "\n\n" + utf8(explanation);
      }
    }
    if (text.empty()) return std::nullopt;
    return text;
  }

  // Joins the keyword's help in an INI file, or a topic preview in a help file, with the finding
  // texts at that place. A null result means there is nothing to show.
  json hover(const json& params) {
    OpenDocument& open = document_of(params);
    const Document& doc = *open.doc;
    const std::size_t offset = text_offset(doc, member(params, "position"));
    const std::size_t byte = doc.byte_of_text_offset(offset);
    std::string text;
    json range;
    if (open.kind == LintFileKind::Ini) {
      if (const std::optional<Word> word = keyword_word(doc, offset);
          word && word->end > word->begin) {
        if (const std::uint16_t type = keyword_type_of(
                std::string_view(doc.text()).substr(word->begin, word->end - word->begin));
            type != 0 && type <= keyword_help().size()) {
          text = keyword_markdown(keyword_help()[type - 1]);
          range = json{{"start", position_json(doc, word->begin)},
                       {"end", position_json(doc, word->end)}};
        }
      }
    } else if (open.kind == LintFileKind::HelpFile) {
      const HelpOutline& outline = open.help_outline();
      for (const TopicReference& ref : outline.references) {
        if (byte < ref.begin || byte > ref.end) continue;
        const std::string_view name(doc.bytes().data() + ref.begin, ref.end - ref.begin);
        if (const TopicHead* head = topic_of_reference(outline, name)) {
          text = topic_preview(doc, *head);
          range = range_json(doc, ByteRange{ref.begin, ref.end});
        }
        // The first reference holding the byte decides, even when it names no topic.
        break;
      }
    }
    if (open.kind != LintFileKind::Password) {
      if (std::optional<json> found = finding_hover(open, byte)) {
        text += (text.empty() ? "" : "\n\n---\n\n") + found->get<std::string>();
      }
    }
    if (text.empty()) return nullptr;
    json result{{"contents", json{{"kind", "markdown"}, {"value", text}}}};
    if (!range.is_null()) result["range"] = std::move(range);
    return result;
  }

  // The head and the first lines of a topic, as a block of text.
  static std::string topic_preview(const Document& doc, const TopicHead& head) {
    std::string_view rest(doc.bytes().data() + head.line_begin, head.topic_end - head.line_begin);
    std::string text = "```\n";
    for (unsigned n = 0; n <= kTopicPreviewLines && !rest.empty(); ++n) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, end);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
      text += utf8(line) + "\n";
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return text + "```";
  }

  // In an INI file every keyword is offered, with an edit that replaces the word under the cursor;
  // an empty word gives a range at the cursor. Where keyword_word finds nothing, the bare empty
  // array is returned.
  json completion(const json& params) {
    OpenDocument& open = document_of(params);
    const Document& doc = *open.doc;
    const std::size_t offset = text_offset(doc, member(params, "position"));
    json items = json::array();
    if (open.kind == LintFileKind::Ini) {
      const std::optional<Word> word = keyword_word(doc, offset);
      if (!word) return items;
      const json range{{"start", position_json(doc, word->begin)},
                       {"end", position_json(doc, word->end)}};
      for (const KeywordDoc& k : keyword_help()) {
        std::string detail = k.kind;
        if (!k.range.empty()) detail += ", " + k.range;
        if (!k.default_value.empty()) detail += ", default " + k.default_value;
        items.push_back(
            json{{"label", k.name},
                 {"kind", kCompletionKeyword},
                 {"detail", utf8(detail)},
                 {"documentation", json{{"kind", "markdown"}, {"value", keyword_markdown(k)}}},
                 {"textEdit", json{{"range", range}, {"newText", k.name}}}});
      }
    } else if (open.kind == LintFileKind::HelpFile) {
      // Inside an open reference: from its caret to the position.
      const std::string& text = doc.text();
      std::size_t line_begin = offset;
      while (line_begin > 0 && text[line_begin - 1] != '\n' && text[line_begin - 1] != '\r') {
        --line_begin;
      }
      const auto carets = std::count(text.begin() + static_cast<std::ptrdiff_t>(line_begin),
                                     text.begin() + static_cast<std::ptrdiff_t>(offset), '^');
      // An odd count of carets before the cursor on its line means it is inside an open reference.
      // "see ^AB|" has 1 and completes, and "^A^ x|" has 2 and does not.
      if (carets % 2 == 0) return items;
      // The odd count means offset is past line_begin and a '^' lies before it, so offset - 1 and
      // rfind are within the text.
      const std::size_t caret = text.rfind('^', offset - 1);
      // The whole name of a reference that is closed already.
      std::size_t end = offset;
      while (end < text.size() && text[end] != '^' && text[end] != '\n' && text[end] != '\r') ++end;
      // When a '^' closes the name later on the same line, the range runs to it so the whole name
      // is replaced; otherwise it ends at the cursor.
      if (end == text.size() || text[end] != '^') end = offset;
      const json range{{"start", position_json(doc, caret + 1)}, {"end", position_json(doc, end)}};
      const HelpOutline& outline = open.help_outline();
      std::set<std::string> seen;
      for (const TopicHead& head : outline.topics) {
        if (topic_of_reference(outline, head.keyword) != &head) continue;  // a later duplicate
        const std::string name = utf8(head.keyword);
        // seen keeps each label once after the conversion to UTF-8.
        if (!seen.insert(name).second) continue;
        items.push_back(
            json{{"label", name},
                 {"kind", kCompletionReference},
                 {"documentation", json{{"kind", "markdown"}, {"value", topic_preview(doc, head)}}},
                 {"textEdit", json{{"range", range}, {"newText", name}}}});
      }
    }
    return json{{"isIncomplete", false}, {"items", std::move(items)}};
  }

  // ---- help files: topics --------------------------------------------------

  // The topic a position names: a reference it stands in, or a head.
  const TopicHead* topic_at(OpenDocument& open, std::size_t byte) {
    if (open.kind != LintFileKind::HelpFile) return nullptr;
    const HelpOutline& outline = open.help_outline();
    const std::string& bytes = open.doc->bytes();
    for (const TopicReference& ref : outline.references) {
      if (byte >= ref.begin && byte <= ref.end) {
        return topic_of_reference(outline,
                                  std::string_view(bytes.data() + ref.begin, ref.end - ref.begin));
      }
    }
    for (const TopicHead& head : outline.topics) {
      if (byte >= head.line_begin && byte <= head.name_end) {
        return topic_of_reference(outline, head.keyword);
      }
    }
    return nullptr;
  }

  json location(const OpenDocument& open, ByteRange bytes) const {
    return json{{"uri", open.uri}, {"range", range_json(*open.doc, bytes)}};
  }

  // The answer is the head's name of the topic at the cursor, or null when there is none.
  json definition(const json& params) {
    OpenDocument& open = document_of(params);
    const std::size_t byte =
        open.doc->byte_of_text_offset(text_offset(*open.doc, member(params, "position")));
    const TopicHead* head = topic_at(open, byte);
    if (head == nullptr) return nullptr;
    return location(open, ByteRange{head->name_begin, head->name_end});
  }

  // Every reference that leads to the topic, and its heads.
  std::vector<ByteRange> places_of(OpenDocument& open, const TopicHead& topic, bool heads) {
    const HelpOutline& outline = open.help_outline();
    const std::string& bytes = open.doc->bytes();
    std::vector<ByteRange> places;
    if (heads) {
      for (const TopicHead& head : outline.topics) {
        if (reference_names(head.keyword, topic.keyword)) {
          places.push_back(ByteRange{head.name_begin, head.name_end});
        }
      }
    }
    for (const TopicReference& ref : outline.references) {
      if (reference_names(std::string_view(bytes.data() + ref.begin, ref.end - ref.begin),
                          topic.keyword)) {
        places.push_back(ByteRange{ref.begin, ref.end});
      }
    }
    return places;
  }

  json references(const json& params) {
    OpenDocument& open = document_of(params);
    const std::size_t byte =
        open.doc->byte_of_text_offset(text_offset(*open.doc, member(params, "position")));
    const TopicHead* head = topic_at(open, byte);
    if (head == nullptr) return nullptr;
    // The heads are added only when includeDeclaration is exactly true; a missing or non-boolean
    // value counts as false.
    const bool declaration = member(member(params, "context"), "includeDeclaration") == true;
    json list = json::array();
    for (const ByteRange& place : places_of(open, *head, declaration)) {
      list.push_back(location(open, place));
    }
    return list;
  }

  // Gives nothing for files that are not help files. Each topic's range runs from its head line to
  // the topic's end, with trailing line-end bytes trimmed but never shorter than the name. An
  // empty keyword is shown as "(empty)".
  json document_symbols(const json& params) {
    OpenDocument& open = document_of(params);
    json list = json::array();
    if (open.kind != LintFileKind::HelpFile) return list;
    const Document& doc = *open.doc;
    for (const TopicHead& head : open.help_outline().topics) {
      std::size_t end = head.topic_end;
      while (end > head.line_begin &&
             (doc.bytes()[end - 1] == '\n' || doc.bytes()[end - 1] == '\r')) {
        --end;
      }
      list.push_back(
          json{{"name", head.keyword.empty() ? std::string("(empty)") : utf8(head.keyword)},
               {"kind", kSymbolKey},
               {"range", range_json(doc, ByteRange{head.line_begin, std::max(end, head.name_end)})},
               {"selectionRange", range_json(doc, ByteRange{head.name_begin, head.name_end})}});
    }
    return list;
  }

  // Null tells the editor there is nothing to rename at the cursor.
  json prepare_rename(const json& params) {
    OpenDocument& open = document_of(params);
    const std::size_t byte =
        open.doc->byte_of_text_offset(text_offset(*open.doc, member(params, "position")));
    const TopicHead* head = topic_at(open, byte);
    if (head == nullptr) return nullptr;
    return json{{"range", range_json(*open.doc, ByteRange{head->name_begin, head->name_end})},
                {"placeholder", utf8(head->keyword)}};
  }

  // The new name is turned into code page 437 bytes by a Document and checked on those bytes. The
  // edits write the editor's text at every head and reference of the topic.
  json rename(const json& params) {
    OpenDocument& open = document_of(params);
    const std::size_t byte =
        open.doc->byte_of_text_offset(text_offset(*open.doc, member(params, "position")));
    const TopicHead* head = topic_at(open, byte);
    if (head == nullptr) throw RequestError{kRequestFailed, "no topic here to rename"};
    const std::string wanted = string_member(params, "newName");
    // The new name as the file's bytes.
    const Document named(wanted);
    const std::string& name = named.bytes();
    if (name.empty()) throw RequestError{kRequestFailed, "a topic needs a name"};
    if (!named.unmapped().empty() || std::any_of(name.begin(), name.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == '^' || c == 0x7F;
        })) {
      throw RequestError{
          kRequestFailed,
          "a topic's name is code page 437 text without carets or control characters"};
    }
    // The length is counted in code page 437 bytes. "Übersicht" is 9, because Ü is one byte there.
    if (name.size() > HelpTopicTable::kKeywordLength) {
      throw RequestError{kRequestFailed, "a topic's name has at most 10 characters; '" + wanted +
                                             "' has " + std::to_string(name.size())};
    }
    if (name.find("INDEX") != std::string::npos) {
      throw RequestError{kRequestFailed, "a head that holds INDEX opens no topic"};
    }
    // Refused when the new name would name a different topic, that is, one that the old name does
    // not already name.
    for (const TopicHead& other : open.help_outline().topics) {
      if (!reference_names(other.keyword, head->keyword) && reference_names(name, other.keyword)) {
        throw RequestError{kRequestFailed, "another topic is called " + utf8(other.keyword)};
      }
    }
    json edits = json::array();
    for (const ByteRange& place : places_of(open, *head, true)) {
      edits.push_back(json{{"range", range_json(*open.doc, place)}, {"newText", wanted}});
    }
    return json{{"changes", json{{open.uri, std::move(edits)}}}};
  }

  // ---- code actions ----------------------------------------------------------

  json code_actions(const json& params) {
    OpenDocument& open = document_of(params);
    const Document& doc = *open.doc;
    json actions = json::array();
    if (open.kind == LintFileKind::Password) return actions;
    // The findings on the lines the range touches.
    const json& range = member(params, "range");
    const unsigned first_line =
        doc.position_of(text_offset(doc, member(range, "start")), encoding).line;
    const unsigned last_line =
        doc.position_of(text_offset(doc, member(range, "end")), encoding).line;
    std::set<std::pair<unsigned, std::string>> offered;
    for (const LintFinding& found : open.findings) {
      const Finding& f = found.finding;
      const ByteRange r = finding_bytes(doc, f.line, f.first_column, f.last_column);
      const unsigned line = doc.position_of(doc.text_offset_of_byte(r.begin), encoding).line;
      if (line < first_line || line > last_line) continue;
      const json diagnostic{{"range", range_json(doc, r)},
                            {"severity", severity_of(f.severity)},
                            {"source", "zenk"},
                            {"code", found.code},
                            {"message", utf8(found.message)}};
      for (const FixIt& fix : found.fixes) {
        // The fix's offsets are clamped to the bytes, and an end below begin becomes begin.
        const ByteRange edit{std::min(fix.begin, doc.bytes().size()),
                             std::min(std::max(fix.begin, fix.end), doc.bytes().size())};
        std::string title;
        // An empty range inserts, an empty replacement deletes, and anything else replaces.
        if (edit.begin == edit.end) {
          title = "Insert '" + utf8(fix.replacement) + "'";
        } else if (fix.replacement.empty()) {
          title = "Delete '" + utf8(doc.bytes().substr(edit.begin, edit.end - edit.begin)) + "'";
        } else {
          title = "Write '" + utf8(fix.replacement) + "' for '" +
                  utf8(doc.bytes().substr(edit.begin, edit.end - edit.begin)) + "'";
        }
        actions.push_back(json{
            {"title", title + " [" + found.code + "]"},
            {"kind", "quickfix"},
            {"diagnostics", json::array({diagnostic})},
            {"isPreferred", found.fixes.size() == 1},
            {"edit",
             json{{"changes",
                   json{{open.uri, json::array({json{{"range", range_json(doc, edit)},
                                                     {"newText", utf8(fix.replacement)}}})}}}}}});
      }
      // The ignore action is offered for INI line findings that carry a code.
      if (open.kind != LintFileKind::Ini || f.line == 0 || found.code.empty()) continue;
      // Offered once for each line and code, even when several findings share them.
      if (!offered.insert({f.line, found.code}).second) continue;
      const std::size_t begin = doc.line_begin_byte(f.line);
      const std::size_t end = doc.line_end_byte(f.line);
      const std::optional<LineEdit> ignore =
          ignore_code_edit(std::string_view(doc.bytes()).substr(begin, end - begin), found.code);
      if (!ignore) continue;
      // ignore->at counts from the line's start.
      const std::size_t at = begin + ignore->at;
      actions.push_back(json{
          {"title", "Ignore " + found.code + " on this line"},
          {"kind", "quickfix"},
          {"diagnostics", json::array({diagnostic})},
          {"edit",
           json{{"changes",
                 json{{open.uri, json::array({json{{"range", range_json(doc, ByteRange{at, at})},
                                                   {"newText", ignore->text}}})}}}}}});
    }
    return actions;
  }

  // ---- dispatch ----------------------------------------------------------------

  void handle(std::string_view body) {
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
      reply_error(nullptr, kParseError, "the message is no JSON");
      return;
    }
    const json& id = member(message, "id");
    const json& method = member(message, "method");
    const bool request = message.is_object() && message.contains("id");
    if (!message.is_object() || !method.is_string() ||
        (request && !id.is_string() && !id.is_number_integer())) {
      // A reply from the editor to a request of ours: none is ever sent.
      if (message.is_object() && !method.is_string() &&
          (message.contains("result") || message.contains("error"))) {
        return;
      }
      // The id is echoed when it is usable, else null.
      reply_error(id.is_string() || id.is_number_integer() ? id : json(nullptr), kInvalidRequest,
                  "not a request or notification");
      return;
    }
    const std::string name = method.get<std::string>();
    const json& params = member(message, "params");
    // Handler errors become error replies for requests and log lines for notifications.
    // std::exception also catches the JSON library's type errors.
    try {
      if (request) {
        answer(id, name, params);
      } else {
        take(name, params);
      }
    } catch (const RequestError& e) {
      if (request) {
        reply_error(id, e.code, e.message);
      } else {
        log.write("zenk-par lsp: " + name + ": " + e.message + "\n");
      }
    } catch (const std::exception& e) {
      if (request) {
        reply_error(id, kInternalError, e.what());
      } else {
        log.write("zenk-par lsp: " + name + ": " + e.what() + "\n");
      }
    }
  }

  // The order of the checks matters. initialize is taken once, then any other request before it
  // gives ServerNotInitialized, and any request after shutdown, a second shutdown included, gives
  // InvalidRequest.
  void answer(const json& id, const std::string& method, const json& params) {
    if (method == "initialize") {
      if (initialized) throw RequestError{kInvalidRequest, "initialize was already sent"};
      reply(id, initialize(params));
      return;
    }
    if (!initialized) throw RequestError{kServerNotInitialized, "initialize comes first"};
    if (shut_down) throw RequestError{kInvalidRequest, "the server is shut down"};
    if (method == "shutdown") {
      shut_down = true;
      reply(id, nullptr);
    } else if (method == "textDocument/diagnostic") {
      pull_diagnostics(id, params);
    } else if (method == "textDocument/hover") {
      reply(id, hover(params));
    } else if (method == "textDocument/completion") {
      reply(id, completion(params));
    } else if (method == "textDocument/codeAction") {
      reply(id, code_actions(params));
    } else if (method == "textDocument/definition") {
      reply(id, definition(params));
    } else if (method == "textDocument/references") {
      reply(id, references(params));
    } else if (method == "textDocument/documentSymbol") {
      reply(id, document_symbols(params));
    } else if (method == "textDocument/prepareRename") {
      reply(id, prepare_rename(params));
    } else if (method == "textDocument/rename") {
      reply(id, rename(params));
    } else {
      throw RequestError{kMethodNotFound, "unknown method " + method};
    }
  }

  // exit is honoured at any time, even before initialize or without shutdown.
  void take(const std::string& method, const json& params) {
    if (method == "exit") {
      exited = true;
      return;
    }
    // Notifications before initialize are dropped, as the protocol asks.
    if (!initialized || shut_down) return;
    if (method == "textDocument/didOpen") {
      did_open(params);
    } else if (method == "textDocument/didChange") {
      did_change(params);
    } else if (method == "textDocument/didClose") {
      did_close(params);
    }
    // Others ($/cancelRequest, initialized, didSave, ...) need nothing.
  }
};

LspServer::LspServer(platform::ByteStreams& io, platform::FileSystem& files, platform::Console& log,
                     LspSettings settings)
    : state_(std::make_unique<State>(io, files, log, std::move(settings))) {}

LspServer::~LspServer() = default;

// Handles one message body without framing, with nothing read from io.
void LspServer::handle(std::string_view body) { state_->handle(body); }

bool LspServer::exited() const { return state_->exited; }

// Loops until exit, a lost output or the end of input. Bad or oversized frames are logged and
// skipped. more_waiting is read before each message so that did_change can defer its lint, and
// stale documents are caught up once the reader has nothing queued. The result is 0 only when
// shutdown came before exit.
int LspServer::run() {
  MessageReader reader(state_->io, kMaxBody);
  while (!state_->exited && !state_->output_lost) {
    Frame frame = reader.next();
    if (frame.status == FrameStatus::End) break;
    if (frame.status == FrameStatus::BadHeader) {
      state_->log.write("zenk-par lsp: a message header without Content-Length, skipped\n");
      continue;
    }
    if (frame.status == FrameStatus::TooLarge) {
      state_->log.write("zenk-par lsp: a message larger than 64 MiB, skipped\n");
      continue;
    }
    state_->more_waiting = reader.more_waiting();
    handle(frame.body);
    if (!reader.more_waiting()) state_->catch_up();
  }
  return state_->exited && state_->shut_down ? 0 : 1;
}

// args[0] is skipped, and --stdio may appear any number of times. Anything else prints the usage
// hint and returns kTrouble without starting the server.
int run_lsp(const std::vector<std::string>& args, platform::ByteStreams& io,
            platform::FileSystem& files, platform::Console& err, LspSettings settings) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Editors start servers with --stdio; standard input and output are
    // the only way served.
    if (args[i] == "--stdio") continue;
    err.write("zenk-par: lsp takes no argument but --stdio\nTry 'zenk-par --help'.\n");
    return kTrouble;
  }
  LspServer server(io, files, err, std::move(settings));
  const int status = server.run();
  err.flush();
  return status;
}

}  // namespace zenk::par
