#pragma once
// The link table: eight entries of station, route and mode that LINKS
// lines fill.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "compiler/ax25_address.h"
#include "compiler/compile_context.h"

namespace zenk {

// The three columns of the link table in the block.
class LinkTable {
 public:
  explicit LinkTable(BlockView block) : block_(block) {}

  Ax25Address call(std::size_t entry) const {
    return address_at(block_, off::LINK_CALL + kAddressSize * entry);
  }
  std::uint8_t route(std::size_t entry) const { return block_.byte(off::LINK_ROUTE + entry); }
  std::uint8_t mode(std::size_t entry) const { return block_.byte(off::LINK_MODE + entry); }
  bool is_free(std::size_t entry) const { return call(entry)[0] == 0; }

  // The lowest entry that holds the station.
  std::optional<std::size_t> find(ConstAx25Address station) const;
  // The entry a line for the station writes: its own entry, else the lowest
  // free one; none when all eight hold other stations.
  std::optional<std::size_t> choose_entry(ConstAx25Address station) const;

  void store(std::size_t entry, std::uint8_t route, std::uint8_t mode,
             ConstAx25Address station) const;

 private:
  BlockView block_;
};

// The LINKS handler: station, route (a digit or a station of the table) and
// an optional mode character.
void update_link_table(const CompileLine& line, const char* value);

}  // namespace zenk
