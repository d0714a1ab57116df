/*
 * Turns a parameter block back into SCC.INI text by comparing each area with a block of built-in
 * defaults and writing only what differs. IniWriter::run visits the areas in a fixed order. Each
 * area sits under a section title that appears only once the section writes its first line or
 * note. Bytes that no INI line can reproduce are described in comment lines instead of being set.
 * Texts and lists that several overwriting lines produced are rebuilt by the layer planners, and
 * the standard-text store by plan_store.
 */
#include "partool/ini_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "block/keyword_table.h"
#include "block/text_limits.h"
#include "compiler/text_ops.h"
#include "partool/ax25_text.h"
#include "partool/block_decoder.h"
#include "partool/ini_chars.h"
#include "partool/layer_plan.h"
#include "partool/store_history.h"
#include "partool/text_escape.h"
#include "partool/word_fields.h"

namespace zenk::par {

namespace {

// Bits of a link station's seventh byte that may be set; a set bit outside this mask makes
// link_line refuse the entry.
constexpr std::uint8_t kLinkSsidMask = 0x7E;

// Writes "$" and upper-case hex digits without padding, so 0x310 gives "$310"; the widest value,
// "$FFFF", takes six of the eight bytes including the NUL.
std::string hex_value(std::uint16_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "$%X", v);
  return buffer;
}

// The text as comment lines of at most kMaxIniLine characters, broken at
// blanks where there are any.
std::string comment_lines(std::string_view text) {
  constexpr std::size_t kRoom = kMaxIniLine - 2;  // "; " in front
  std::string out;
  while (true) {
    std::size_t cut = text.size();
    if (cut > kRoom) {
      // rfind looks at indexes up to and including kRoom, so a blank just after kRoom characters
      // still serves as the cut; with no blank, or one only at index 0, the line is cut hard at
      // kRoom.
      cut = text.rfind(' ', kRoom);
      if (cut == std::string_view::npos || cut == 0) cut = kRoom;
    }
    out += "; ";
    out += text.substr(0, cut);
    out += '\n';
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Blanks at a cut are dropped so that no piece starts with one; an empty text still yields one
    // "; " line, because the loop writes before it tests.
    if (text.empty()) return out;
  }
}

// Compares the six callsign bytes exactly, but of the seventh byte only the bits 0x1E; its other
// bits may differ.
bool addresses_equal(AddressBytes a, AddressBytes b) {
  return std::equal(a.begin(), a.begin() + 6, b.begin()) && ((a[6] ^ b[6]) & 0x1E) == 0;
}

// Holds the block, a defaults block filled once in the constructor, and the growing output; every
// writer method appends through line or note. run moves out_ away, so it gives the text only on
// its first call.
class IniWriter {
 public:
  IniWriter(BlockView block, std::string_view source) : block_(block), source_(source) {
    fill_defaults(BlockView(defaults_));
  }

  std::string run() {
    // The source name is escaped and wrapped like any other note, so an odd file name cannot break
    // the comment line.
    out_ += comment_lines("SCC.INI decompiled by zenk-par from " + escape_bytes(source_));
    out_ += "; Values at their built-in defaults are left out; \"zenk-par show\" lists them all.\n";
    section("Switches");
    word_lines(WordKind::Switch);
    section("Numbers");
    word_lines(WordKind::Number);
    section("Values per port: port, value");
    word_lines(WordKind::PerPort);
    section("Screen colours: attribute word, colour in hex");
    colours();
    section("Stations");
    stations();
    section("Link table: station, route, mode");
    links();
    section("Texts");
    texts();
    section("Standard texts");
    standard_texts();
    section("Not set by SCC.INI");
    not_from_ini();
    return std::move(out_);
  }

 private:
  // ---- output ------------------------------------------------------------

  // The title is written with the section's first line; a section without
  // lines leaves no title.
  void section(const char* title) { pending_title_ = title; }

  // Writes the deferred section title, after a blank line, just before the section's first output,
  // then forgets it.
  void begin_line() {
    if (pending_title_) {
      out_ += "\n; ";
      out_ += pending_title_;
      out_ += "\n";
      pending_title_ = nullptr;
    }
  }
  void line(const std::string& text) {
    begin_line();
    out_ += text;
    out_ += '\n';
  }
  // A comment of its own line or lines: a longer line would be read in
  // pieces, and the pieces after the first would not be comments.
  void note(const std::string& text) {
    begin_line();
    out_ += comment_lines(text);
  }

