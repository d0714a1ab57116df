// Number keywords (one word with limits) and per-port keywords (one element
// of a six-word array, stored as read).

#include <algorithm>
#include <optional>
#include <string>

#include "block/keyword_table.h"
#include "compiler/handlers.h"
#include "compiler/value_scan.h"

namespace zenk {

namespace {

constexpr char kHexMark = '$';
constexpr std::int64_t kWordMax = 0xFFFF;
constexpr std::int64_t kSignedWordMin = -0x8000;
constexpr auto kPortLimit = static_cast<std::int64_t>(kSettablePorts);

// A value that must fit a word: negative values that fit keep their
// two's-complement form. Reports and returns nothing when it does not fit.
std::optional<std::uint16_t> fit_word(const CompileLine& line, std::int64_t value) {
  if (value > kWordMax) {
    report_bad_line(line, Reason::ZuHoch);
    return std::nullopt;
  }
  if (value < kSignedWordMin) {
    report_bad_line(line, Reason::ZuNiedrig);
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// "$" and hexadecimal digits, or a signed decimal number.
std::optional<std::int64_t> scan_number_value(const char*& value) {
  if (*value == kHexMark) {
    ++value;
    return scan_hex(value);
  }
  return scan_decimal(value);
}

}  // namespace

void set_number(const CompileLine& line, char* value) {
  const char* cursor = value;
  std::optional<std::int64_t> number = scan_number_value(cursor);
  if (!number) {
    report_bad_line(line, Reason::Falsch);
    return;
  }
  std::optional<std::uint16_t> word = fit_word(line, *number);
  if (!word) return;
  std::uint16_t maximum = maximum_of(line.type);
  if (maximum != 0 && *word > maximum) {
    report_bad_line(line, Reason::ZuHoch);
    return;
  }
  if (*word < minimum_of(line.type)) {
    report_bad_line(line, Reason::ZuNiedrig);
    return;
  }
  line.ctx.targets.of(line.type).set(*word);
  report_rest_unread(line, line.value, cursor);
  // CSELECT moves the base of the SATTRIB lines behind it: setting it again
  // is its use, and the colour cells say which line overrides which. The
  // sink hears of it all the same, to name the base of a cell set twice.
  report_stored(line);
}

void set_per_port(const CompileLine& line, char* value) {
  const char* cursor = value;
  std::optional<std::int64_t> first = scan_decimal(cursor);
  if (!first) {
    report_bad_line(line, Reason::Falsch);
    return;
  }
  std::optional<std::int64_t> second = scan_decimal(cursor);
  std::int64_t port = 0;
  std::int64_t number = *first;
  if (second) {
    port = *first;
    number = *second;
    if (port < 0 || port >= kPortLimit) {
      if (collecting(line)) {
        Finding finding(FindingKind::NoSuchPort);
        finding.port = static_cast<int>(std::clamp<std::int64_t>(port, -1, 99999));
        finding.args.set(Arg::Most, std::int64_t{kPortLimit - 1});
        report_finding(line, std::move(finding));
      }
      return;
    }
  }
  std::optional<std::uint16_t> word = fit_word(line, number);
  if (!word) return;
  line.ctx.targets.of(line.type).element(static_cast<std::size_t>(port)).set(*word);
  if (!collecting(line)) return;
  report_rest_unread(line, line.value, cursor);
  const std::uint16_t maximum = maximum_of(line.type);
  if (*word < minimum_of(line.type) || (maximum != 0 && *word > maximum)) {
    Finding finding(FindingKind::OutsidePortLimit);
    finding.args.set(Arg::Low, std::int64_t{minimum_of(line.type)});
    finding.args.set(Arg::High, std::int64_t{maximum != 0 ? maximum : 0xFFFF});
    finding.port = static_cast<int>(port);
    finding.args.set(Arg::Stored, std::int64_t{*word});
    report_finding(line, std::move(finding));
  }
  report_stored(line, static_cast<int>(port));
}

}  // namespace zenk
