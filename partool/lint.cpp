#include "partool/lint.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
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
#include "partool/block_decoder.h"
#include "partool/block_diff.h"
#include "partool/file_lines.h"
#include "partool/lint_fixes.h"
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

// The keyword a field of the decoded block names ("SATTRIB 3" names SATTRIB).
std::uint16_t keyword_of_field(const std::string& field) {
  const std::string name = field.substr(0, field.find_first_of("[ ("));
  for (std::uint16_t type = 1; type <= kKeywordCount; ++type) {
    if (keyword_name(type) == name) return type;
  }
  return 0;
}

// Whether what a finding says of the line is that the block keeps what it
// held: the line is refused or changes nothing.
bool claims_nothing_stored(FindingKind kind) {
  switch (kind) {
    case FindingKind::BadValue:
    case FindingKind::TooHigh:
    case FindingKind::TooLow:
    case FindingKind::NoSuchPort:
    case FindingKind::ListEntryDropped:
    case FindingKind::NoKey:
    case FindingKind::NoCell:
    case FindingKind::NoRoute:
    case FindingKind::NoAddress:
    case FindingKind::NoText:
    case FindingKind::NoValue:
    case FindingKind::IgnoredKeyword:
    case FindingKind::LinkTableFull: return true;
    default: return false;
  }
}

// Whether a finding says what the field holds after the line.
bool claims_stored(FindingKind kind) {
  return kind == FindingKind::ValueCut || kind == FindingKind::TextCut ||
         kind == FindingKind::ListFull || kind == FindingKind::OutsidePortLimit;
}

// Elements of a decoded value: the addresses of a list ("A, B-1"), the
// ports of a per-port field ("18 18 18").
std::vector<std::string> split_value(const std::string& value, std::string_view between) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = value.find(between, start);
    parts.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + between.size();
  }
}

// Collects the compiler's findings and pairs the lines that set the same
// field twice. At the end of each line it holds what the findings of the
// line say was stored to what the block holds, decoded as zenk-par show
// decodes it, and says that instead of what the handler expected.
class LintSink final : public FindingSink {
 public:
  // The block the compile fills: at the end of each line the sink holds
  // the line's findings to it.
  void watch(BlockView block) {
    block_ = block;
    std::copy(block.bytes().begin(), block.bytes().end(), before_.begin());
  }

  void report(Finding finding) override {
    finding.text = {};  // it points into the compile's line buffer
    findings.push_back(std::move(finding));
  }
  void stored(std::uint16_t type, int index, unsigned line, unsigned column) override {
    if (type == kw::CSELECT) {  // the base of the SATTRIB lines behind it
      base_ = Base{line, column};
      return;
    }
    // TINFO and ITIME set one word.
    const std::uint16_t word = type == kw::ITIME ? kw::TINFO : type;
    const Place here{line, column, type, type == kw::SATTRIB ? base_ : std::nullopt};
    auto [it, fresh] = last_.try_emplace({word, index}, here);
    if (fresh) return;
    const Place earlier = it->second;
    it->second = here;
    if (earlier.line == line) return;
    // A cell reached from two bases: the CSELECT lines that set them.
    if (type == kw::SATTRIB && here.base && earlier.base && here.base->line != earlier.base->line) {
      for (const Base* cause : {&*earlier.base, &*here.base}) {
        Finding note(FindingKind::CauseOfChange);
        note.type = kw::CSELECT;
        note.line = cause->line;
        note.first_column = note.last_column = cause->column;
        note.other_line = line;
        note.args.set(Arg::Field, "SATTRIB " + std::to_string(index));
        findings.push_back(std::move(note));
      }
    }
    Finding again(earlier.type == type ? FindingKind::SetAgain : FindingKind::SharedWord);
    again.other_type = earlier.type;
    again.line = line;
    again.first_column = again.last_column = column;
    again.type = type;
    again.port = index;
    again.other_line = earlier.line;
    Finding note = again;
    note.kind = FindingKind::SetEarlier;
    note.severity = default_severity(FindingKind::SetEarlier);
    note.type = earlier.type;
    note.line = earlier.line;
    note.first_column = note.last_column = earlier.column;
    note.other_line = line;
    findings.push_back(std::move(note));
    findings.push_back(std::move(again));
  }
  void line_ended() override {
    const std::span<std::uint8_t, kBlockSize> now = block_->bytes();
    const bool changed = !std::equal(now.begin(), now.end(), before_.begin());
    std::optional<std::vector<Field>> described;
    if (settled_ < findings.size()) described = tell_truth(changed);
    if (changed) {
      std::copy(now.begin(), now.end(), before_.begin());
      before_fields_.reset();
    }
    // The block as the line left it, described, is the next line's start.
    if (described) before_fields_ = std::move(described);
    settled_ = findings.size();
  }

