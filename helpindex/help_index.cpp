#include "helpindex/help_index.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "helpindex/help_scan.h"
#include "helpindex/help_topic_table.h"
#include "helpindex/index_writer.h"
#include "helpindex/reference_check.h"
#include "platform/text_stream.h"
#include "platform/string_console.h"

namespace zenk {

namespace {

constexpr char kHelpFile[] = "TERMHELP.SCC";
// The INDEX line holds the offset of the topic page in 7 digits.
constexpr std::uint64_t kFirstOffsetTooLarge = 10'000'000;

HelpScanResult scan_file(platform::File& file, HelpTopicTable& table, platform::Console& console,
                         FirstHeadListener& listener) {
  static std::array<char, kHelpReadBuffer> buffer;
  platform::DosTextReader reader(file, buffer);
  return scan_help_file(reader, table, console, &listener);
}

// The new file holds the old file's bytes from the first topic's head line
// on at their old offsets, as the index area ends in front of that line.
// They are copied into the new file, from a second handle on the old one,
// as soon as the scan has found the line: the system copies them and starts
// writing them to the disk while the scan and the check go on. A refused
// index drops the new file unseen; a failed copy is reported where a failed
// write of the new file always was.
class EarlyTail final : public FirstHeadListener {
 public:
  EarlyTail(DataFiles& files, const std::string& path) : files_(files), path_(path) {}

  void first_head_found(std::uint64_t line_start) override {
    first_head_ = line_start;
    new_file_ = begin_new_file(files_, path_);
    std::unique_ptr<platform::File> old_file = files_.fs().open(path_, platform::OpenMode::Read);
    static std::array<char, kHelpReadBuffer> buffer;
    copied_ = new_file_ && old_file && new_file_->seek(line_start) &&
              new_file_->copy_rest_of(*old_file, line_start, buffer);
  }

  // Where the copied bytes begin; nullopt when the scan found no topic.
  std::optional<std::uint64_t> first_head() const { return first_head_; }
  bool copied() const { return copied_; }
  std::unique_ptr<platform::Replacement>& new_file() { return new_file_; }

  // The new file is synced before it takes the old one's name, so a crash
  // leaves the old help file or the new one, each whole. The rename is not
  // waited for: a rename the disk loses leaves the old file in place, which
  // a later run indexes again.
  static std::unique_ptr<platform::Replacement> begin_new_file(DataFiles& files,
                                                               const std::string& path) {
    return files.fs().begin_replace(path, false, platform::RenameSync::Lazy);
  }

