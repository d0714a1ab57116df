#include "partool/lint_output.h"

#include <charconv>
#include <cstdio>

#include "partool/lint_words.h"
#include "platform/console.h"

namespace zenk::par {

const char* severity_word(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: break;
  }
  return "note";
}

namespace {

const char* severity_colour(Severity severity) {
  switch (severity) {
    case Severity::Error: return "\x1b[1;31m";
    case Severity::Warning: return "\x1b[1;35m";
    case Severity::Note: break;
  }
  return "\x1b[1;36m";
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

}  // namespace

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
  out += ",\"help\":" + json_string(found.help);
  out += ",\"keyword\":" + json_string(name_of(f.type));
  const std::string_view field = f.args.text(Arg::Field);
  const std::string_view before =
      f.args.has(Arg::Before) ? f.args.text(Arg::Before) : f.args.text(Arg::Written);
  out += ",\"field\":" + json_string(field.empty() ? name_of(f.type) : std::string(field));
  out += ",\"before\":" + json_string(std::string(before));
  out += ",\"after\":" + json_string(std::string(f.args.text(Arg::Stored)));
  out += ",\"offset\":" + (f.offset ? std::to_string(*f.offset) : std::string("null"));
  return out + "}";
}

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

}  // namespace zenk::par