  // True when any of the size bytes at offset differs from the defaults block; callers return
  // early on false, which leaves default values unwritten.
  bool differs(std::size_t offset, std::size_t size) const {
    return !std::equal(block_.data() + offset, block_.data() + offset + size,
                       defaults_.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  std::span<const std::uint8_t> area(std::size_t offset, std::size_t size) const {
    return block_.range(offset, size);
  }
  std::span<const std::uint8_t> base(std::size_t offset, std::size_t size) const {
    return std::span<const std::uint8_t>(defaults_).subspan(offset, size);
  }

  // ---- switches, numbers, per-port ---------------------------------------

  void word_lines(WordKind kind) {
    // Fields come in word_fields order, filtered by kind, so each section keeps the table's order;
    // CardKind fields are never written.
    for (const WordField& field : word_fields()) {
      if (field.kind != kind) continue;
      switch (kind) {
        case WordKind::Switch: switch_line(field); break;
        case WordKind::Number: number_line(field); break;
        case WordKind::PerPort: per_port_lines(field); break;
        case WordKind::CardKind: break;
      }
    }
  }

  void switch_line(const WordField& field) {
    // Only the one byte is compared, and only a value of 0 to 9 has a line; a byte of 12 becomes a
    // note.
    if (!differs(field.offset, 1)) return;
    std::uint8_t v = block_.byte(field.offset);
    std::string name(field.name);
    if (v <= 9) {
      line(name + " " + std::to_string(v));
    } else {
      note(name + " holds " + std::to_string(v) + ": a switch line gives 0 to 9 only");
    }
  }

  void number_line(const WordField& field) {
    if (!differs(field.offset, 2)) return;
    std::uint16_t v = block_.word(field.offset);
    std::string name(field.name);
    // SCCPORTS gets no line here; not_from_ini names it together with the card type.
    if (field.offset == off::SCCPORTS) return;  // the card probe counts it: see the notes
    // A value of 3 to 5 is written as "RS232 0" with a note that the compile derives the port from
    // COMBASE and COMINT; other values go through the limit check.
    if (field.offset == off::RS232 && v >= 3 && v <= 5) {
      line("RS232 0");
      note("RS232 " + serial_kind_text(v) + " follows from COMBASE and COMINT on every compile");
      return;
    }
    // Compared with the block's own TPORTS word, not with its default.
    if (field.offset == off::SAVEPORTS && v > block_.word(off::TPORTS)) {
      note("SAVEPORTS " + std::to_string(v) + " is above TPORTS: a compile lowers it to TPORTS");
      return;
    }
    if (!within_keyword_limits(field, v)) {
      note(name + " holds " + std::to_string(v) + ", outside the " + limits_text(field) +
           " that its line takes");
      return;
    }
    // A TINFO value above the maximum of its keyword type is written under the ITIME keyword
    // instead.
    if (field.offset == off::TINFO && !(v <= maximum_of(field.type))) name = "ITIME";
    // I/O address fields come out in hex, for example "SCCBASE $310", and every other number in
    // decimal.
    line(name + " " + (is_io_address(field.offset) ? hex_value(v) : std::to_string(v)));
  }

  void per_port_lines(const WordField& field) {
    std::string name(field.name);
    for (std::size_t p = 0; p < kPortCount; ++p) {
      // Port p's word sits 2 * p bytes past the field's offset; ports from kSettablePorts on are
      // reported in notes, not written as lines.
      std::size_t offset = field.offset + 2 * p;
      if (!differs(offset, 2)) continue;
      std::uint16_t v = block_.word(offset);
      if (p < kSettablePorts) {
        line(name + " " + std::to_string(p) + " " + std::to_string(v));
      } else {
        note(name + " of port 5 holds " + std::to_string(v) + ": a line sets ports 0 to 4 only");
      }
    }
  }

  // ---- colours -----------------------------------------------------------

  void colours() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
      std::size_t offset = off::ATTRIBUTES + 2 * i;
      if (!differs(offset, 2)) continue;
      std::uint16_t word = block_.word(offset);
      // A line writes only the high byte, so a word with a nonzero low byte cannot be reproduced:
      // $1234 becomes a note, while $1E00 becomes "SATTRIB i 1E".
      if (word & 0xFF) {
        note("SATTRIB " + std::to_string(i) + " holds the word " + hex_value(word) +
             ": a line sets the high byte only");
      } else {
        line("SATTRIB " + std::to_string(i) + " " + hex_byte(static_cast<std::uint8_t>(word >> 8)));
      }
    }
  }

