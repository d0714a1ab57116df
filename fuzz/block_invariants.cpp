/*
 * Checks a compiled parameter block against the rules its readers rely on. check_compiled_block
 * copies the bytes into a fixed-size array and checks the size, the signature and the zeroed
 * reserved rows. It then passes a view to helpers for the standard-text store, the serial settings
 * and the address lists, which must each end in an end mark.
 */
#include "fuzz/block_invariants.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "block/parameter_block.h"
#include "block/store_layout.h"

namespace zenk::fuzz {

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void check_standard_texts(BlockView block) {
  const std::size_t base = store::kOffset;
  if (block.byte(base) != store::kEntryEnd) broken("store does not begin with CR");
  std::size_t end = store::kFirstEntry;
  while (end < store::kSize && block.byte(base + end) != store::kEnd) ++end;
  if (end > store::kMostContents) broken("store has no NUL within its area");
  // The entry scan below relies on this: each entry's inner loop then finds a CR before end.
  if (block.byte(base + end - 1) != store::kEntryEnd) {
    broken("store does not end in CR before its NUL");
  }

  std::optional<store::Key> previous;
  for (std::size_t start = store::kFirstEntry; start < end;) {
    std::size_t stop = start;
    while (block.byte(base + stop) != store::kEntryEnd) ++stop;
    if (stop - start < store::kShortestText) {
      broken("standard text shorter than its key and one character");
    }
    // The key comes from the entry's first two bytes, which the length check above keeps inside
    // the entry.
    std::optional<store::Key> key =
        store::key_of_entry(block.byte(base + start), block.byte(base + start + 1));
    if (!key) broken("standard text does not begin with a key");
    if (previous && !store::ascending(*previous, *key)) {
      broken("standard texts out of order or key repeated");
    }
    if (previous && store::keys_clash(*previous, *key)) {
      broken("one-character key beside a key of the same letter");
    }
    previous = key;
    start = stop + 1;
  }
}

// A list ends in a record whose SSID byte carries the end mark.
bool list_ends(BlockView block, std::size_t list, std::size_t records) {
  // Records lie kAddressSize bytes apart; the end mark is a bit of each record's SSID byte, and it
  // may sit on any record in range.
  for (std::size_t k = 0; k < records; ++k) {
    if ((block.byte(list + kAddressSize * k + kSsidByte) & kEndMark) != 0) return true;
  }
  return false;
}

void check_serial_triple(BlockView block) {
  const unsigned kind = block.word(off::RS232), base = block.word(off::COMBASE),
                 line = block.word(off::COMINT);
  if (kind == 0 && base == 0 && line == 0) return;
  if (base == 0 || line == 0) broken("serial base and interrupt not given together");
  struct Standard {
    unsigned base, kind;
  };
  constexpr std::array<Standard, 4> kStandard{{{0x3F8, 1}, {0x2F8, 2}, {0x3E8, 3}, {0x2E8, 4}}};
  // Each standard base must come with its own kind, 1 to 4; any other base allows only kinds 1, 2
  // or 5.
  for (const Standard& s : kStandard) {
    if (base == s.base) {
      if (kind != s.kind) broken("serial kind does not match its standard base");
      return;
    }
  }
  if (kind != 1 && kind != 2 && kind != 5) broken("serial kind wrong for a non-standard base");
}

}  // namespace

void check_compiled_block(std::string_view bytes) {
  if (bytes.size() != kBlockSize) broken("block size");
  // The view is built over a fixed-size byte array, so the string's chars are copied in first; the
  // size check above keeps this loop in range.
  std::array<std::uint8_t, kBlockSize> copy;
  for (std::size_t i = 0; i < kBlockSize; ++i) copy[i] = static_cast<std::uint8_t>(bytes[i]);
  BlockView block(copy);

  if (block.word(off::SIGNATURE) != kSignature) broken("signature");
  for (const ReservedRow& row : kReservedRows) {
    for (std::size_t i = row.offset; i < row.offset + row.size; ++i) {
      if (copy[i] != 0) broken("reserved row written");
    }
  }
  check_standard_texts(block);

  const unsigned scc_ports = block.word(off::SCCPORTS);
  // SCCPORTS must be even, and it may be zero only when RS232 names a serial interface instead.
  if (scc_ports % 2 != 0) broken("odd SCCPORTS");
  if (scc_ports == 0 && block.word(off::RS232) == 0) broken("no interface defined");
  check_serial_triple(block);

  constexpr std::size_t kListRecords = kListSize / kAddressSize;
  if (!list_ends(block, off::MYCALL, kMycallRecords)) {
    broken("MYCALL list does not end within its four records");
  }
  if (!list_ends(block, off::CNOT, kListRecords)) broken("CNOT list without end mark");
  if (!list_ends(block, off::MCALLS, kListRecords)) broken("MCALLS list without end mark");
  for (std::size_t n = 0; n < kBadressLists; ++n) {
    std::size_t list = off::BADRESS + kListSize * n;
    // An all-zero BADRESS list counts as unused and needs no end mark; any other list must end
    // within its records.
    bool empty = true;
    for (std::size_t i = 0; i < kListSize; ++i) empty = empty && block.byte(list + i) == 0;
    if (!empty && !list_ends(block, list, kListRecords)) broken("BADRESS list without end mark");
  }
  if (block.byte(off::RCMD) != ' ') broken("RCMD lost its leading blank");
}

}  // namespace zenk::fuzz