 private:
  DataFiles& files_;
  const std::string& path_;
  std::optional<std::uint64_t> first_head_;
  std::unique_ptr<platform::Replacement> new_file_;
  bool copied_ = false;
};

// Refuses an area that the file cannot take without losing a topic.
bool area_fits(const HelpScanResult& scan, int topics, const IndexArea& area,
               platform::Console& console) {
  std::uint64_t largest = std::max(scan.last_offset, area.page_offset);
  if (largest >= kFirstOffsetTooLarge) {
    console.print(
        "\aFatal: Helpfile zu gro\xE1"
        ", Offset %llu passt nicht in den Index!\n",
        static_cast<unsigned long long>(largest));
    return false;
  }
  // A Ctrl-Z ends the text; writing over it would bring the bytes behind it
  // into the help text, and the next run would read another file.
  if (scan.ctrl_z && area.length > *scan.ctrl_z) {
    console.print(
        "\aFatal: Dateiende-Zeichen (Ctrl-Z) bei Offset %llu l\x84ge im Index, "
        "Helpfile nicht ge\x84ndert!\n",
        static_cast<unsigned long long>(*scan.ctrl_z));
    return false;
  }
  if (topics > 0 && area.length > scan.first_head) {
    console.print(
        "\aFatal: Platz f\x81r den Index vor dem ersten Stichwort um %llu Bytes zu klein!\n",
        static_cast<unsigned long long>(area.length - scan.first_head));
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

// The cross-reference check reads the copied bytes once more from the old
// file, as the copy itself stays inside the system; its messages wait until
// the file is in place, as they follow the index's. A file whose check says
// more than this is checked from the new file instead, once written, so
// that the messages never fill the memory.
constexpr std::size_t kMostHeldCheckOutput = 64 * 1024;

class CheckAlongTheCopy {
 public:
  CheckAlongTheCopy(const HelpTopicTable& table, const platform::Console& console)
      : check_(table, held_like(held_, console)) {}

  // Bytes of the new file in order; a Ctrl-Z ends the text.
  void take(std::string_view bytes) {
    if (!going()) return;
    const std::size_t ctrl_z = bytes.find('\x1A');
    check_.take(bytes.substr(0, ctrl_z));
    if (ctrl_z != std::string_view::npos) ended_ = true;
    if (held_.text().size() > kMostHeldCheckOutput) given_up_ = true;
  }

  // False once it has given up; the file must then be checked on its own.
  bool done() const { return !given_up_; }
  // True until the text has ended or the check has given up.
  bool wants_more() const { return going(); }
  const std::string& messages() const { return held_.text(); }

 private:
  bool going() const { return !ended_ && !given_up_; }

  platform::StringConsole held_;
  ReferenceCheck check_;
  bool ended_ = false;
  bool given_up_ = false;
};

// Copies length bytes of from, from its offset on, into to at its position.
bool copy_range(platform::File& from, std::uint64_t offset, std::uint64_t length,
                platform::File& to, std::span<char> buffer) {
  if (!from.seek(offset)) return false;
  while (length > 0) {
    long n = from.read(buffer.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size())));
    if (n <= 0) return false;
    if (!to.write(buffer.data(), static_cast<std::size_t>(n))) return false;
    length -= static_cast<std::uint64_t>(n);
  }
  return true;
}

// The new file: the area, then the old file's bytes from where the area
// ends. It takes the old file's place only when complete, so that a stop at
// any moment leaves the old file or the new one.
// The bytes from the first topic's head line on are in it already when the
// scan found one; else the system copies the old bytes from file to file
// now and starts writing them to the disk. The check then reads them from
// the old file while the disk is busy, so that the sync in commit() has
// less to wait for.
bool write_new_file(platform::File& old_file, const IndexArea& area, EarlyTail& tail,
                    platform::Replacement& new_file, CheckAlongTheCopy& check) {
  static std::array<char, kHelpReadBuffer> buffer;
  if (!new_file.seek(0) || !platform::write_dos_text(new_file, area.text)) return false;
  if (std::optional<std::uint64_t> first_head = tail.first_head()) {
    if (!tail.copied() ||
        !copy_range(old_file, area.length, *first_head - area.length, new_file, buffer)) {
      return false;
    }
  } else if (!new_file.copy_rest_of(old_file, area.length, buffer)) {
    return false;
  }
  check.take(area.text);  // its bare line ends are what the check sees of CR LF
  if (!old_file.seek(area.length)) return false;
  while (check.wants_more()) {
    long n = old_file.read(buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) break;
    check.take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  return true;
}

}  // namespace

int index_help_file(DataFiles& files, platform::Console& console) {
  const std::string path = files.resolve_data_path_static(kHelpFile);
  std::unique_ptr<platform::File> file = files.fs().open(path, platform::OpenMode::Update);
  if (!file) {
    console.print("Helpfile %s nicht gefunden\n", kHelpFile);
    return 1;
  }

  console.say("Helpfile wird durchsucht...\n");
  static HelpTopicTable table;
  EarlyTail tail(files, path);
  HelpScanResult scan = scan_file(*file, table, console, tail);
  if (scan.read_failed) {
    console.print("\aFatal: Helpfile %s kann nicht gelesen werden!\n", kHelpFile);
    return 1;
  }
  if (table.count == HelpTopicTable::kCapacity) {
    console.say("Fatal: zu viele Stichworte. Bitte an Tolvek melden!\n");
    return 1;
  }
  console.print("%d Zeilen und %d Stichworte gefunden.\n", scan.lines, table.count);

  // The whole area is built before a byte is written, so that a refused
  // index leaves the file as it was; the file itself is only ever replaced
  // as a whole.
  platform::StringConsole sort_messages;
  IndexArea area = build_index_area(table, held_like(sort_messages, console));
  if (!area_fits(scan, table.count, area, console)) return 1;

  console.say("Index wird geschrieben...\n");
  console.say("Verzeichnis wird sortiert...\n");
  console.write(sort_messages.text());
  std::unique_ptr<platform::Replacement>& new_file = tail.new_file();
  if (!tail.first_head()) new_file = EarlyTail::begin_new_file(files, path);
  CheckAlongTheCopy check(table, console);
  bool complete = new_file && write_new_file(*file, area, tail, *new_file, check);
  // The old file is closed before the new one takes its place: Windows
  // renames over no file that is still open.
  file.reset();
  if (!complete || !new_file->commit()) {
    console.print("\aFatal: Helpfile %s kann nicht geschrieben werden!\n", kHelpFile);
    return 1;
  }

  if (check.done()) {
    console.write(check.messages());
  } else {
    check_help_references(*new_file, table, console);
  }
  console.say("Indizierung des Helpfiles fertig.\n");
  return 0;
}

}  // namespace zenk
