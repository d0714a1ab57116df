/*
 * Turns a parameter block into named text fields in block order. Describer walks the block once,
 * section by section, and appends one Field per value; each Field also names the region whose
 * bytes it is read from. Word fields that lie between the named sections are filled in by
 * word_fields_between ranges. Free helpers format DOS dates and times, serial kinds and hex words,
 * and address_field_value yields one address field without describing the rest. Password lines
 * show only whether they are present and how long they are.
 */
#include "partool/block_decoder.h"

#include <cstdio>

#include "partool/ax25_text.h"
#include "block/text_limits.h"
#include "partool/block_regions.h"
#include "partool/store_reader.h"
#include "partool/text_escape.h"
#include "partool/word_fields.h"

namespace zenk::par {

namespace {

// Column where values start in format_fields; names of this length or longer get a single blank
// instead.
constexpr std::size_t kNameWidth = 16;

// Four uppercase hex digits after 0x, e.g. 1016 gives "0x03F8"; the six characters and the NUL fit
// the buffer.
std::string hex_word(std::uint16_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%04X", v);
  return buffer;
}

// Decodes one address record as a one-entry list. An empty record shows "(none)"; otherwise the
// first record is displayed.
std::string single_address_text(std::span<const std::uint8_t> record) {
  DecodedList one = decode_list(record);
  one.terminated = true;  // a single address needs no end mark
  if (is_empty_list(one)) return "(none)";
  std::string value = address_display(one.records[0]);
  // A set kEndMark bit in byte 6 is shown as a note after the address.
  if (one.records[0][6] & kEndMark) value += " (end mark set)";
  return value;
}

// Collects the fields of one block; describe_block makes a new Describer for each call.
class Describer {
 public:
  explicit Describer(BlockView block) : block_(block) {}

  // The calls follow block order, which tests rely on: SATTRIB 0 comes first and signature last.
  // The three word_fields_in calls fill the gaps between the named sections, so moving a section
  // changes the output order.
  std::vector<Field> run() {
    attributes();
    write_slots();
    // Covers the span from the byte after the last WRITE slot up to MYCALL.
    word_fields_in(off::WRITE + kWriteSlots * off::WRITE_SLOT_SIZE, off::MYCALL);
    add("MYCALL", list_display(decode_list(area(off::MYCALL, off::MYCALL_SIZE))));
    add("CONNECT", single_address(off::CONNECT));
    add("DCALL", single_address(off::DCALL));
    text_lines();
    badress_lists();
    link_table();
    add("pwd_line1", password_text(off::PWD_LINE1, off::PWD_LINE1_SIZE));
    add("pwd_line2", password_text(off::PWD_LINE2, off::PWD_LINE2_SIZE));
    add("RCMD", rcmd_text());
    add("MONITOR", monitor_text(block_.dword(off::MONITOR)));
    add("CNOT", list_display(decode_list(area(off::CNOT, kListSize))));
    add("MCALLS", list_display(decode_list(area(off::MCALLS, kListSize))));
    word_fields_in(off::MSELECT, off::CTEXT);
    add("CTEXT", character_text(block_.byte(off::CTEXT)));
    add("QTEXT", character_text(block_.byte(off::QTEXT)));
    // QTEXT is a single byte, so the next word fields start right after it.
    word_fields_in(off::QTEXT + 1, off::STANDARD_TEXTS);
    standard_texts();
    add("ini_date", dos_date_text(block_.word(off::INI_DATE)));
    // "none" only when date and time are both zero; a zero time with a set date still shows as
    // 00:00:00.
    add("ini_time", block_.word(off::INI_DATE) == 0 && block_.word(off::INI_TIME) == 0
                        ? "none"
                        : dos_time_text(block_.word(off::INI_TIME)));
    std::uint16_t signature = block_.word(off::SIGNATURE);
    // A wrong signature shows its value and a note, e.g. "0xAA00 (should be 0xAA55)".
    add("signature", signature == kSignature ? hex_word(signature)
                                             : hex_word(signature) + " (should be 0xAA55)");
    // fields_ is moved out, so this Describer holds no fields afterwards.
    return std::move(fields_);
  }

 private:
  std::span<const std::uint8_t> area(std::size_t offset, std::size_t size) const {
    return block_.range(offset, size);
  }

