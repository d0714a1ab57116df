/*
 * Keeps the link table inside the parameter block and fills it from LINKS lines. LinkTable reads
 * and writes each entry's station address, route byte and mode byte at fixed offsets in the block.
 * update_link_table parses the station and picks its entry: the station's own entry, else the
 * lowest free one. It then parses the route word and stores route, mode character and station
 * together. Each failing step reports and returns before anything is written.
 */
#include "compiler/link_table.h"

#include "compiler/text_ops.h"

namespace zenk {

namespace {
constexpr std::uint8_t kOneCharacterWord = 0x40;  // byte 1 of a one-character callsign
}  // namespace

// A linear scan, so when a station stood in two entries the lower one would be returned.
std::optional<std::size_t> LinkTable::find(ConstAx25Address station) const {
  for (std::size_t e = 0; e < kLinkEntries; ++e) {
    if (addresses_equal(call(e), station)) return e;
  }
  return std::nullopt;
}

std::optional<std::size_t> LinkTable::choose_entry(ConstAx25Address station) const {
  // Reusing the station's own entry makes a repeated line overwrite that entry instead of taking a
  // second one.
  if (auto own = find(station)) return own;
  for (std::size_t e = 0; e < kLinkEntries; ++e) {
    // An entry counts as free when the first byte of its address is zero.
    if (is_free(e)) return e;
  }
  return std::nullopt;
}

void LinkTable::store(std::size_t entry, std::uint8_t route, std::uint8_t mode,
                      ConstAx25Address station) const {
  // The route and mode columns hold one byte per entry, while the call column holds kAddressSize
  // bytes per entry.
  block_.set_byte(off::LINK_ROUTE + entry, route);
  block_.set_byte(off::LINK_MODE + entry, mode);
  copy_link_address(station, call(entry));
}

namespace {

// A line that leaves the table as it was, or a station the table has no
// room for: heard by a collecting sink only.
void report_dropped_link(const CompileLine& line, FindingKind kind, const char* from) {
  if (!collecting(line)) return;
  Finding finding(kind);
  if (takes_arg(kind, Arg::Room))
    finding.args.set(Arg::Room, static_cast<std::int64_t>(kLinkEntries));
  report_finding(line, std::move(finding), from);
}

}  // namespace

void update_link_table(const CompileLine& line, const char* value) {
  if (*value == '\0') {
    report_no_effect(line);
    return;
  }
  Ax25Record station{};
  std::size_t pos = parse_address(value, station);
  // A pos of 0 means no address could be read; a NUL right behind the station means no route word
  // follows.
  if (pos == 0 || value[pos] == '\0') {
    report_dropped_link(line, FindingKind::NoRoute, value);
    return;
  }

  LinkTable table(line.ctx.block);
  // The entry is chosen before the route is checked, but nothing is written until the route has
  // been accepted.
  std::optional<std::size_t> entry = table.choose_entry(station);
  if (!entry) {
    report_dropped_link(line, FindingKind::LinkTableFull, value);
    return;
  }

  Ax25Record route_word{};
  std::size_t used = parse_address(value + pos, route_word);
  if (used == 0) {
    report_dropped_link(line, FindingKind::NoRoute, value);
    return;
  }
  pos += used;

  std::uint8_t route = 0;
  // A second address byte of 0x40 marks a one-character word; AX.25 keeps each character shifted
  // left by one, so '3' arrives as 0x66 and gives route 3.
  if (route_word[1] == kOneCharacterWord) {
    const unsigned char digit = route_word[0] >> 1;
    if (digit < '0' || digit > '9') {
      report_bad_line(line, Reason::Falsch);
      return;
    }
    route = static_cast<std::uint8_t>(digit - '0');
  } else {
    // Otherwise the route must name a station already in the table, and the route becomes
    // kRouteByStation plus that entry's index, e.g. entry 2 gives kRouteByStation + 2.
    std::optional<std::size_t> via = table.find(route_word);
    if (!via) {
      report_bad_line(line, Reason::Falsch);
      return;
    }
    route = static_cast<std::uint8_t>(kRouteByStation + *via);
  }
  // With no mode character, value[pos] is the terminating NUL, so mode 0 is stored.
  table.store(*entry, route, static_cast<std::uint8_t>(value[pos]), station);
  // The mode is one character; whatever follows it is never read.
  if (value[pos] != '\0') report_rest_unread(line, value + pos, value + pos + 1);
  report_stored(line, static_cast<int>(*entry));
}

}  // namespace zenk
