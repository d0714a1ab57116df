#include "compiler/console_voice.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace zenk {

namespace {

// Lines are at most 140 characters; a caller may hand a longer text.
constexpr std::size_t kMaxLineText = 256;

// The reason word of a refused line, the same in both languages.
std::string_view reason_word(FindingKind kind) {
  switch (kind) {
    case FindingKind::TooHigh: return "zu hoch";
    case FindingKind::TooLow: return "zu niedrig";
    default: break;
  }
  return "falsch";
}

}  // namespace

void ConsoleVoice::report(Finding finding) {
  switch (finding.kind) {
    case FindingKind::UnknownKeyword:
    case FindingKind::BadValue:
    case FindingKind::TooHigh:
    case FindingKind::TooLow: say_bad_line(finding); break;
    case FindingKind::StoreFull: console_.say("\aStandardtextspeicher voll!\n"); break;
    case FindingKind::SerialPairMissing:
      console_.say(
          "\aFatal:    COMBASE und COMINT m\x81"
          "ssen gemeinsam angegeben werden!\n");
      break;
    case FindingKind::SccAddressNotBy8:
    case FindingKind::SccAddressNotBy32:
    case FindingKind::SccCardNotFound:
    case FindingKind::SccCardOnEmptyBus:
    case FindingKind::SccOddChannels:
    case FindingKind::SccWrongCard:
      say_probe_error(finding);
      probe_rang_ = true;
      break;
    case FindingKind::NoInterface:
      // The BEL sounds once per probe: a probe error's line has sounded it.
      if (!probe_rang_) console_.write("\a");
      console_.say("Warnung:  Keine Schnittstelle definiert, COM1 aktiviert!\n");
      break;
    default: break;  // lint's alone
  }
}

void ConsoleVoice::say_probe_error(const Finding& finding) {
  // The address as the probe gives it: "$030C".
  const std::string base(finding.args.text(Arg::Address));
  console_.say("\aSCC-Init: ");
  switch (finding.kind) {
    case FindingKind::SccOddChannels:
      console_.say(
          "Ungerade Anzahl von SCC-Kan\x84"
          "len. Bitte Karte \x81"
          "berpr\x81"
          "fen!\n");
      break;
    case FindingKind::SccCardNotFound:
    case FindingKind::SccCardOnEmptyBus:
      console_.say("SCC-Karte nicht gefunden, SCC-Kanaele auf 0 gesetzt!\n");
      break;
    case FindingKind::SccAddressNotBy8:
      console_.print("Adresse %s nicht durch 8 teilbar, bitte korrigieren!\n", base.c_str());
      break;
    case FindingKind::SccAddressNotBy32:
      console_.print("Adresse %s nicht durch 32 teilbar, bitte korrigieren!\n", base.c_str());
      break;
    default: console_.print("Falsche Karte meldet sich an Adresse %s\n", base.c_str()); break;
  }
}

// "Zeile %u %s: %s\n", or "Line %u %s: %s\n" once ENGLISH is on. Into a
// file or a pipe it is put together by hand: an INI file of many faults
// prints one for every line, and the general formatter cost more than the
// rest of the line's work. The texts are plain ASCII, so the console's code
// page does not matter.
void ConsoleVoice::say_bad_line(const Finding& finding) {
  const bool english = block_.byte(off::ENGLISH) != 0;
  const std::string_view word = reason_word(finding.kind);
  const std::string_view text = finding.text;
  // On a terminal the line goes through the formatter, which shows its
  // control characters; a line longer than a line ever is, likewise. The
  // text ends at its NUL: it is the compile's line buffer.
  if (console_.terminal() || text.size() > kMaxLineText) {
    if (english) {
      console_.print("Line %u %s: %s\n", finding.counted_line, word.data(), text.data());
    } else {
      console_.print("Zeile %u %s: %s\n", finding.counted_line, word.data(), text.data());
    }
    return;
  }
  const std::string_view head = english ? "Line " : "Zeile ";
  char out[64 + kMaxLineText];
  char* p = std::copy(head.begin(), head.end(), out);
  p = std::to_chars(p, out + 16, finding.counted_line).ptr;
  *p++ = ' ';
  p = std::copy(word.begin(), word.end(), p);
  *p++ = ':';
  *p++ = ' ';
  p = std::copy(text.begin(), text.end(), p);
  *p++ = '\n';
  console_.write(std::string_view(out, static_cast<std::size_t>(p - out)));
}

}  // namespace zenk