  // The region comes from the name: first_offset_of finds an offset, and region_of maps it back to
  // the owning region's name.
  void add(std::string name, std::string value) {
    std::string region = region_of(first_offset_of(name));
    fields_.push_back({std::move(name), std::move(value), std::move(region)});
  }
  // Used where the name is not a region name, as for ST entries, so the region is passed in
  // directly.
  void add_in(std::string name, std::string value, std::string region) {
    fields_.push_back({std::move(name), std::move(value), std::move(region)});
  }

  // The region of a field is found by its name, which is the region's name
  // for every field but the standard texts.
  static std::size_t first_offset_of(const std::string& name) {
    // Linear search in offset order. A LINKS name matches three regions; the lowest offset wins,
    // and region_of still maps it to the same name.
    for (const Region& region : block_regions()) {
      if (region.name == name) return region.offset;
    }
    // Any name without a region of its own is placed in the standard text store.
    return off::STANDARD_TEXTS;
  }

  void attributes() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
      // Each attribute is a 16-bit word; its high byte is the shown value, and a nonzero low byte
      // is appended as a note, e.g. 0x0701 gives "07 (low byte 01)".
      std::uint16_t word = block_.word(off::ATTRIBUTES + 2 * i);
      std::string value = hex_byte(static_cast<std::uint8_t>(word >> 8));
      if ((word & 0xFF) != 0) {
        value += " (low byte " + hex_byte(static_cast<std::uint8_t>(word & 0xFF)) + ")";
      }
      add(numbered("SATTRIB", i), value);
    }
  }

  void write_slots() {
    for (std::size_t n = 0; n < kWriteSlots; ++n) {
      auto slot = area(off::WRITE + off::WRITE_SLOT_SIZE * n, off::WRITE_SLOT_SIZE);
      // c_text stops at the first NUL; if it spans the whole slot, the slot holds no NUL and that
      // is noted.
      std::string_view text = c_text(slot);
      std::string value = text.empty() ? "(empty)" : quote_text(text);
      if (text.size() == slot.size()) value += " (no NUL)";
      add(numbered("WRITE", n), value);
    }
  }

  // Adds one field for each word field that word_fields_between yields for the span, in that
  // order.
  void word_fields_in(std::size_t from, std::size_t to) {
    for (const WordField& field : word_fields_between(from, to)) {
      add(std::string(field.name), word_field_text(field));
    }
  }

  std::string word_field_text(const WordField& field) const {
    switch (field.kind) {
      // A switch field is a single byte, not a word.
      case WordKind::Switch: return std::to_string(block_.byte(field.offset));
      case WordKind::PerPort: {
        std::string out;
        // One number per port, separated by blanks, e.g. "0 1 2 3 4 5".
        for (std::size_t p = 0; p < kPortCount; ++p) {
          if (p) out += ' ';
          out += std::to_string(block_.port_word(field.offset, p));
        }
        return out;
      }
      case WordKind::CardKind: {
        std::uint16_t v = block_.word(field.offset);
        // Only kinds 0, 4 and 16 have names; any other value shows "unknown" beside its number.
        const char* kind = v == 0    ? "none"
                           : v == 4  ? "user card"
                           : v == 16 ? "digipeater card"
                                     : "unknown";
        return std::to_string(v) + " (" + kind + ")";
      }
      case WordKind::Number: break;
    }
    // Plain numbers: I/O addresses in hex, RS232 with its port name, all others in decimal.
    std::uint16_t v = block_.word(field.offset);
    if (is_io_address(field.offset)) return hex_word(v);
    if (field.offset == off::RS232) return serial_kind_text(v);
    return std::to_string(v);
  }

  std::string single_address(std::size_t offset) const {
    return single_address_text(area(offset, kAddressSize));
  }

  // Slots 0 and 1 are plain lines; from slot 2 on they are beacons, whose text may follow a
  // kNoLayer3 byte that is skipped.
  std::string text_line(std::size_t slot_number) const {
    auto slot = area(off::TEXT_LINES + off::TEXT_LINE_SIZE * slot_number, off::TEXT_LINE_SIZE);
    // A zero first byte means the slot is empty, whatever follows it.
    if (slot[0] == 0) return "(empty)";
    bool beacon = slot_number >= 2;
    std::size_t start = beacon && slot[0] == kNoLayer3 ? 1 : 0;
    // The text runs to the first CR, the first NUL or the slot's end.
    std::size_t end = start;
    while (end < slot.size() && slot[end] != kCarriageReturn && slot[end] != 0) ++end;
    std::string_view text(reinterpret_cast<const char*>(slot.data()) + start, end - start);
    std::string value = quote_text(text);
    if (beacon && start == 0) value += " (no 0xF0 in front)";
    // A sound line ends with CR then NUL inside the slot; end + 1 >= size catches text that
    // reaches the last byte, after which no NUL can follow.
    if (end + 1 >= slot.size() || slot[end] != kCarriageReturn || slot[end + 1] != 0) {
      value += " (not ended by CR and NUL)";
    }
    return value;
  }