  std::vector<Finding> findings;

  // The block as the last line left it.
  const std::array<std::uint8_t, kBlockSize>& as_the_lines_left() const { return before_; }

  struct Base {
    unsigned line;
    unsigned column;
  };
  struct Place {
    unsigned line;
    unsigned column;
    std::uint16_t type = 0;      // the keyword the line wrote
    std::optional<Base> base{};  // the CSELECT line a SATTRIB line's cell was counted from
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
  // The fields of the block as decoded now, and those the line changed.
  struct LineFields {
    std::vector<Field> now;
    std::vector<const Field*> changed;
    const Field* field(const std::string& name) const {
      for (const Field& f : now) {
        if (f.name == name) return &f;
      }
      return nullptr;
    }
    // The field of a keyword: the one the line changed, else the keyword's
    // only field.
    const Field* of_keyword(std::uint16_t type) const {
      for (const Field* f : changed) {
        if (keyword_of_field(f->name) == type) return f;
      }
      const Field* only = nullptr;
      for (const Field& f : now) {
        if (keyword_of_field(f.name) != type) continue;
        if (only != nullptr) return nullptr;
        only = &f;
      }
      return only;
    }
  };

  LineFields decode_line(bool changed) {
    LineFields fields;
    fields.now = describe_block(*block_);
    if (!changed) return fields;
    if (!before_fields_) {
      BlockView earlier(std::span<std::uint8_t, kBlockSize>(before_.data(), kBlockSize));
      before_fields_ = describe_block(earlier);
    }
    // Both lists are in block order, mostly of the same names.
    const std::vector<Field>& old = *before_fields_;
    for (std::size_t k = 0; k < fields.now.size(); ++k) {
      const Field& f = fields.now[k];
      const Field* was = k < old.size() && old[k].name == f.name ? &old[k] : nullptr;
      if (was == nullptr) {
        for (const Field& o : old) {
          if (o.name == f.name) was = &o;
        }
      }
      if (was == nullptr || was->value != f.value) fields.changed.push_back(&f);
    }
    return fields;
  }

  // Gives the block's fields as the line left them, where it described them.
  std::optional<std::vector<Field>> tell_truth(bool changed) {
    std::optional<LineFields> fields;
    for (std::size_t i = settled_; i < findings.size(); ++i) {
      Finding& f = findings[i];
      const bool nothing = claims_nothing_stored(f.kind);
      if (!nothing && !claims_stored(f.kind)) continue;
      if (nothing && !changed) continue;
      if (!nothing) {
        // An address field alone is decoded at once: a file of many cut
        // callsigns would otherwise describe the whole block for each.
        const std::string name = name_of(f.type);
        if (const std::optional<std::string> address = address_field_value(*block_, name)) {
          tell_stored(f, Field{name, *address, {}});
          continue;
        }
      }
      if (!fields) fields = decode_line(changed);
      if (nothing) {
        // The line changed the block all the same: name what it stored.
        if (fields->changed.empty()) continue;
        const Field* field = fields->of_keyword(f.type);
        if (field == nullptr || std::find(fields->changed.begin(), fields->changed.end(), field) ==
                                    fields->changed.end()) {
          field = fields->changed.front();
        }
        f.args.set(Arg::Field, field->name);
        f.args.set(Arg::Stored, field->value);
        continue;
      }
      const Field* field = fields->of_keyword(f.type);
      if (field == nullptr || f.type == kw::LINKS) continue;  // a station's name in its entry
      tell_stored(f, *field);
    }
    findings.erase(
        std::remove_if(findings.begin() + static_cast<std::ptrdiff_t>(settled_), findings.end(),
                       [](const Finding& f) { return f.kind == kDropped; }),
        findings.end());
    if (!fields) return std::nullopt;
    return std::move(fields->now);
  }

