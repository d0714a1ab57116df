/*
 * Turns each help-file event into at most one console line and passes it on. report_help_event
 * builds a Finding from the physical line, the counted line, the word when the kind takes one and
 * an optional named amount, then hands it to a sink. As that sink, HelpVoice prints the finding
 * through say and then forwards the same finding to also_ when one is set. The console names
 * counted_line, while the finding also keeps the physical line for the collecting sink.
 */
#include "helpindex/help_voice.h"

#include <string>
#include <utility>

namespace zenk {

void HelpVoice::report(Finding finding) {
  // Printing comes first because the finding is moved away afterwards.
  say(finding);
  if (also_ != nullptr) also_->report(std::move(finding));
}

void HelpVoice::say(const Finding& f) {
  // Copied into a std::string so that %s receives a NUL-ended text.
  const std::string word(f.args.text(Arg::Written));
  const int line = static_cast<int>(f.counted_line);
  // Each amount is read as unsigned long long to match %llu.
  const auto amount = [&f](Arg name) {
    return static_cast<unsigned long long>(f.args.number(name));
  };
  switch (f.kind) {
    case FindingKind::HelpBlankPage:
      console_.print("Hinweis: Leere Seite im Text '%s' vor Zeile %d\n", word.c_str(), line);
      break;
    case FindingKind::HelpPageLength:
      console_.print("Hinweis: Ung\x81nstige Seitenl\x84nge Seite im Text '%s' vor Zeile %d\n",
                     word.c_str(), line);
      break;
    case FindingKind::HelpLongHead:
      console_.print("Warnung: Stichwort '%s' zu lang in Zeile %d\n", word.c_str(), line);
      break;
    case FindingKind::HelpLongTopic:
      console_.print("Warnung: Text l\x84nger als maximal darstellbar vor Zeile %d\n", line);
      break;
    case FindingKind::HelpWideLine:
      console_.print("Warnung: Zeile zu lang im Text '%s' ab Zeile %d\n", word.c_str(), line);
      break;
    // A pair is one line of the console, said with its first topic.
    case FindingKind::HelpDuplicateFirst:
      console_.print("Warnung: Stichwort %s doppelt\n", word.c_str());
      break;
    // The second topic of a pair prints nothing, but report still forwards it to also_.
    case FindingKind::HelpDuplicate: break;
    case FindingKind::HelpUnknownReference:
      console_.print("Warnung: '%s' in Zeile %d nicht im Index\n", word.c_str(), line);
      break;
    case FindingKind::HelpLongReference:
      console_.print("Warnung: Stichwort zu lang in Zeile %d\n", line);
      break;
    case FindingKind::HelpUnclosedReference:
      console_.print("Warnung: Stichwort nicht geschlossen in Zeile %d\n", line);
      break;
    case FindingKind::HelpOffsetTooLarge:
      console_.print(
          "\aFatal: Helpfile zu gro\xE1"
          ", Offset %llu passt nicht in den Index!\n",
          amount(Arg::Offset));
      break;
    case FindingKind::HelpCtrlZInIndex:
      console_.print(
          "\aFatal: Dateiende-Zeichen (Ctrl-Z) bei Offset %llu l\x84ge im Index, "
          "Helpfile nicht ge\x84ndert!\n",
          amount(Arg::Offset));
      break;
    case FindingKind::HelpNoRoom:
      console_.print(
          "\aFatal: Platz f\x81r den Index vor dem ersten Stichwort um %llu Bytes zu klein!\n",
          amount(Arg::Bytes));
      break;
    case FindingKind::HelpTooManyTopics:
      console_.say("Fatal: zu viele Stichworte. Bitte an Tolvek melden!\n");
      break;
    // Other kinds print nothing here; report still forwards them.
    default: break;
  }
}

void report_help_event(FindingSink& events, FindingKind kind, std::uint32_t line,
                       std::int32_t counted_line, std::string_view word, Arg amount_name,
                       std::int64_t amount, std::uint32_t other_line) {
  Finding finding(kind);
  finding.line = line;
  finding.counted_line = static_cast<unsigned>(counted_line);
  // The word is stored only for kinds that take it. Arg::Count_, the default amount_name, means
  // the finding carries no amount.
  if (takes_arg(kind, Arg::Written)) finding.args.set(Arg::Written, word);
  if (amount_name != Arg::Count_) finding.args.set(amount_name, amount);
  finding.other_line = other_line;
  events.report(std::move(finding));
}

}  // namespace zenk