  // ---- stations ----------------------------------------------------------

  static std::string join_list(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
      if (!out.empty()) out += ", ";
      out += text;
    }
    return out;
  }

  void list_lines(const std::string& keyword, std::size_t offset, std::size_t size) {
    // The planner compares the block's bytes with the default bytes; nullopt means no sequence of
    // list lines ends in these bytes, and the decoded records are shown instead.
    auto plan = plan_list_layers(area(offset, size), base(offset, size));
    if (!plan) {
      note(keyword + " holds " + list_display(decode_list(area(offset, size))) + ": no run of " +
           keyword + " lines gives these bytes");
      return;
    }
    for (const std::vector<std::string>& texts : *plan) line(keyword + " " + join_list(texts));
  }

  void single_address_line(const std::string& keyword, std::size_t offset) {
    if (!differs(offset, kAddressSize)) return;
    AddressBytes record = record_at(area(offset, kAddressSize), 0);
    std::optional<std::string> text = address_ini_text(record);
    // A single address line cannot produce a record that carries the end mark, so such a record,
    // or one without INI text, becomes a note.
    if (!text || (record[6] & kEndMark)) {
      note(keyword + " holds " + address_display(record) + (text ? " with the end mark" : "") +
           ": no " + keyword + " line gives these bytes");
      return;
    }
    // A DCALL line must take at least three characters; a via word in
    // front of a short callsign makes up the count without changing it.
    std::string prefix = keyword == "DCALL" && text->size() < 3 ? "VIA " : "";
    line(keyword + " " + prefix + *text);
  }

  void stations() {
    list_lines("MYCALL", off::MYCALL, off::MYCALL_SIZE);
    single_address_line("CONNECT", off::CONNECT);
    single_address_line("DCALL", off::DCALL);
    list_lines("CNOT", off::CNOT, kListSize);
    list_lines("MCALLS", off::MCALLS, kListSize);
    for (std::size_t n = 0; n < kBadressLists; ++n) {
      list_lines("BADRESS " + std::to_string(n), off::BADRESS + kListSize * n, kListSize);
    }
    monitor_line();
    character_line("CTEXT", off::CTEXT);
    character_line("QTEXT", off::QTEXT);
  }

  void monitor_line() {
    if (!differs(off::MONITOR, 4)) return;
    std::uint32_t mask = block_.dword(off::MONITOR);
    if (mask == 0) {
      note("MONITOR holds no port: a MONITOR line sets at least one");
      return;
    }
    std::string text = "MONITOR";
    // Lists the set bits from low to high, so a mask of 13 (bits 0, 2 and 3) gives "MONITOR 0 2
    // 3".
    for (int port = 0; port < 32; ++port) {
      if (mask >> port & 1) {
        text += ' ';
        text += std::to_string(port);
      }
    }
    line(text);
  }

  void character_line(const std::string& keyword, std::size_t offset) {
    if (!differs(offset, 1)) return;
    auto c = static_cast<unsigned char>(block_.byte(offset));
    // A zero byte is written as "off"; a separator or a lower-case byte cannot stand as the
    // character, so it falls through to the note.
    if (c == 0) {
      line(keyword + " off");
    } else if (is_ini_char(c) && !is_separator(static_cast<char>(c)) && !is_lower_ascii(c)) {
      line(keyword + " " + std::string(1, static_cast<char>(c)));
    } else {
      note(keyword + " holds the byte " + hex_byte(c) + ": no " + keyword + " line gives it");
    }
  }

  // ---- link table --------------------------------------------------------

  AddressBytes link_call(std::size_t e) const {
    // Entry e is the e-th address record of the call area, which holds kLinkEntries records.
    return record_at(area(off::LINK_CALL, kLinkEntries * kAddressSize), e);
  }
  // Free means the first call byte is zero; blank means the whole record and the entry's route and
  // mode bytes are zero.
  bool link_free(std::size_t e) const { return link_call(e)[0] == 0; }
  bool link_blank(std::size_t e) const {
    return is_zero_record(link_call(e)) && block_.byte(off::LINK_ROUTE + e) == 0 &&
           block_.byte(off::LINK_MODE + e) == 0;
  }

  // An entry's line split in two, so that the station can also be written alone with route 0.
  struct LinkLine {
    std::string station;
    std::string rest;  // route and mode
  };