  void text_lines() {
    add("L2CTEXT", text_line(0));
    add("text_lines 1", text_line(1));
    // Beacon b lives in text slot kFirstBeaconSlot + b.
    for (std::size_t b = 0; b < kBeaconSlots; ++b)
      add(numbered("BTEXT", b), text_line(kFirstBeaconSlot + b));
  }

  void badress_lists() {
    for (std::size_t n = 0; n < kBadressLists; ++n) {
      add(numbered("BADRESS", n),
          list_display(decode_list(area(off::BADRESS + kListSize * n, kListSize))));
    }
  }

  // The address record of link entry e, taken from a table of kLinkEntries records.
  AddressBytes link_call(std::size_t e) const {
    return record_at(area(off::LINK_CALL, kLinkEntries * kAddressSize), e);
  }

  // Bytes 0 to 9 are routes shown as numbers. A byte from kRouteByStation to just below
  // kRouteByStation + kLinkEntries points at that link entry and shows its call. Any other byte is
  // shown as not a route, e.g. 42 gives "byte 2A (not a route)".
  std::string route_text(std::uint8_t route) const {
    if (route <= 9) return std::to_string(route);
    if (route >= kRouteByStation && route < kRouteByStation + kLinkEntries) {
      std::size_t j = route - kRouteByStation;
      return address_display(link_call(j)) + " (entry " + std::to_string(j) + ")";
    }
    return "byte " + hex_byte(route) + " (not a route)";
  }

  void link_table() {
    for (std::size_t e = 0; e < kLinkEntries; ++e) {
      AddressBytes call = link_call(e);
      std::uint8_t route = block_.byte(off::LINK_ROUTE + e);
      std::uint8_t mode = block_.byte(off::LINK_MODE + e);
      std::string value;
      // An entry is shown as free only when its call, route and mode bytes are all zero.
      if (call[0] == 0 && is_zero_record(call) && route == 0 && mode == 0) {
        value = "(free)";
      } else {
        // Mode 0 shows "none"; any other mode byte is shown as a quoted character, e.g. "S".
        value = address_display(call) + " route " + route_text(route) + " mode " +
                (mode == 0 ? std::string("none") : quote_text(std::string(1, char(mode))));
      }
      add(numbered("LINKS", e), value);
    }
  }

  // Never the text of a password line: only whether it is there and its length.
  std::string password_text(std::size_t offset, std::size_t size) const {
    std::string_view text = c_text(area(offset, size));
    if (text.empty()) return "absent";
    std::string value = "present, " + std::to_string(text.size()) + " bytes";
    // A length equal to size means the area holds no NUL.
    if (text.size() == size) value += " (no NUL)";
    return value;
  }

  // The first RCMD byte is expected to be a blank; the text itself is read from the remaining
  // RCMD_SIZE - 1 bytes.
  std::string rcmd_text() const {
    std::string_view text = c_text(area(off::RCMD + 1, off::RCMD_SIZE - 1));
    std::string value = quote_text(text);
    if (block_.byte(off::RCMD) != ' ') value += " (no blank in front)";
    if (text.size() == off::RCMD_SIZE - 1) value += " (no NUL)";
    return value;
  }

  // Lists the set bits 0 to 31 as port numbers and joins runs. Bits 0, 2, 3, 4 and 31 give "0 2-4
  // 31", and bits 0 to 15 give "0-15".
  static std::string monitor_text(std::uint32_t mask) {
    if (mask == 0) return "none";
    std::string out;
    for (int port = 0; port < 32; ++port) {
      if (!(mask >> port & 1)) continue;
      int last = port;
      while (last + 1 < 32 && (mask >> (last + 1) & 1)) ++last;
      if (!out.empty()) out += ' ';
      out += std::to_string(port);
      // A run of exactly two is written as two numbers, e.g. "3 4"; longer runs are written with a
      // dash.
      if (last > port) out += (last == port + 1 ? " " : "-") + std::to_string(last);
      // Jumps to the run's last port; the loop's ++port then moves past the run.
      port = last;
    }
    return out;
  }

