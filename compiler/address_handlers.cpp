#include <algorithm>
#include <string>

#include "compiler/ax25_address.h"
#include "compiler/handlers.h"
#include "compiler/link_table.h"
#include "compiler/text_ops.h"

namespace zenk {

namespace {

constexpr std::size_t kDcallMinimum = 3;  // characters a DCALL value must consume

AddressList list_at(BlockView block, std::size_t offset, std::size_t size = kListSize) {
  return block.range(offset, size);
}

void set_dcall(const CompileLine& line, const char* value) {
  std::size_t used = parse_address(value, address_at(line.ctx.block, off::DCALL));
  if (used < kDcallMinimum) report_bad_line(line, Reason::Falsch);
}

void check_addresses(const CompileLine& line, const char* value, std::size_t room);
bool names_no_address(const CompileLine& line, const char* value);

// An optional list number 0 to 9 in front; lists 5 to 9 do not exist and
// such a line is dropped.
void set_badress(const CompileLine& line, const char* value) {
  std::size_t list = 0;
  const char* number = value;
  if (*value >= '0' && *value <= '9') list = static_cast<std::size_t>(*value++ - '0');
  if (list >= kBadressLists) {
    if (collecting(line)) {
      Finding finding(FindingKind::ListEntryDropped);
      finding.port = static_cast<int>(list);
      finding.args.set(Arg::Most, static_cast<std::int64_t>(kBadressLists) - 1);
      report_finding(line, std::move(finding), number, value);
    }
    return;
  }
  if (collecting(line) && !names_no_address(line, value)) {
    // A list number is one digit: "3A5XYZ" is list 3 with the address A5XYZ.
    if (value != number && *value != ' ' && *value != ',') {
      const char* end = value;
      while (*end != '\0' && *end != ' ' && *end != ',') ++end;
      report_number_runs_on(line, number, static_cast<int>(list), value, end);
    }
    check_addresses(line, value, kListSize / kAddressSize);
    report_stored(line, static_cast<int>(list));
  }
  parse_address_list(value, list_at(line.ctx.block, off::BADRESS + kListSize * list));
}

// The address as the record holds it: callsign, then "-SSID" when not 0.
std::string address_text(ConstAx25Address record) {
  std::string text;
  for (std::size_t i = 0; i < kSsidByte; ++i) {
    const char c = static_cast<char>(record[i] >> 1);
    if (c != ' ') text += c;
  }
  const int ssid = (record[kSsidByte] >> 1) & 0x0F;
  if (ssid != 0) {
    text += '-';
    text += std::to_string(ssid);
  }
  return text;
}

// A value without an address leaves the field as it was: a collecting sink
// hears that the line changes nothing.
bool names_no_address(const CompileLine& line, const char* value) {
  Ax25Record record{};
  if (parse_address(value, record) != 0) return false;
  report_no_effect(line);
  return true;
}

// Reads the value again into scratch records, the way the handler did, and
// reports every address the record holds otherwise than it was written, and
// the addresses a full list has no room for (none when room is 0: only the
// first address is checked).
void check_addresses(const CompileLine& line, const char* value, std::size_t room) {
  std::size_t pos = 0;
  for (std::size_t count = 0;; ++count) {
    Ax25Record record{};
    const std::size_t start = pos + skip_separators(value + pos);
    const std::size_t used = parse_address(value + pos, record);
    if (used == 0) return;
    std::size_t end = pos + used;
    while (end > start && (value[end - 1] == ' ' || value[end - 1] == ',')) --end;
    std::size_t word = end;
    while (word > start && value[word - 1] != ' ' && value[word - 1] != ',') --word;
    if (count >= std::max<std::size_t>(room, 1)) {
      if (room == 0) return;
      Finding finding(FindingKind::ListFull);
      finding.args.set(Arg::Room, static_cast<std::int64_t>(room));
      finding.port = static_cast<int>(room);
      report_finding(line, std::move(finding), value + word);
      return;
    }
    std::string written(value + word, value + end);
    for (char& c : written) c = upcase_char(c);
    const std::string stored = address_text(record);
    if (written != stored && !(written.ends_with("-0") && written.size() == stored.size() + 2 &&
                               written.starts_with(stored))) {
      Finding finding(FindingKind::ValueCut);
      finding.args.set(Arg::Stored, stored);
      finding.port = static_cast<int>(count);  // the address's place in its list
      report_finding(line, std::move(finding), value + word, value + end);
    }
    pos += used;
  }
}

// What a collecting sink hears of an address line before it is compiled.
// BADRESS is checked behind its list number, LINKS in the link table; here
// only the station of a LINKS line, as the route word is no list entry.
void check_address_line(const CompileLine& line, const char* value) {
  switch (line.type) {
    case kw::LINKS: check_addresses(line, value, 0); return;
    case kw::BADRESS: return;
    case kw::DCALL: break;  // a value without an address is refused
    default:
      if (names_no_address(line, value)) return;
      break;
  }
  // A ";" right behind an address ends a list as a comment.
  if (line.ctx.place.cut_at_semicolon && line.type != kw::CONNECT && line.type != kw::DCALL) {
    const char* end = value;
    while (*end != '\0') ++end;
    if (end > value && end[-1] != ' ' && end[-1] != ',') {
      report_finding(line, Finding(FindingKind::SemicolonInList), end, end + 1);
    }
  }
  switch (line.type) {
    case kw::CONNECT:
    case kw::DCALL: check_addresses(line, value, 1); break;
    case kw::MYCALL: check_addresses(line, value, off::MYCALL_SIZE / kAddressSize); break;
    default: check_addresses(line, value, kListSize / kAddressSize); break;  // MCALLS, CNOT
  }
  report_stored(line);
}

}  // namespace

void compile_address_line(const CompileLine& line, char* value) {
  BlockView block = line.ctx.block;
  if (collecting(line)) check_address_line(line, value);
  switch (line.type) {
    case kw::CONNECT: parse_address(value, address_at(block, off::CONNECT)); break;
    // Room for four addresses only: CONNECT follows at once.
    case kw::MYCALL:
      parse_address_list(value, list_at(block, off::MYCALL, off::MYCALL_SIZE));
      break;
    case kw::MCALLS: parse_address_list(value, list_at(block, off::MCALLS)); break;
    case kw::CNOT: parse_address_list(value, list_at(block, off::CNOT)); break;
    case kw::DCALL: set_dcall(line, value); break;
    case kw::BADRESS: set_badress(line, value); break;
    case kw::LINKS: update_link_table(line, value); break;
    default: break;
  }
}

}  // namespace zenk
