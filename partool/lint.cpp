#include "partool/lint.h"

#include <algorithm>
#include <array>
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
#include "compiler/finding_table.h"
#include "compiler/ini_reader.h"
#include "hardware/scc_probe.h"
#include "hardware/serial_port.h"
#include "helpindex/help_index.h"
#include "partool/block_check.h"
#include "partool/block_diff.h"
#include "partool/file_lines.h"
#include "partool/lint_help.h"
#include "partool/lint_words.h"
#include "partool/nearest_name.h"
#include "partool/par_file.h"
#include "platform/console.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"
#include "platform/data_files.h"
#include "platform/ports.h"

namespace zenk::par {

namespace {

constexpr const char* kHome = "/lint/";

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
    Finding again(FindingKind::SetAgain);
    again.line = line;
    again.first_column = again.last_column = column;
    again.type = type;
    again.port = index;
    again.other_line = earlier.line;
    Finding note = again;
    note.kind = FindingKind::SetEarlier;
    note.severity = default_severity(FindingKind::SetEarlier);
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

// What only the bytes show: UTF-8 sequences and bytes behind a Ctrl-Z.
void scan_bytes(std::string_view bytes, std::vector<Finding>& out) {
  unsigned line = 1, column = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == kCtrlZ) {
      const std::string_view rest = bytes.substr(i + 1);
      if (rest.find_first_not_of(" \r\n\t\x1A") != std::string_view::npos) {
        Finding f(FindingKind::AfterCtrlZ);
        f.line = line;
        f.first_column = f.last_column = column;
        f.args.set(Arg::Count, static_cast<std::int64_t>(rest.size()));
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
      Finding f(FindingKind::Utf8);
      f.line = line;
      f.first_column = column;
      f.last_column = column + static_cast<unsigned>(length) - 1;
      std::string hex_bytes;
      for (std::size_t k = 0; k < length; ++k) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i + k]));
        hex_bytes += std::string(k ? " " : "") + hex;
      }
      f.args.set(Arg::Bytes, std::move(hex_bytes));
      f.args.set(Arg::Stored, bytes.substr(i, length));  // shown as code page 437
      out.push_back(std::move(f));
      i += length - 1;
      column += static_cast<unsigned>(length);
      continue;
    }
    ++column;
  }
}

// The text of a line of the file, "" for none.
std::string line_text(const FileLines& lines, unsigned line) {
  return line != 0 && line <= lines.size() ? lines.line(line) : std::string();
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
  f.type = keyword_of_field(std::string(f.args.text(Arg::Field)));
  const std::optional<LintSink::Place> set = f.type != 0 ? sink.last_set(f.type) : std::nullopt;
  if (set) {
    f.line = set->line;
    f.first_column = f.last_column = set->column;
  } else {
    f.severity = *row_of(f.kind).other_severity;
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
    Finding f(FindingKind::Adjusted);
    const std::size_t colon = line.find(':');
    f.args.set(Arg::Field, line.substr(0, colon));
    if (colon != std::string::npos) {
      const std::string rest = line.substr(colon + 1);
      const std::size_t arrow = rest.find(" -> ");
      f.args.set(Arg::Before,
                 rest.substr(
                     rest.find_first_not_of(' '),
                     arrow == std::string::npos ? rest.npos : arrow - rest.find_first_not_of(' ')));
      if (arrow != std::string::npos) f.args.set(Arg::Stored, rest.substr(arrow + 4));
    }
    out.push_back(std::move(f));
  }
}

}  // namespace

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
  std::vector<LintFinding> result;
  if (kind == LintFileKind::HelpFile) {
    std::vector<Finding> found_in_help = help_findings(bytes);
    const FileLines lines(found_in_help.empty() ? std::string_view() : bytes);
    for (Finding& f : found_in_help) {
      LintFinding& found = result.emplace_back();
      found.file = shown;
      found.code = row_of(f.kind).code;
      FindingText words = words_of(f, german, 0, line_text(lines, f.line));
      found.message = std::move(words.message);
      found.help = std::move(words.help);
      found.finding = std::move(f);
    }
    return result;
  }
  if (kind == LintFileKind::Parameters) {
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    for (const ParameterFault& fault : check_parameter_faults(data)) {
      LintFinding& found = result.emplace_back();
      found.file = shown;
      found.finding = Finding(FindingKind::ParameterCheck);
      found.finding.args.set(Arg::Text, fault.text);
      found.finding.offset = fault.offset;
      found.code = row_of(FindingKind::ParameterCheck).code;
      FindingText words = words_of(found.finding, german, 0, {});
      found.message = std::move(words.message);
      found.help = std::move(words.help);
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
  // A password file's lines are never looked at.
  const FileLines lines(order.empty() || kind == LintFileKind::Password ? std::string_view()
                                                                        : bytes);
  for (const Place& place : order) {
    Finding& f = sink.findings[place.index];
    if (kind == LintFileKind::Password && f.kind != FindingKind::PasswordCut) continue;
    // Made in its place: a finding is large, and each move of it costs.
    LintFinding& found = result.emplace_back();
    found.file = shown;
    found.code = row_of(f.kind).code;
    FindingText words = words_of(f, german, targets.per_port_count, line_text(lines, f.line));
    found.message = std::move(words.message);
    found.help = std::move(words.help);
    found.finding = std::move(f);
  }
  return result;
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

}  // namespace zenk::par
