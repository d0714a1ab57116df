#include "helpindex/help_index.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpindex/help_voice.h"
#include "helpindex/index_writer.h"
#include "helpindex/reference_check.h"
#include "platform/text_stream.h"
#include "platform/string_console.h"

namespace zenk {

namespace {

constexpr char kHelpFile[] = "TERMHELP.SCC";
// The INDEX line holds the offset of the topic page in 7 digits.
constexpr std::uint64_t kFirstOffsetTooLarge = 10'000'000;

// The old file as the scan reads it, every byte read also written, in
// order, into the new file: so the new file holds from its first byte on
// exactly the bytes the scan saw, whatever another program writes into the
// old file meanwhile, and the index describes them. The new file's first
// bytes are overwritten by the index area later. A failed write is kept
// for later: the scan goes on and the failure is reported where a failed
// write of the new file always was.
class CopyWhileReading final : public platform::File {
 public:
  CopyWhileReading(platform::File& source, platform::Replacement* copy)
      : source_(source), copy_(copy) {}

  long read(char* buffer, std::size_t size) override {
    const long n = source_.read(buffer, size);
    if (n > 0) {
      copied_ += static_cast<std::uint64_t>(n);
      if (copy_ok() && !copy_->write(buffer, static_cast<std::size_t>(n))) failed_ = true;
    }
    return n;
  }
  // Only read in order.
  bool write(const char*, std::size_t) override { return false; }
  bool seek(std::uint64_t) override { return false; }

  // The bytes read so far, which the new file holds unless a write failed.
  std::uint64_t copied() const { return copied_; }
  bool copy_ok() const { return copy_ != nullptr && !failed_; }

 private:
  platform::File& source_;
  platform::Replacement* copy_;
  std::uint64_t copied_ = 0;
  bool failed_ = false;
};

// Refuses an area that the file cannot take without losing a topic.
bool area_fits(const HelpScanResult& scan, int topics, const IndexArea& area,
               platform::Console& console, FindingSink* findings) {
  HelpVoice events(console, findings);
  std::uint64_t largest = std::max(scan.last_offset, area.page_offset);
  if (largest >= kFirstOffsetTooLarge) {
    report_help_event(events, FindingKind::HelpOffsetTooLarge, 0, 0, {}, Arg::Offset,
                      static_cast<std::int64_t>(largest));
    return false;
  }
  // A Ctrl-Z ends the text; writing over it would bring the bytes behind it
  // into the help text, and the next run would read another file.
  if (scan.ctrl_z && area.length > *scan.ctrl_z) {
    report_help_event(events, FindingKind::HelpCtrlZInIndex, 0, 0, {}, Arg::Offset,
                      static_cast<std::int64_t>(*scan.ctrl_z));
    return false;
  }
  if (topics > 0 && area.length > scan.first_head) {
    report_help_event(events, FindingKind::HelpNoRoom, scan.first_head_line, 0, {}, Arg::Bytes,
                      static_cast<std::int64_t>(area.length - scan.first_head));
    return false;
  }
  return true;
}

// Messages held back to be shown later take the form the console would
// give them now.
platform::Console& held_like(platform::StringConsole& held, const platform::Console& console) {
  held.show_like(console);
  return held;
}

// Findings held back with the messages they go with.
struct HeldFindings final : FindingSink {
  std::vector<Finding> held;
  void report(Finding finding) override { held.push_back(std::move(finding)); }
  void stored(std::uint16_t, int, unsigned, unsigned) override {}
};

// The cross-reference check reads the new file before it takes the old
// one's place; its messages wait until the file is in place, as they follow
// the index's. A file whose check says more than this is checked once more
// after the rename, so that the messages never fill the memory.
constexpr std::size_t kMostHeldCheckOutput = 64 * 1024;

class CheckAlongTheCopy {
 public:
  CheckAlongTheCopy(const HelpTopicTable& table, const platform::Console& console,
                    FindingSink* findings)
      : check_(table, held_like(held_, console), findings), findings_(findings) {}

  // Bytes of the new file in order; a Ctrl-Z ends the text.
  void take(std::string_view bytes) {
    if (!going()) return;
    const std::size_t ctrl_z = bytes.find('\x1A');
    check_.take(bytes.substr(0, ctrl_z));
    if (ctrl_z != std::string_view::npos) ended_ = true;
    // A lint run keeps its findings, which the check would give twice.
    if (held_.text().size() > kMostHeldCheckOutput && findings_ == nullptr) given_up_ = true;
  }

  // False once it has given up; the file must then be checked on its own.
  bool holds_all_messages() const { return !given_up_; }
  // True until the text has ended or the check has given up.
  bool wants_more() const { return going(); }
  const std::string& messages() const { return held_.text(); }

 private:
  bool going() const { return !ended_ && !given_up_; }