  // What the field holds, said in place of what the handler expected: the
  // address or port of a list or per-port field, the count of a full list.
  void tell_stored(Finding& f, const Field& field) {
    std::string stored = field.value;
    const bool list =
        f.type == kw::MYCALL || f.type == kw::MCALLS || f.type == kw::CNOT || f.type == kw::BADRESS;
    switch (f.kind) {
      case FindingKind::OutsidePortLimit:
      case FindingKind::ValueCut:
        if (f.kind == FindingKind::OutsidePortLimit || list) {
          // A port of a per-port field, an address of a list.
          const std::vector<std::string> parts =
              split_value(stored, f.kind == FindingKind::OutsidePortLimit ? " " : ", ");
          if (f.port < 0 || static_cast<std::size_t>(f.port) >= parts.size()) return;
          stored = parts[static_cast<std::size_t>(f.port)];
        }
        break;
      case FindingKind::ListFull:
        // The addresses the full list holds.
        stored = std::to_string(stored == "(none)" ? 0 : split_value(stored, ", ").size());
        f.args.set(Arg::Room, stored);
        return;
      default:  // a text, shown between quotes
        if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') {
          stored = stored.substr(1, stored.size() - 2);
        }
        break;
    }
    // The value is stored as it was written: there is nothing to say.
    if (f.kind == FindingKind::ValueCut &&
        upper(std::string(f.args.text(Arg::Written))) == stored) {
      f.kind = kDropped;
      return;
    }
    f.args.set(Arg::Field, field.name);
    f.args.set(Arg::Stored, std::move(stored));
  }

  // A finding the truth showed to be none: a kind no compile reports.
  static constexpr FindingKind kDropped = FindingKind::ParameterCheck;

  std::optional<BlockView> block_;
  std::array<std::uint8_t, kBlockSize> before_{};    // the block as the line found it
  std::optional<std::vector<Field>> before_fields_;  // before_ described, where it was
  std::size_t settled_ = 0;                          // findings whose line has ended
  std::map<std::pair<std::uint16_t, int>, Place> last_;
  std::optional<Base> base_;  // the last CSELECT line
};

// What only the bytes show: a byte-order mark, UTF-8 sequences (one finding
// for the file, at the first, with the lines of all) and bytes behind a
// Ctrl-Z.
void scan_bytes(std::string_view bytes, std::vector<Finding>& out) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  constexpr unsigned kLinesNamed = 10;
  unsigned line = 1, column = 1;
  std::size_t i = 0;
  if (bytes.starts_with(kByteOrderMark)) {
    Finding f(FindingKind::ByteOrderMark);
    f.line = 1;
    f.first_column = 1;
    f.last_column = 3;
    out.push_back(std::move(f));
    i = kByteOrderMark.size();
    column = 4;
  }
  std::optional<std::size_t> utf8;  // the file's UTF-8 finding
  std::int64_t sequences = 0, lines = 0;
  unsigned last_line = 0;  // the last line a sequence stood on
  std::string line_list;
  for (; i < bytes.size(); ++i) {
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
      break;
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
      if (!utf8) {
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
        utf8 = out.size();
        out.push_back(std::move(f));
      }
      ++sequences;
      if (line != last_line) {
        ++lines;
        if (lines <= kLinesNamed) {
          line_list += (lines > 1 ? ", " : "") + std::to_string(line);
        } else if (lines == kLinesNamed + 1) {
          line_list += ", ...";
        }
        last_line = line;
      }
      i += length - 1;
      column += static_cast<unsigned>(length);
      continue;
    }
    ++column;
  }
  if (utf8) {
    Finding& f = out[*utf8];
    f.args.set(Arg::Count, sequences);
    f.args.set(Arg::Lines, lines);
    f.args.set(Arg::Lines_, std::move(line_list));
  }
}

