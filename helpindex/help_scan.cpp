#include "helpindex/help_scan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "compiler/progress_line.h"
#include "helpindex/help_voice.h"

namespace zenk {

namespace {

// A topic may hold this many lines counting its head.
constexpr int kMaxTopicLines = 161;
// Wider lines (line end counted, carets not) do not fit the help window.
constexpr std::size_t kMaxLineWidth = 69;
// A head piece longer than this holds a keyword of 12 characters or more.
constexpr std::size_t kMaxHeadPiece = 14;
// The page line starts so low that the index area in front of the first
// topic never reaches a page boundary.
constexpr int kPageLineBeforeTopics = -2000;

bool is_head(std::string_view piece) {
  return piece.size() >= 2 && piece[0] == '\\' && piece[1] == '\\';
}

bool is_index_head(std::string_view piece) {
  return is_head(piece) && piece.substr(2).find("INDEX") != std::string_view::npos;
}

class HelpScan {
 public:
  HelpScan(HelpTopicTable& table, platform::Console& console, FindingSink* findings)
      : table_(table), console_(console), events_(console, findings) {
    table_.count = 0;
  }

  // A piece as the reader gives it: text without its line end. Every byte
  // counts for the offsets and for where lines begin; what the piece says
  // (head or not, keyword, length) is read from its text up to the first
  // NUL, as the terminal reads the line.
  void handle_piece(const platform::DosTextReader::Piece& piece, std::uint64_t start,
                    std::uint64_t end) {
    std::string_view text = piece.text;
    bool line_end = piece.line_end;
    if (starts_line_) {
      line_start_ = start;
      ++physical_line_;
    }
    starts_line_ = line_end;
    if (const std::size_t nul = piece.plain ? std::string_view::npos : text.find('\0');
        nul != std::string_view::npos) {
      text = text.substr(0, nul);
      line_end = false;
    }
    if (is_head(text) && !is_index_head(text)) record_topic(text, line_end, end);
    count_line(text, text.size() + (line_end ? 1 : 0));
  }

  HelpScanResult result() const { return result_; }

 private:
  const char* keyword(int index) const { return table_.entries[index].keyword; }

  void give_page_hints() {
    if (table_.count == 0) return;
    const char* previous = keyword(table_.count - 1);
    if (blank_page_) {
      report_help_event(events_, FindingKind::HelpBlankPage, physical_line_, result_.lines,
                        previous);
    }
    if (page_line_ % kHelpPageLines == 1) {
      report_help_event(events_, FindingKind::HelpPageLength, physical_line_, result_.lines,
                        previous);
    }
  }

  // The piece of a head line: its text, and whether its line end follows.
  void record_topic(std::string_view piece, bool line_end, std::uint64_t end) {
    give_page_hints();
    page_line_ = 0;

    std::string_view text = piece.substr(2);
    const std::size_t with_line_end = text.size() + (line_end ? 1 : 0);
    if (2 + with_line_end > kMaxHeadPiece) {
      char shown[kHelpPieceLength + 1];
      std::memcpy(shown, text.data(), text.size());
      shown[text.size()] = '\0';
      report_help_event(events_, FindingKind::HelpLongHead, physical_line_, result_.lines, shown);
    }

    // The first eleven characters, the line end among them, less the last.
    std::size_t kept = std::min(with_line_end, HelpTopicTable::kKeywordLength + 1);
    if (kept > 0) --kept;
    HelpTopic& topic = table_.entries[table_.count];
    std::memcpy(topic.keyword, text.data(), kept);
    topic.keyword[kept] = '\0';
    result_.last_offset = end;
    // Offsets the index cannot hold are refused before anything is written.
    topic.offset = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX));
    topic.line = physical_line_;
    // A head can be a later piece of a long line; the index must not reach
    // into that line, or the next run would cut it into other pieces.
    if (table_.count == 0) {
      result_.first_head = line_start_;
      result_.first_head_line = physical_line_;
    }
    ++table_.count;
    width_warned_ = false;
  }

  // The piece's text and its width, the line end counted (which the text
  // may leave out).
  void count_line(std::string_view piece, std::size_t width) {
    if (result_.lines % kHelpProgressLines == 0) print_progress_line(console_, result_.lines);
    result_.lines = next_line_number(result_.lines);
    ++page_line_;
    if (page_line_ > kMaxTopicLines) {
      // Far enough in front of the first topic, the lines count as a text too.
      report_help_event(events_, FindingKind::HelpLongTopic, physical_line_, result_.lines,
                        table_.count > 0 ? keyword(table_.count - 1) : "");
      page_line_ = 0;
    }
    if (page_line_ > 0 && page_line_ % kHelpPageLines == 1) blank_page_ = true;
    if (width > 2) blank_page_ = false;
    // A topic is warned of its first wide line only; carets are not shown,
    // so they do not count.
    if (width <= kMaxLineWidth || width_warned_) return;
    width -= static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '^'));
    if (width > kMaxLineWidth) {
      report_help_event(events_, FindingKind::HelpWideLine, physical_line_, result_.lines,
                        keyword(table_.count - 1), Arg::Length,
                        // the characters besides the line end
                        static_cast<std::int64_t>(width - 1));
      width_warned_ = true;
    }
  }

  HelpTopicTable& table_;
  platform::Console& console_;
  HelpVoice events_;
  HelpScanResult result_;
  std::uint32_t physical_line_ = 0;  // the line of the current piece, from 1
  std::uint64_t line_start_ = 0;     // where the line of the current piece begins
  bool starts_line_ = true;          // the next piece begins a line
  int page_line_ = kPageLineBeforeTopics;
  bool blank_page_ = false;
  bool width_warned_ = true;  // no width warning in front of the first topic
};

}  // namespace

HelpScanResult scan_help_file(platform::DosTextReader& reader, HelpTopicTable& table,
                              platform::Console& console, FindingSink* findings) {
  HelpScan scan(table, console, findings);
  char scratch[kHelpPieceLength + 1];
  while (table.count < HelpTopicTable::kCapacity) {
    const std::uint64_t start = reader.position();
    const platform::DosTextReader::Piece piece = reader.next_piece(kHelpPieceLength, scratch);
    if (piece.text.empty() && !piece.line_end) break;
    scan.handle_piece(piece, start, reader.position());
  }
  HelpScanResult result = scan.result();
  if (reader.ended_at_ctrl_z()) result.ctrl_z = reader.position();
  result.read_failed = reader.read_failed();
  return result;
}

}  // namespace zenk
