#pragma once
// zenk's own voice: the findings its console has always said, in its words
// and bytes, each printed as it arrives so that it stands in order among the
// other lines of the run. Every other finding passes unsaid.

#include <cstdint>

#include "block/parameter_block.h"
#include "compiler/findings.h"
#include "platform/console.h"

namespace zenk {

class ConsoleVoice final : public FindingSink {
 public:
  // The block is the one being compiled: its ENGLISH byte at the moment of
  // printing picks the language of a line diagnostic.
  ConsoleVoice(platform::Console& console, const BlockView& block)
      : console_(console), block_(block) {}
  ConsoleVoice(const ConsoleVoice&) = delete;
  ConsoleVoice& operator=(const ConsoleVoice&) = delete;

  void report(Finding finding) override;
  void stored(std::uint16_t, int, unsigned, unsigned) override {}

 private:
  void say_bad_line(const Finding& finding);
  void say_probe_error(const Finding& finding);

  platform::Console& console_;
  const BlockView& block_;
  bool probe_rang_ = false;  // a probe error's line has sounded the BEL
};

}  // namespace zenk