// The text of a line of the file, "" for none. A view of the lines' copy of
// the line, made once for all the findings of a line.
std::string_view line_text(const FileLines& lines, unsigned line) {
  return line != 0 && line <= lines.size() ? std::string_view(lines.line(line))
                                           : std::string_view();
}

// Notes that belong to other findings: per finding, the notes beneath it,
// and whether it stands on its own.
struct Relations {
  explicit Relations(std::size_t count) : notes(count), absorbed(count, false) {}
  std::vector<std::vector<Finding>> notes;
  std::vector<bool> absorbed;
  // The note's own words stand beneath the finding, unless the finding's
  // line is its own.
  void attach(std::size_t note, std::size_t to, std::vector<Finding>& findings) {
    absorbed[note] = true;
    const unsigned line = findings[note].line;
    if (line != 0 && line != findings[to].line) notes[to].push_back(findings[note]);
  }
};

// The earlier line of a pair is a note of the finding at the later line.
void relate_pairs(std::vector<Finding>& findings, Relations& relations, FindingKind note_kind,
                  FindingKind pair_kind) {
  std::map<std::pair<unsigned, unsigned>, std::size_t> pairs;  // (line, earlier line)
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].kind == pair_kind)
      pairs.emplace(std::pair{findings[i].line, findings[i].other_line}, i);
  }
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].kind != note_kind) continue;
    const auto it = pairs.find({findings[i].other_line, findings[i].line});
    if (it != pairs.end()) relations.attach(i, it->second, findings);
  }
}

// The CSELECT lines behind a SATTRIB cell set twice are notes of the finding
// at the later line.
void relate_bases(std::vector<Finding>& findings, Relations& relations) {
  std::map<unsigned, std::size_t> again;  // line of a SATTRIB set again
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].kind == FindingKind::SetAgain && findings[i].type == kw::SATTRIB) {
      again.emplace(findings[i].line, i);
    }
  }
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (f.kind != FindingKind::CauseOfChange || f.type != kw::CSELECT) continue;
    const auto it = again.find(f.other_line);
    if (it != again.end()) relations.attach(i, it->second, findings);
  }
}

// A note at the line of the keyword whose value made a later rule change
// the field.
Finding cause_note(const LintSink& sink, std::uint16_t cause, const std::string& field) {
  Finding note;
  note.kind = FindingKind::CauseOfChange;
  note.severity = Severity::Note;
  note.type = cause;
  note.args.set(Arg::Field, field);
  if (const std::optional<LintSink::Place> set = sink.last_set(cause)) {
    note.line = set->line;
    note.first_column = note.last_column = set->column;
  }
  return note;
}

void place_at(const LintSink& sink, Finding& f, std::uint16_t type) {
  f.type = type;
  if (const std::optional<LintSink::Place> set = sink.last_set(type)) {
    f.line = set->line;
    f.first_column = f.last_column = set->column;
  }
}

bool is_probe_error(FindingKind kind) {
  switch (kind) {
    case FindingKind::SccAddressNotBy8:
    case FindingKind::SccAddressNotBy32:
    case FindingKind::SccCardNotFound:
    case FindingKind::SccOddChannels:
    case FindingKind::SccWrongCard: return true;
    default: return false;
  }
}