  platform::StringConsole held_;
  ReferenceCheck check_;
  FindingSink* findings_;
  bool ended_ = false;
  bool given_up_ = false;
};

// Completes the new file, which holds the bytes the scan read: the old
// file's bytes behind a Ctrl-Z, which the scan did not need, are added, the
// area is written over its head, and the check reads the rest back.
bool complete_new_file(platform::Replacement& new_file, platform::File& old_file,
                       const HelpScanResult& scan, std::uint64_t copied, const IndexArea& area,
                       std::span<char> buffer, CheckAlongTheCopy& check) {
  if (scan.ctrl_z && !new_file.copy_rest_of(old_file, copied, buffer)) return false;
  if (!new_file.seek(0) || !platform::write_dos_text(new_file, area.text)) return false;
  check.take(area.text);  // its bare line ends are what the check sees of CR LF
  if (!new_file.seek(area.length)) return false;
  while (check.wants_more()) {
    long n = new_file.read(buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) break;
    check.take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  return true;
}

// True when the file at path is still the one whose version was taken at
// the start: no other program wrote it, or put another file in its place.
bool unchanged(platform::FileSystem& fs, const std::string& path,
               const std::optional<platform::FileVersion>& start) {
  if (!start) return true;
  std::unique_ptr<platform::File> now = fs.open(path, platform::OpenMode::Read);
  return now != nullptr && now->version() == start;
}

}  // namespace

int HelpIndexer::run() {
  const std::string path = files_.resolve_data_path_static(kHelpFile);
  std::unique_ptr<platform::File> file = files_.fs().open(path, platform::OpenMode::Update);
  if (!file) {
    console_.print("Helpfile %s nicht gefunden\n", kHelpFile);
    return 1;
  }
  const int status = index(path, std::move(file));
  new_file_.reset();  // a new file not put in place leaves nothing behind
  return status;
}

int HelpIndexer::index(const std::string& path, std::unique_ptr<platform::File> file) {
  const std::optional<platform::FileVersion> start = file->version();
  // The new file is synced before it takes the old one's name, so a crash
  // leaves the old help file or the new one, each whole. The rename is not
  // waited for: a rename the disk loses leaves the old file in place, which
  // a later run indexes again.
  new_file_ = files_.fs().begin_replace(path, false, platform::RenameSync::Lazy);

  console_.say("Helpfile wird durchsucht...\n");
  CopyWhileReading copy(*file, new_file_.get());
  platform::DosTextReader reader(copy, buffer_);
  HelpScanResult scan = scan_help_file(reader, table_, console_, findings_);
  if (scan.read_failed) {
    console_.print("\aFatal: Helpfile %s kann nicht gelesen werden!\n", kHelpFile);
    return 1;
  }
  if (table_.count == HelpTopicTable::kCapacity) {
    HelpVoice events(console_, findings_);
    report_help_event(events, FindingKind::HelpTooManyTopics, 0, 0, {}, Arg::Count,
                      HelpTopicTable::kCapacity);
    return 1;
  }
  console_.print("%d Zeilen und %d Stichworte gefunden.\n", scan.lines, table_.count);

  // The whole area is built before a byte of it is written, so that a
  // refused index leaves the file as it was; the file itself is only ever
  // replaced as a whole.
  platform::StringConsole sort_messages;
  HeldFindings sort_findings;
  IndexArea area = build_index_area(table_, held_like(sort_messages, console_), sort_space_,
                                    findings_ != nullptr ? &sort_findings : nullptr);
  area_length_ = area.length;
  area_lines_ = static_cast<std::uint32_t>(std::count(area.text.begin(), area.text.end(), '\n'));
  if (!area_fits(scan, table_.count, area, console_, findings_)) return 1;

  console_.say("Index wird geschrieben...\n");
  console_.say("Verzeichnis wird sortiert...\n");
  console_.write(sort_messages.text());
  for (Finding& finding : sort_findings.held) findings_->report(std::move(finding));
  CheckAlongTheCopy check(table_, console_, findings_);
  const bool complete = copy.copy_ok() && complete_new_file(*new_file_, *file, scan, copy.copied(),
                                                            area, buffer_, check);
  if (complete && !unchanged(files_.fs(), path, start)) {
    console_.print("\aFatal: Helpfile %s wurde w\x84hrend der Indizierung ge\x84ndert!\n",
                   kHelpFile);
    return 1;
  }
  // The old file is closed before the new one takes its place: Windows
  // renames over no file that is still open.
  file.reset();
  if (!complete || !new_file_->commit()) {
    console_.print("\aFatal: Helpfile %s kann nicht geschrieben werden!\n", kHelpFile);
    return 1;
  }

  if (check.holds_all_messages()) {
    console_.write(check.messages());
  } else {
    check_help_references(*new_file_, table_, console_, buffer_);
  }
  console_.say("Indizierung des Helpfiles fertig.\n");
  return 0;
}

int index_help_file(DataFiles& files, platform::Console& console) {
  HelpIndexer indexer(files, console);
  return indexer.run();
}

}  // namespace zenk
