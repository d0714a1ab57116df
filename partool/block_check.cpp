/*
 * Checks the bytes of a parameter file field by field and reports every fault found, each as a
 * text naming the field and the offset of the byte concerned. check_parameter_faults first demands
 * the exact block size, then copies the bytes into a block-sized array and hands a view of it to
 * Checker. Checker's run calls each field check in a fixed order; each check only reads the block
 * and appends to the shared findings list, so the faults come out in that order.
 * check_parameter_bytes keeps the texts alone.
 */
#include "partool/block_check.h"

#include <array>
#include <cstdio>

#include "block/parameter_block.h"
#include "partool/ax25_text.h"
#include "block/text_limits.h"
#include "partool/block_decoder.h"
#include "partool/store_reader.h"
#include "partool/text_escape.h"
#include "partool/word_fields.h"

namespace zenk::par {

namespace {

constexpr std::uint16_t kMaxSccChannels = 12;
constexpr std::uint8_t kMaxSwitch = 9;

class Checker {
 public:
  explicit Checker(BlockView block) : block_(block) {}

  // The faults are returned in the order of these calls. Moving findings_ out leaves nothing for a
  // second run.
  std::vector<ParameterFault> run() {
    signature();
    reserved_rows();
    attributes();
    write_slots();
    word_values();
    lists();
    text_lines();
    links();
    terminated("pwd_line1", off::PWD_LINE1, off::PWD_LINE1_SIZE);
    terminated("pwd_line2", off::PWD_LINE2, off::PWD_LINE2_SIZE);
    rcmd();
    store();
    stamp();
    return std::move(findings_);
  }

 private:
  // Each fault text begins with the field name and ": ", and its offset points at the byte in
  // question.
  void add(const std::string& field, const std::string& text, std::size_t offset) {
    findings_.push_back(ParameterFault{field + ": " + text, offset});
  }
  std::span<const std::uint8_t> area(std::size_t offset, std::size_t size) const {
    return block_.range(offset, size);
  }

  void signature() {
    if (block_.word(off::SIGNATURE) == kSignature) return;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "the last two bytes are %02X %02X, not 55 AA",
                  block_.byte(off::SIGNATURE), block_.byte(off::SIGNATURE + 1));
    add("signature", buffer, off::SIGNATURE);
  }

  void reserved_rows() {
    for (const ReservedRow& row : kReservedRows) {
      for (std::size_t i = 0; i < row.size; ++i) {
        // Only the first nonzero byte of a row is reported, at its own offset; the row is then
        // left.
        if (block_.byte(row.offset + i) == 0) continue;
        add("reserved " + std::to_string(row.offset),
            "bytes " + std::to_string(row.offset) + " to " +
                std::to_string(row.offset + row.size - 1) + " are not all zero (first at " +
                std::to_string(row.offset + i) + ")",
            row.offset + i);
        break;
      }
    }
  }

