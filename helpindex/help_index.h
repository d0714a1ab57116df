#pragma once
// The help-file indexer run by -h: scans TERMHELP.SCC, rewrites the index
// area at its head and checks its cross-references.

#include <array>
#include <cstdint>
#include <memory>

#include "compiler/findings.h"
#include "helpindex/help_scan.h"
#include "helpindex/help_topic_table.h"
#include "helpindex/topic_page.h"
#include "platform/console.h"
#include "platform/data_files.h"

namespace zenk {

// One run of the indexer and everything it needs: the topic table, the read
// buffer, the sort's room and the new file. Nothing of it is allocated: the
// object is large (some 80 KB) and lives on the stack or in static storage.
// Objects are independent of each other; one may run any number of times.
class HelpIndexer {
 public:
  HelpIndexer(DataFiles& files, platform::Console& console) : files_(files), console_(console) {}
  HelpIndexer(const HelpIndexer&) = delete;
  HelpIndexer& operator=(const HelpIndexer&) = delete;

  // Indexes TERMHELP.SCC and checks its cross-references. Returns the exit
  // status: 0 when the new file is in place; 1 when the file is missing,
  // cannot be read or written, another program changed it meanwhile, or the
  // index was refused (the file is then left as it was).
  int run();

  // Every warning and refusal also goes to findings: the scan's at the line
  // of the file read, the cross-reference check's at the line of the new
  // file, whose first area_lines() lines, area_length() bytes, are the index.
  void report_to(FindingSink* findings) { findings_ = findings; }
  std::uint64_t area_length() const { return area_length_; }
  std::uint32_t area_lines() const { return area_lines_; }
  const HelpTopicTable& topics() const { return table_; }

 private:
  int index(const std::string& path, std::unique_ptr<platform::File> file);

  DataFiles& files_;
  platform::Console& console_;
  HelpTopicTable table_;
  TopicSortSpace sort_space_;
  std::array<char, kHelpReadBuffer> buffer_;
  std::unique_ptr<platform::Replacement> new_file_;
  FindingSink* findings_ = nullptr;
  std::uint64_t area_length_ = 0;
  std::uint32_t area_lines_ = 0;
};

// Runs one HelpIndexer.
int index_help_file(DataFiles& files, platform::Console& console);

}  // namespace zenk