  // The text of entry e's line, or a note why there is none.
  std::optional<LinkLine> link_line(std::size_t e, std::size_t used, std::string& why) const {
    AddressBytes call = link_call(e);
    std::optional<std::string> station = address_ini_text(call);
    // The station must convert to INI text and may set no bits of its seventh byte outside
    // kLinkSsidMask.
    if (!station || (call[6] & ~kLinkSsidMask)) {
      why = "its station bytes come from no callsign";
      return std::nullopt;
    }
    // Two entries with equal stations cannot both come from lines, so the later entry is refused
    // and the first one is kept.
    for (std::size_t j = 0; j < e; ++j) {
      if (addresses_equal(link_call(j), call)) {
        why = "its station equals that of entry " + std::to_string(j);
        return std::nullopt;
      }
    }
    std::uint8_t route = block_.byte(off::LINK_ROUTE + e);
    std::string route_text;
    if (route <= 9) {
      route_text = std::to_string(route);
    } else if (route >= kRouteByStation && route - kRouteByStation < static_cast<int>(used)) {
      AddressBytes target = link_call(route - kRouteByStation);
      std::optional<std::string> text = address_ini_text(target);
      // A route word of one character is read as a digit.
      if (!text || target[1] == 0x40) {
        why = "its route names a station whose callsign no route word gives";
        return std::nullopt;
      }
      route_text = *text;
    } else {
      why = "its route byte " + hex_byte(route) + " is neither a digit nor a used entry";
      return std::nullopt;
    }
    auto mode = static_cast<unsigned char>(block_.byte(off::LINK_MODE + e));
    std::string rest = route_text;
    // A zero mode adds nothing to the line; any other mode byte must be a writable character and
    // not a separator.
    if (mode != 0) {
      if (!is_ini_char(mode) || is_separator(static_cast<char>(mode))) {
        why = "its mode byte " + hex_byte(mode) + " cannot be written on a line";
        return std::nullopt;
      }
      // word_gap_after supplies whatever separates the route word from the mode character.
      rest += word_gap_after(route_text) + std::string(1, static_cast<char>(mode));
    }
    return LinkLine{*station, rest};
  }

  void links() {
    // used counts the leading entries whose first call byte is nonzero; lines fill entries in this
    // order.
    std::size_t used = 0;
    while (used < kLinkEntries && !link_free(used)) ++used;
    // A callsign whose first character is 0x80 shifts into a 0 byte, so its
    // entry looks free; nothing lands behind such an entry, and its own line
    // lands in it again as the lowest free entry.
    if (used < kLinkEntries && !link_blank(used)) {
      // The free-looking entry counts as used only when every entry behind it is blank.
      bool blank_behind = true;
      for (std::size_t e = used + 1; e < kLinkEntries; ++e)
        blank_behind = blank_behind && link_blank(e);
      if (blank_behind) ++used;
    }
    std::vector<LinkLine> lines;
    bool forward_route = false;
    for (std::size_t e = 0; e < kLinkEntries; ++e) {
      std::string entry_name = "LINKS entry " + std::to_string(e);
      // Entries from used on have no lines: a free but non-blank entry has no station to write,
      // and a filled one would land in entry used.
      if (e >= used) {
        if (link_free(e) && !link_blank(e)) {
          note(entry_name + " holds bytes without a station: no LINKS line gives it");
        } else if (!link_free(e)) {
          note(entry_name + " cannot be written: a line for it would land in entry " +
               std::to_string(used));
        }
        continue;
      }
      std::string why;
      std::optional<LinkLine> entry = link_line(e, used, why);
      if (!entry) {
        note(entry_name + " cannot be written: " + why);
        // Lowering used turns every later entry into a note, because its line would land in entry
        // e.
        used = e;  // the lines of later entries would land here
        continue;
      }
      std::uint8_t route = block_.byte(off::LINK_ROUTE + e);
      // A route that names entry e or a later one needs that entry to exist before e's line is
      // read.
      if (route >= kRouteByStation && route - kRouteByStation >= static_cast<int>(e)) {
        forward_route = true;
      }
      lines.push_back(*entry);
    }
    // With such a route, every station is first written with route 0 so that each entry takes its
    // index. The full lines follow in the same order, and each one reuses its station's entry.
    if (forward_route) {
      note("Every station first, so that routes can name stations further down");
      for (const LinkLine& entry : lines) {
        line("LINKS " + entry.station + word_gap_after(entry.station) + "0");
      }
    }
    for (const LinkLine& entry : lines) {
      line("LINKS " + entry.station + word_gap_after(entry.station) + entry.rest);
    }
  }