// Findings of one cause are one: a byte-order mark in front of the first
// keyword is the fault, not the keyword it makes unknown; an abbreviation
// that selects an ignored keyword says so itself.
void relate_same_cause(std::vector<Finding>& findings, Relations& relations) {
  bool mark = false;
  std::set<std::pair<unsigned, unsigned>> abbreviations;  // line and column
  for (const Finding& f : findings) {
    mark = mark || f.kind == FindingKind::ByteOrderMark;
    if (f.kind == FindingKind::Abbreviation) abbreviations.emplace(f.line, f.first_column);
  }
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // The word the mark stands in front of: line 1 from its first column (a
    // piece of a long line 1 is a line of its own).
    if (mark && f.kind == FindingKind::UnknownKeyword && f.line == 1 && f.first_column == 1) {
      const std::string_view word = f.args.text(Arg::Written);
      std::string rest = upper(std::string(word.substr(std::min<std::size_t>(3, word.size()))));
      const char* cursor = rest.c_str();
      if (rest.empty() || find_keyword(cursor) != 0) {
        relations.absorbed[i] = true;
      } else {
        // The line is refused for its own word: that is its error, and the
        // mark only a warning, so one refused line stays one error.
        for (Finding& other : findings) {
          if (other.kind == FindingKind::ByteOrderMark) other.severity = Severity::Warning;
        }
      }
    }
    if (f.kind == FindingKind::IgnoredKeyword &&
        abbreviations.count({f.line, f.first_column}) != 0) {
      relations.absorbed[i] = true;
    }
  }
}

// What only the bytes of a help file show: NUL bytes in its lines, and a
// Ctrl-Z in front of topics, where the indexer stops reading.
void scan_help_bytes(std::string_view bytes, std::vector<Finding>& out) {
  unsigned line = 1;
  std::size_t line_start = 0;
  bool nul_on_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      ++line;
      line_start = i + 1;
      nul_on_line = false;
    } else if (c == '\0' && !nul_on_line) {
      nul_on_line = true;
      Finding f(FindingKind::HelpNulByte);
      f.line = line;
      f.first_column = f.last_column = static_cast<unsigned>(i - line_start + 1);
      out.push_back(std::move(f));
    } else if (c == kCtrlZ) {
      std::int64_t topics = 0;
      for (std::size_t at = bytes.find("\n\\\\", i); at != std::string_view::npos;
           at = bytes.find("\n\\\\", at + 1)) {
        ++topics;
      }
      if (topics == 0) return;
      Finding f(FindingKind::HelpCtrlZ);
      f.line = line;
      f.first_column = f.last_column = static_cast<unsigned>(i - line_start + 1);
      f.args.set(Arg::Count, topics);
      out.push_back(std::move(f));
      return;
    }
  }
}

// What the rules after the last line did: each finding at the line that set
// the value it is about, the lines behind it as its notes. The serial rules'
// and the probe's own changes to the interface fields are notes of their
// finding; a field completed where the INI set nothing is no finding.
// sccports_read is SCCPORTS as the lines left it: not 0, the card's base
// was put at $0300 after the lines, so the SCCPORTS line is the cause.
void relate_after_lines(const LintSink& sink, std::vector<Finding>& findings, Relations& relations,
                        bool sccports_read, bool empty_bus) {
  std::optional<std::size_t> serial, probe, interfaces;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    Finding& f = findings[i];
    if (f.line != 0) continue;
    if (f.kind == FindingKind::SerialPairMissing) {
      place_at(sink, f, f.type);
      serial = i;
    } else if (is_probe_error(f.kind)) {
      if (empty_bus && f.kind == FindingKind::SccCardNotFound) {
        // How ZENK_PORTS names the address: "0x300".
        f.kind = FindingKind::SccCardOnEmptyBus;
        const std::string address(f.args.text(Arg::Address));
        const unsigned long base = std::strtoul(address.c_str() + 1, nullptr, 16);
        char text[16];
        std::snprintf(text, sizeof text, "0x%lx", base);
        f.args.set(Arg::Written, text);
      }
      const std::uint16_t cause =
          sccports_read && sink.last_set(kw::SCCPORTS) ? kw::SCCPORTS : kw::SCCBASE;
      place_at(sink, f, cause);
      probe = i;
    } else if (f.kind == FindingKind::NoInterface) {
      place_at(sink, f, kw::RS232);
      interfaces = i;
    }
  }
  for (std::size_t i = 0; i < findings.size(); ++i) {
    Finding& f = findings[i];
    if (f.kind != FindingKind::Adjusted || f.line != 0) continue;
    const std::string field(f.args.text(Arg::Field));
    f.type = keyword_of_field(field);
    if (f.type != 0) place_at(sink, f, f.type);
    const bool interface_field =
        f.type == kw::RS232 || f.type == kw::COMBASE || f.type == kw::COMINT;
    if (interface_field && (interfaces || serial)) {
      relations.attach(i, interfaces ? *interfaces : *serial, findings);
    } else if ((f.type == kw::SCCPORTS || field == "scc_card_type" ||
                (f.type == kw::SCCBASE && probe && findings[*probe].type == kw::SCCPORTS)) &&
               probe) {
      relations.attach(i, *probe, findings);
    } else if (f.line == 0) {
      relations.absorbed[i] = true;  // completed where the INI set nothing
    } else if (f.type == kw::SAVEPORTS) {
      relations.notes[i].push_back(cause_note(sink, kw::type_named("TPORTS"), field));
    } else if (f.type == kw::SCCBASE || f.type == kw::ROUTER) {
      relations.notes[i].push_back(cause_note(sink, kw::SCCPORTS, field));
    }
  }
  for (std::vector<Finding>& notes : relations.notes) {
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const Finding& note) { return note.line == 0; }),
                notes.end());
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
    if (line.starts_with("ini_")) continue;  // the file's stamp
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

