/*
 * Turns the command-line arguments into an Options value. Each argument is upper-cased in place
 * and checked against the help and version forms, then its second character picks the option.
 * leading_number reads the digits of the -p address.
 */
#include "driver/options.h"

#include "compiler/text_ops.h"

namespace zenk {

namespace {

// The leading decimal digits of text, or nothing when it has none.
std::optional<std::uint64_t> leading_number(const std::string& text) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits stop adding once the value passes 32 bits, so it cannot overflow: twenty nines leave
    // 9999999999, which is still above 0xFFFFFFFF.
    if (value <= 0xFFFFFFFFull) value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  return value;
}

}  // namespace

Options scan_options(std::vector<std::string>& args) {
  Options options;
  for (std::string& arg : args) {
    for (char& c : arg) c = upcase_char(c);
    // An operator who asks for help has made no mistake.
    if (arg == "--HELP" || arg == "-?" || arg == "/?") {
      options.job = Job::Help;
      return options;
    }
    if (arg == "--VERSION") {
      options.job = Job::Version;
      return options;
    }
    if (arg.size() < 2) {
      options.job = Job::Usage;
      return options;
    }
    std::string rest = arg.substr(2);
    // The first character is never checked, so "xb" acts like "-b". A later -i or -o replaces an
    // earlier one.
    switch (arg[1]) {
      case 'B': options.job = Job::ListKeywords; return options;
      case 'H': options.job = Job::IndexHelp; return options;
      case 'R': options.job = Job::EchoLines; return options;
      case 'D': ++options.tune_requests; break;
      case 'I': options.ini_name = rest; break;
      case 'O': options.par_name = rest; break;
      case 'P':
        options.memory_mode = true;
        if (auto number = leading_number(rest)) options.block_address = number;
        break;
      default: options.job = Job::Usage; return options;
    }
  }
  return options;
}

}  // namespace zenk