  void attributes() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
      // Attribute words lie two bytes apart, and only the byte at each even offset is checked.
      if (block_.byte(off::ATTRIBUTES + 2 * i) != 0) {
        add("SATTRIB " + std::to_string(i), "the low byte of the attribute word is not zero",
            off::ATTRIBUTES + 2 * i);
      }
    }
  }

  void terminated(const std::string& field, std::size_t offset, std::size_t size) {
    // A text as long as the whole field means no NUL ended it within the field.
    if (c_text(area(offset, size)).size() == size) add(field, "the text has no NUL", offset);
  }

  void write_slots() {
    for (std::size_t n = 0; n < kWriteSlots; ++n) {
      terminated("WRITE " + std::to_string(n), off::WRITE + off::WRITE_SLOT_SIZE * n,
                 off::WRITE_SLOT_SIZE);
    }
  }

  void word_values() {
    for (const WordField& field : word_fields()) {
      std::string name(field.name);
      // Switch fields are single bytes; all others are read as words.
      if (field.kind == WordKind::Switch) {
        std::uint8_t v = block_.byte(field.offset);
        if (v > kMaxSwitch) {
          add(name, std::to_string(v) + " is not a switch value (0 to 9)", field.offset);
        }
        continue;
      }
      if (field.kind == WordKind::PerPort) continue;  // stored as read, without limits
      std::uint16_t v = block_.word(field.offset);
      if (field.kind == WordKind::CardKind) {
        if (v != 0 && v != 4 && v != 16)
          add(name, std::to_string(v) + " is not a card kind (0, 4 or 16)", field.offset);
      } else if (field.offset == off::RS232) {
        if (v > 5) {
          add(name, std::to_string(v) + " is not a serial port kind (0 to 5)", field.offset);
        }
      } else if (field.offset == off::SCCPORTS) {
        // Example: 6 passes, while 7 (odd) and 14 (above 12) fail.
        if (v > kMaxSccChannels || v % 2 != 0) {
          add(name, std::to_string(v) + " is not a channel count (an even number up to 12)",
              field.offset);
        }
      } else if (!within_keyword_limits(field, v)) {
        add(name, std::to_string(v) + " is outside " + limits_text(field), field.offset);
      } else if (field.offset == off::SAVEPORTS && v > block_.word(off::TPORTS)) {
        add(name,
            std::to_string(v) + " is above TPORTS " + std::to_string(block_.word(off::TPORTS)),
            field.offset);
      }
    }
  }

  void list(const std::string& name, std::size_t offset, std::size_t size, bool may_be_blank) {
    DecodedList decoded = decode_list(area(offset, size));
    // A list passes when an end mark lies within its room; otherwise only a list that may be blank
    // and is empty passes.
    if (decoded.terminated) return;
    if (may_be_blank && is_empty_list(decoded)) return;
    add(name,
        "the list has no end mark within its " + std::to_string(size / kAddressSize) + " records",
        offset);
  }

  void lists() {
    // Only the BADRESS lists may be left blank.
    list("MYCALL", off::MYCALL, off::MYCALL_SIZE, false);
    list("CNOT", off::CNOT, kListSize, false);
    list("MCALLS", off::MCALLS, kListSize, false);
    for (std::size_t n = 0; n < kBadressLists; ++n) {
      list("BADRESS " + std::to_string(n), off::BADRESS + kListSize * n, kListSize, true);
    }
  }

  void text_lines() {
    for (std::size_t k = 0; k < kTextSlots; ++k) {
      const std::size_t offset = off::TEXT_LINES + off::TEXT_LINE_SIZE * k;
      auto slot = area(offset, off::TEXT_LINE_SIZE);
      // A slot whose first byte is zero is unused and not checked.
      if (slot[0] == 0) continue;
      std::string name = k == 0   ? "L2CTEXT"
                         : k == 1 ? "text_lines 1"
                                  : "BTEXT " + std::to_string(k - 2);
      std::size_t start = 0;
      // BTEXT slots carry the byte F0 before their text; the text is checked from byte 1 even when
      // that byte is wrong.
      if (k >= 2) {
        if (slot[0] != kNoLayer3) add(name, "the text does not begin with the byte F0", offset);
        start = 1;
      }
      std::size_t end = start;
      while (end < slot.size() && slot[end] != kCarriageReturn && slot[end] != 0) ++end;
      // The text must end in CR followed by NUL within the slot. For example, F0 'A' CR NUL stops
      // at end 2 and passes, while a NUL before any CR, a CR in the last byte, or no CR at all
      // fails.
      if (end + 1 >= slot.size() || slot[end] != kCarriageReturn || slot[end + 1] != 0) {
        add(name, "the text is not ended by CR and NUL", offset);
      }
    }
  }

  void links() {
    auto table = area(off::LINK_CALL, kLinkEntries * kAddressSize);
    auto call = [&](std::size_t e) { return record_at(table, e); };
    for (std::size_t e = 0; e < kLinkEntries; ++e) {
      std::string name = "LINKS " + std::to_string(e);
      std::uint8_t route = block_.byte(off::LINK_ROUTE + e);
      std::uint8_t mode = block_.byte(off::LINK_MODE + e);
      // A zero first call byte marks a free entry, which must hold nothing else: the seven call
      // bytes, the route and the mode must all be zero.
      if (call(e)[0] == 0) {
        if (!is_zero_record(call(e)) || route != 0 || mode != 0) {
          add(name, "the entry is free but holds bytes", off::LINK_CALL + e * kAddressSize);
        }
        continue;
      }
      if (call(e)[6] & 0x81) {
        add(name, "the station's SSID byte has bit 0 or bit 7 set",
            off::LINK_CALL + e * kAddressSize + 6);
      }
      // A route is either a digit 0 to 9 or kRouteByStation plus the index of a used entry. The &&
      // stops before call() whenever that index would fall outside the table.
      bool digit = route <= 9;
      bool station = route >= kRouteByStation && route < kRouteByStation + kLinkEntries &&
                     call(route - kRouteByStation)[0] != 0;
      if (!digit && !station) {
        add(name,
            "the route byte " + std::to_string(route) +
                " is neither a digit nor a station of the table",
            off::LINK_ROUTE + e);
      }
    }
  }

  void rcmd() {
    // RCMD begins with a blank, and the text behind that blank must end in a NUL within the field.
    if (block_.byte(off::RCMD) != ' ')
      add("RCMD", "the field does not begin with a blank", off::RCMD);
    terminated("RCMD", off::RCMD + 1, off::RCMD_SIZE - 1);
  }

  void store() {
    StoreContents contents = read_store(area(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE));
    // Each problem the store reader returns becomes one fault at the start of the store area.
    for (const std::string& problem : contents.problems)
      add("standard_texts", "the store " + problem, off::STANDARD_TEXTS);
  }

  void stamp() {
    std::uint16_t date = block_.word(off::INI_DATE);
    std::uint16_t time = block_.word(off::INI_TIME);
    std::string date_text = dos_date_text(date);
    // An invalid value is recognized only by the wording of the returned text, so this check
    // depends on that wording.
    if (date_text.find("not a valid") != std::string::npos)
      add("ini_date", date_text, off::INI_DATE);
    std::string time_text = dos_time_text(time);
    if (time_text.find("not a valid") != std::string::npos)
      add("ini_time", time_text, off::INI_TIME);
  }

  BlockView block_;
  std::vector<ParameterFault> findings_;
};

}  // namespace

std::vector<ParameterFault> check_parameter_faults(std::span<const std::uint8_t> bytes) {
  // A wrong size gives this single fault, with a value-initialized offset, and no field is
  // checked.
  if (bytes.size() != kBlockSize) {
    std::string size = bytes.size() > kBlockSize ? std::string("longer than 5688 bytes")
                                                 : std::to_string(bytes.size()) + " bytes long";
    return {ParameterFault{"size: the file is " + size + ", a parameter file has 5688", {}}};
  }
  // The view reads from this copy, which lives until run() has returned.
  std::array<std::uint8_t, kBlockSize> copy{};
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  return Checker(BlockView(copy)).run();
}

std::vector<std::string> check_parameter_bytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> texts;
  // Offsets are dropped, and only the texts are kept.
  for (ParameterFault& fault : check_parameter_faults(bytes))
    texts.push_back(std::move(fault.text));
  return texts;
}

}  // namespace zenk::par