// What lint needs of a compile besides its findings.
struct InMemory {
  std::uint16_t per_port_count = 0;
  bool sccports_read = false;  // SCCPORTS was not 0 after the lines: the card's base was moved
  bool empty_bus = false;      // the probe ran on the empty bus, no card described
};

// The real compile of the bytes into storage, on a fresh block, its findings
// into the sink: for an INI also the serial rules and the probe, on the
// simulated bus or an empty one.
InMemory compile_in_memory(std::string_view bytes, LintFileKind kind,
                           const std::string& ports_setting, LintSink& sink,
                           std::array<std::uint8_t, kBlockSize>& storage) {
  platform::VirtualFileSystem fs;
  const std::string home = kHome;
  if (kind == LintFileKind::Password) {
    fs.add(home + "SCC.PWD", std::string(bytes));
    fs.add(home + "SCC.INI", "");
  } else {
    fs.add(home + "SCC.INI", std::string(bytes));
  }
  DataFiles files(fs, home);
  BlockView block(std::span<std::uint8_t, kBlockSize>(storage.data(), kBlockSize));
  fill_defaults(block);
  RunState state;
  TargetTable targets = bind_targets(block, state);
  platform::StringConsole console;
  // Room for a pair of findings on every line, as a file that sets each of
  // its fields again gives: a finding is large, and moving the found ones
  // each time the list grows costs more than the room.
  sink.findings.reserve(2 * static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
                        16);
  sink.watch(block);
  CompileContext ctx{block, state, targets, console, &sink};
  const std::string ini = "SCC.INI";
  const std::string par = "SCC.PAR";
  read_ini_file(IniInputs{files, ini, par}, ctx);

  InMemory compiled;
  compiled.per_port_count = targets.per_port_count;
  if (kind != LintFileKind::Ini) return compiled;
  // What the step after the last line changed, decoded.
  report_changes(sink.as_the_lines_left(), block, sink.findings);
  std::array<std::uint8_t, kBlockSize> before = storage;
  compiled.sccports_read = block.word(off::SCCPORTS) != 0;
  settle_serial_port(block, sink);
  std::string error;
  std::unique_ptr<platform::PortIo> ports;
  if (ports_setting.starts_with("sim:")) {
    ports = platform::make_ports(ports_setting.c_str(), nullptr, error);
  }
  compiled.empty_bus = !ports;
  if (!ports) ports = std::make_unique<platform::FloatingBus>();
  probe_scc_card(block, console, *ports, sink);
  report_changes(before, block, sink.findings);
  scan_bytes(bytes, sink.findings);
  return compiled;
}

}  // namespace

