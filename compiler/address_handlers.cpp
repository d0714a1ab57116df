#include "compiler/ax25_address.h"
#include "compiler/handlers.h"
#include "compiler/link_table.h"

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

// An optional list number 0 to 9 in front; lists 5 to 9 do not exist and
// such a line is dropped.
void set_badress(const CompileLine& line, const char* value) {
  std::size_t list = 0;
  if (*value >= '0' && *value <= '9') list = static_cast<std::size_t>(*value++ - '0');
  if (list >= kBadressLists) return;
  parse_address_list(value, list_at(line.ctx.block, off::BADRESS + kListSize * list));
}

}  // namespace

void compile_address_line(const CompileLine& line, char* value) {
  BlockView block = line.ctx.block;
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
