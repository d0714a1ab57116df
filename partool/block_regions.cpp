/*
 * Builds, once, a table of named byte regions covering the block and an index from each offset to
 * its region. build_regions lists every section and then sorts by offset. RegionIndex holds the
 * table and the index; index() creates it on first use, and block_regions and region_of read from
 * it. A LINKS entry has three regions with the same name, because its route, call and mode bytes
 * lie in separate tables.
 */
#include "partool/block_regions.h"

#include <algorithm>
#include <array>

#include "block/parameter_block.h"
#include "block/text_limits.h"
#include "partool/text_escape.h"
#include "partool/word_fields.h"

namespace zenk::par {

namespace {

// Bytes a word field takes: 1 for a switch, one word per port for per-port fields, otherwise 2.
std::size_t word_field_size(const WordField& field) {
  switch (field.kind) {
    case WordKind::Switch: return 1;
    case WordKind::PerPort: return 2 * kPortCount;
    case WordKind::Number:
    case WordKind::CardKind: return 2;
  }
  // Reached only for a kind value outside the listed enumerators.
  return 2;
}

std::vector<Region> build_regions() {
  std::vector<Region> regions;
  for (std::size_t i = 0; i < kAttributeCount; ++i) {
    regions.push_back({numbered("SATTRIB", i), off::ATTRIBUTES + 2 * i, 2});
  }
  for (std::size_t i = 0; i < kWriteSlots; ++i) {
    regions.push_back(
        {numbered("WRITE", i), off::WRITE + off::WRITE_SLOT_SIZE * i, off::WRITE_SLOT_SIZE});
  }
  // Reserved rows are named by their offset, e.g. "reserved 1485".
  for (const ReservedRow& row : kReservedRows) {
    regions.push_back({numbered("reserved", row.offset), row.offset, row.size});
  }
  for (const WordField& field : word_fields()) {
    regions.push_back({std::string(field.name), field.offset, word_field_size(field)});
  }
  regions.push_back({"MYCALL", off::MYCALL, off::MYCALL_SIZE});
  regions.push_back({"CONNECT", off::CONNECT, kAddressSize});
  regions.push_back({"DCALL", off::DCALL, kAddressSize});
  for (std::size_t k = 0; k < kTextSlots; ++k) {
    // Slot 0 is L2CTEXT, slot 1 is "text_lines 1", and slots from 2 on are BTEXT 0 onward.
    std::string name = k == 0   ? std::string("L2CTEXT")
                       : k == 1 ? std::string("text_lines 1")
                                : numbered("BTEXT", k - 2);
    regions.push_back({name, off::TEXT_LINES + off::TEXT_LINE_SIZE * k, off::TEXT_LINE_SIZE});
  }
  for (std::size_t n = 0; n < kBadressLists; ++n) {
    regions.push_back({numbered("BADRESS", n), off::BADRESS + kListSize * n, kListSize});
  }
  for (std::size_t e = 0; e < kLinkEntries; ++e) {
    std::string name = numbered("LINKS", e);
    regions.push_back({name, off::LINK_ROUTE + e, 1});
    regions.push_back({name, off::LINK_CALL + kAddressSize * e, kAddressSize});
    regions.push_back({name, off::LINK_MODE + e, 1});
  }
  regions.push_back({"pwd_line1", off::PWD_LINE1, off::PWD_LINE1_SIZE});
  regions.push_back({"pwd_line2", off::PWD_LINE2, off::PWD_LINE2_SIZE});
  regions.push_back({"RCMD", off::RCMD, off::RCMD_SIZE});
  regions.push_back({"MONITOR", off::MONITOR, 4});
  regions.push_back({"CNOT", off::CNOT, kListSize});
  regions.push_back({"MCALLS", off::MCALLS, kListSize});
  regions.push_back({"CTEXT", off::CTEXT, 1});
  regions.push_back({"QTEXT", off::QTEXT, 1});
  regions.push_back({"standard_texts", off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE});
  regions.push_back({"ini_date", off::INI_DATE, 2});
  regions.push_back({"ini_time", off::INI_TIME, 2});
  regions.push_back({"signature", off::SIGNATURE, 2});
  // The stable sort puts regions in block order, which the decoder lookup and the diff byte pass
  // follow; regions with equal offsets keep their listed order.
  std::stable_sort(regions.begin(), regions.end(),
                   [](const Region& a, const Region& b) { return a.offset < b.offset; });
  return regions;
}

struct RegionIndex {
  std::vector<Region> regions = build_regions();
  // Region number for each byte. A byte no region covers stays 0 and maps to the first region; the
  // coverage test keeps any such byte from existing.
  std::array<std::uint16_t, kBlockSize> owner{};

  RegionIndex() {
    for (std::size_t r = 0; r < regions.size(); ++r) {
      for (std::size_t i = 0; i < regions[r].size; ++i) {
        // If regions overlapped, the later one would win; the coverage test rules overlap out.
        owner[regions[r].offset + i] = static_cast<std::uint16_t>(r);
      }
    }
  }
};

const RegionIndex& index() {
  // A function-local static, initialized once on the first call, even with concurrent callers.
  static const RegionIndex instance;
  return instance;
}

}  // namespace

const std::vector<Region>& block_regions() { return index().regions; }

// offset must be below kBlockSize, since owner is indexed without a check.
const std::string& region_of(std::size_t offset) {
  const RegionIndex& idx = index();
  return idx.regions[idx.owner[offset]].name;
}

}  // namespace zenk::par