std::array<std::uint8_t, kBlockSize> compiled_block(std::string_view ini,
                                                    const std::string& ports_setting) {
  std::array<std::uint8_t, kBlockSize> storage{};
  LintSink sink;
  compile_in_memory(ini, LintFileKind::Ini, ports_setting, sink, storage);
  return storage;
}

std::vector<LintFinding> lint_bytes(const std::string& shown, std::string_view bytes,
                                    LintFileKind kind, bool german,
                                    const std::string& ports_setting) {
  std::vector<LintFinding> result;
  if (kind == LintFileKind::HelpFile) {
    std::vector<Finding> found_in_help = help_findings(bytes);
    // A Ctrl-Z where the index goes is the indexer's own finding.
    if (std::none_of(found_in_help.begin(), found_in_help.end(),
                     [](const Finding& f) { return f.kind == FindingKind::HelpCtrlZInIndex; })) {
      scan_help_bytes(bytes, found_in_help);
    }
    Relations relations(found_in_help.size());
    relate_pairs(found_in_help, relations, FindingKind::HelpDuplicateFirst,
                 FindingKind::HelpDuplicate);
    const FileLines lines(found_in_help.empty() ? std::string_view() : bytes);
    for (std::size_t i = 0; i < found_in_help.size(); ++i) {
      if (relations.absorbed[i]) continue;
      Finding& f = found_in_help[i];
      LintFinding& found = result.emplace_back();
      found.file = shown;
      found.code = row_of(f.kind).code;
      FindingText words = words_of(f, german, 0, line_text(lines, f.line));
      found.message = std::move(words.message);
      found.help = std::move(words.help);
      for (const Finding& note : relations.notes[i]) {
        found.related.push_back(RelatedPlace{note.line, note.first_column, note.last_column,
                                             message_of(note, german, 0), note.kind});
      }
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

  std::array<std::uint8_t, kBlockSize> storage{};
  LintSink sink;
  const InMemory compiled = compile_in_memory(bytes, kind, ports_setting, sink, storage);
  const std::uint16_t per_port_count = compiled.per_port_count;
  Relations relations(sink.findings.size());
  if (kind == LintFileKind::Ini) {
    relate_after_lines(sink, sink.findings, relations, compiled.sccports_read, compiled.empty_bus);
  }
  relate_pairs(sink.findings, relations, FindingKind::SetEarlier, FindingKind::SetAgain);
  relate_pairs(sink.findings, relations, FindingKind::SetEarlier, FindingKind::SharedWord);
  relate_bases(sink.findings, relations);
  relate_same_cause(sink.findings, relations);
  for (std::vector<Finding>& notes : relations.notes) {
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }
  for (Finding& f : sink.findings) place_field(f);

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
    if (relations.absorbed[place.index]) continue;
    // Made in its place: a finding is large, and each move of it costs.
    LintFinding& found = result.emplace_back();
    found.file = shown;
    found.code = row_of(f.kind).code;
    FindingText words = words_of(f, german, per_port_count, line_text(lines, f.line));
    found.message = std::move(words.message);
    found.help = std::move(words.help);
    for (const Finding& note : relations.notes[place.index]) {
      found.related.push_back(RelatedPlace{note.line, note.first_column, note.last_column,
                                           message_of(note, german, per_port_count), note.kind});
    }
    if (kind == LintFileKind::Ini) found.fixes = certain_fixes(f, lines);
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
  // The codes of the last line read: a long line with many findings is
  // read once.
  unsigned parsed_line = 0;
  std::set<std::string> parsed;
  const auto silenced_on_line = [&](const std::string& code, unsigned line) {
    if (line == 0 || line > lines.size() || !lines.may_silence(line)) return false;
    if (line != parsed_line) {
      parsed = ignored_on_line(lines.line(line));
      parsed_line = line;
    }
    return parsed.count(code) > 0;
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