  // A zero byte means the text is off; otherwise the character is shown quoted.
  static std::string character_text(std::uint8_t c) {
    if (c == 0) return "off";
    return quote_text(std::string(1, static_cast<char>(c)));
  }

  void standard_texts() {
    // Summarizes the store as its entry count, its free bytes and each problem read_store
    // reported, e.g. "0 entries, 2998 bytes free".
    StoreContents store = read_store(area(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE));
    std::string summary = std::to_string(store.entries.size()) +
                          (store.entries.size() == 1 ? " entry, " : " entries, ") +
                          std::to_string(store_free(store)) + " bytes free";
    for (const std::string& problem : store.problems) summary += "; " + problem;
    add("standard_texts", summary);
    for (const StoreEntry& entry : store.entries) {
      // Keyed entries are named "ST key" and show their text from the third byte on, e.g. "ST A1"
      // with " one"; entries without a key are named by their offset in the store.
      std::optional<TextKey> key = entry_key(entry.text);
      if (key) {
        add_in("ST " + key->text(), quote_text(entry.text.substr(2)), "standard_texts");
      } else {
        add_in("ST at " + std::to_string(entry.offset), quote_text(entry.text), "standard_texts");
      }
    }
  }

  BlockView block_;
  std::vector<Field> fields_;
};

}  // namespace

// A new Describer per call, so no fields carry over between blocks.
std::vector<Field> describe_block(BlockView block) { return Describer(block).run(); }

// Reads the same bytes and uses the same formatting as Describer for the five address fields, so
// its values match describe_block; any other name gives nullopt.
std::optional<std::string> address_field_value(BlockView block, std::string_view name) {
  const auto area = [&](std::size_t offset, std::size_t size) {
    return std::span<const std::uint8_t>(block.data() + offset, size);
  };
  if (name == "MYCALL") return list_display(decode_list(area(off::MYCALL, off::MYCALL_SIZE)));
  if (name == "CNOT") return list_display(decode_list(area(off::CNOT, kListSize)));
  if (name == "MCALLS") return list_display(decode_list(area(off::MCALLS, kListSize)));
  if (name == "CONNECT") return single_address_text(area(off::CONNECT, kAddressSize));
  if (name == "DCALL") return single_address_text(area(off::DCALL, kAddressSize));
  return std::nullopt;
}

std::string format_fields(const std::vector<Field>& fields) {
  std::string out;
  for (const Field& field : fields) {
    out += field.name;
    // Pads each name to kNameWidth, e.g. "MYCALL" gets ten blanks; longer names get one.
    out.append(field.name.size() < kNameWidth ? kNameWidth - field.name.size() : 1, ' ');
    out += field.value;
    out += '\n';
  }
  return out;
}

std::string serial_kind_text(std::uint16_t kind) {
  static constexpr const char* kKinds[] = {"no serial port", "COM1", "COM2",
                                           "COM3",           "COM4", "other port"};
  // Kinds 0 to 5 are named; 6 and above show "unknown".
  const char* name = kind < 6 ? kKinds[kind] : "unknown";
  return std::to_string(kind) + " (" + name + ")";
}

// Packed DOS date: bits 9 to 15 hold the years since 1980, bits 5 to 8 the month and bits 0 to 4
// the day. For example, 0xFFFF gives 2107-15-31, which is flagged as invalid.
std::string dos_date_text(std::uint16_t date) {
  if (date == 0) return "none";
  int year = 1980 + (date >> 9);
  int month = (date >> 5) & 0x0F;
  int day = date & 0x1F;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  std::string text = buffer;
  if (month < 1 || month > 12 || day < 1) text += " (not a valid date)";
  return text;
}

// Packed DOS time: bits 11 to 15 hold the hours, bits 5 to 10 the minutes and bits 0 to 4 the
// seconds in two-second steps. For example, 12:30:20 is stored as (12<<11)|(30<<5)|10.
std::string dos_time_text(std::uint16_t time) {
  int hours = time >> 11;
  int minutes = (time >> 5) & 0x3F;
  int seconds = (time & 0x1F) * 2;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
  std::string text = buffer;
  if (hours > 23 || minutes > 59 || seconds > 59) text += " (not a valid time)";
  return text;
}

}  // namespace zenk::par
