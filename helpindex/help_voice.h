#pragma once
// What zenk -h says of each event of the help file, in the console's own
// words: the help indexer reports every event once, to a HelpVoice, which
// prints it and hands it on to a collecting sink when one listens (lint).

#include <cstdint>
#include <string_view>

#include "compiler/findings.h"
#include "platform/console.h"

namespace zenk {

class HelpVoice final : public FindingSink {
 public:
  HelpVoice(platform::Console& console, FindingSink* also) : console_(console), also_(also) {}
  void report(Finding finding) override;
  void stored(std::uint16_t, int, unsigned, unsigned) override {}

 private:
  void say(const Finding& finding);

  platform::Console& console_;
  FindingSink* also_;
};

// Reports a help-file event: at the physical line (from 1, 0 for the whole
// file), with the line number the console names, the topic or reference
// the event is about, an amount under its name, and the other line of a pair.
void report_help_event(FindingSink& events, FindingKind kind, std::uint32_t line,
                       std::int32_t counted_line, std::string_view word = {},
                       Arg amount_name = Arg::Count_, std::int64_t amount = 0,
                       std::uint32_t other_line = 0);

}  // namespace zenk