  // ---- texts -------------------------------------------------------------

  void text_lines(const std::string& keyword, std::size_t offset, std::size_t size,
                  const TextForm& form) {
    auto plan = plan_text_layers(area(offset, size), base(offset, size), form);
    if (!plan) {
      note(keyword + " holds bytes that no run of " + keyword + " lines gives");
      return;
    }
    for (const std::string& text : *plan) {
      // An empty layer is written as the bare keyword.
      line(text.empty() ? keyword : keyword + " " + text);
    }
  }

  void texts() {
    for (std::size_t n = 0; n < kWriteSlots; ++n) {
      text_lines("WRITE " + std::to_string(n), off::WRITE + off::WRITE_SLOT_SIZE * n,
                 off::WRITE_SLOT_SIZE, kWriteText);
    }
    text_lines("L2CTEXT", off::TEXT_LINES, off::TEXT_LINE_SIZE, kL2cText);
    // The second text line slot has no keyword, so any byte differing from its default there is
    // only reported.
    if (differs(off::TEXT_LINES + off::TEXT_LINE_SIZE, off::TEXT_LINE_SIZE)) {
      note("text_lines slot 1 is not empty: no INI line writes it");
    }
    // Beacon b is text line slot kFirstBeaconSlot + b.
    for (std::size_t b = 0; b < kBeaconSlots; ++b) {
      text_lines("BTEXT " + std::to_string(b),
                 off::TEXT_LINES + off::TEXT_LINE_SIZE * (kFirstBeaconSlot + b),
                 off::TEXT_LINE_SIZE, kBeaconText);
    }
    text_lines("RCMD", off::RCMD, off::RCMD_SIZE, kRcmdText);
  }

  // ---- standard texts ----------------------------------------------------

  void standard_texts() {
    StorePlan plan = plan_store(area(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE));
    if (!plan.history_comment.empty()) note(plan.history_comment);
    for (const std::string& value : plan.values) {
      // "ST " is used whenever the whole line fits in kMaxIniLine; a value one character longer
      // still fits behind the two-character "S ".
      line((value.size() + 3 <= kMaxIniLine ? "ST " : "S ") + value);
    }
    for (const std::string& text : plan.notes) note(text);
  }

  // ---- notes -------------------------------------------------------------

  void not_from_ini() {
    // These two words are reported whenever either is nonzero, even at their defaults, and never
    // produce a line.
    std::uint16_t ports = block_.word(off::SCCPORTS);
    std::uint16_t card = block_.word(off::SCC_CARD_TYPE);
    if (ports != 0 || card != 0) {
      note("SCCPORTS " + std::to_string(ports) + " and scc_card_type " + std::to_string(card) +
           " are found by the card probe of every compile");
    }
    bool pwd1 = block_.byte(off::PWD_LINE1) != 0;
    bool pwd2 = block_.byte(off::PWD_LINE2) != 0;
    // Reported when either password line's first byte is nonzero or any byte of the two lines
    // differs from the defaults.
    if (pwd1 || pwd2 || differs(off::PWD_LINE1, off::PWD_LINE1_SIZE + off::PWD_LINE2_SIZE)) {
      note("The password lines come from SCC.PWD, not from SCC.INI");
    }
    if (differs(off::INI_DATE, 4)) {
      note("ini_date and ini_time are the INI file's own date and time");
    }
    for (const ReservedRow& row : kReservedRows) {
      if (differs(row.offset, row.size)) {
        note("The reserved bytes " + std::to_string(row.offset) + " to " +
             std::to_string(row.offset + row.size - 1) + " are not zero: no INI line writes them");
      }
    }
  }

  BlockView block_;
  std::string_view source_;
  // Zero-initialised, then filled by fill_defaults in the constructor; every "differs" and base()
  // compares against it.
  std::array<std::uint8_t, kBlockSize> defaults_{};
  std::string out_;
  // Set by section and cleared by begin_line, so a section without output leaves no title.
  const char* pending_title_ = nullptr;
};

}  // namespace

// The writer exists only for this one call, so run's move of the output is its last use.
std::string write_ini(BlockView block, std::string_view source_name) {
  return IniWriter(block, source_name).run();
}

}  // namespace zenk::par
