#include "compiler/link_table.h"

#include "compiler/text_ops.h"

namespace zenk {

namespace {
constexpr std::uint8_t kOneCharacterWord = 0x40;  // byte 1 of a one-character callsign
}  // namespace

std::optional<std::size_t> LinkTable::find(ConstAx25Address station) const {
  for (std::size_t e = 0; e < kLinkEntries; ++e) {
    if (addresses_equal(call(e), station)) return e;
  }
  return std::nullopt;
}

std::optional<std::size_t> LinkTable::choose_entry(ConstAx25Address station) const {
  if (auto own = find(station)) return own;
  for (std::size_t e = 0; e < kLinkEntries; ++e) {
    if (is_free(e)) return e;
  }
  return std::nullopt;
}

void LinkTable::store(std::size_t entry, std::uint8_t route, std::uint8_t mode,
                      ConstAx25Address station) const {
  block_.set_byte(off::LINK_ROUTE + entry, route);
  block_.set_byte(off::LINK_MODE + entry, mode);
  copy_link_address(station, call(entry));
}

void update_link_table(const CompileLine& line, const char* value) {
  if (*value == '\0') return;
  Ax25Record station{};
  std::size_t pos = parse_address(value, station);
  if (pos == 0 || value[pos] == '\0') return;

  LinkTable table(line.ctx.block);
  std::optional<std::size_t> entry = table.choose_entry(station);
  if (!entry) return;

  Ax25Record route_word{};
  std::size_t used = parse_address(value + pos, route_word);
  if (used == 0) return;
  pos += used;

  std::uint8_t route = 0;
  if (route_word[1] == kOneCharacterWord) {
    const unsigned char digit = route_word[0] >> 1;
    if (digit < '0' || digit > '9') {
      report_bad_line(line, Reason::Falsch);
      return;
    }
    route = static_cast<std::uint8_t>(digit - '0');
  } else {
    std::optional<std::size_t> via = table.find(route_word);
    if (!via) {
      report_bad_line(line, Reason::Falsch);
      return;
    }
    route = static_cast<std::uint8_t>(kRouteByStation + *via);
  }
  table.store(*entry, route, static_cast<std::uint8_t>(value[pos]), station);
}

}  // namespace zenk
