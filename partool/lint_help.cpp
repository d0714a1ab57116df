#include "partool/lint_help.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "helpindex/help_index.h"
#include "partool/file_lines.h"
#include "partool/nearest_name.h"
#include "platform/data_files.h"
#include "platform/file_system.h"
#include "platform/string_console.h"
#include "platform/virtual_file_system.h"

namespace zenk::par {

namespace {

constexpr const char* kHome = "/lint/";

struct HelpSink final : FindingSink {
  std::vector<Finding> findings;
  void report(Finding finding) override { findings.push_back(std::move(finding)); }
  void stored(std::uint16_t, int, unsigned, unsigned) override {}
};

// The one file the indexer works on, held by the caller: lint's copy of the
// help file, read in place. Whatever name is opened, this file answers; its
// new version lives in memory, taken room for at once, and is dropped.
class HelpFileInMemory final : public platform::FileSystem {
 public:
  explicit HelpFileInMemory(std::string_view bytes) : bytes_(bytes) {}

  using FileSystem::begin_replace;
  platform::Opened<platform::File> open(const std::string&, platform::OpenMode) override {
    return std::unique_ptr<platform::File>(std::make_unique<OldFile>(bytes_));
  }
  platform::Opened<platform::Replacement> begin_replace(const std::string&,
                                                        const platform::NewFileAccess&,
                                                        platform::RenameSync) override {
    return std::unique_ptr<platform::Replacement>(std::make_unique<NewFile>(bytes_.size()));
  }
  std::optional<platform::FileStamp> modified(const std::string&) override { return std::nullopt; }
  bool remove(const std::string&) override { return false; }

 private:
  class OldFile final : public platform::File {
   public:
    explicit OldFile(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buffer, std::size_t size) override {
      return cursor_.read(bytes_, buffer, size);
    }
    bool write(const char*, std::size_t) override { return false; }
    bool seek(std::uint64_t offset) override {
      cursor_.seek(offset);
      return true;
    }

   private:
    std::string_view bytes_;
    platform::MemoryCursor cursor_;
  };

  class NewFile final : public platform::Replacement {
   public:
    explicit NewFile(std::size_t expected) { bytes_.reserve(expected); }
    long read(char* buffer, std::size_t size) override {
      return cursor_.read(bytes_, buffer, size);
    }
    bool write(const char* data, std::size_t size) override {
      cursor_.write(bytes_, data, size);
      return true;
    }
    bool seek(std::uint64_t offset) override {
      cursor_.seek(offset);
      return true;
    }
    bool commit() override { return true; }

   private:
    std::string bytes_;
    platform::MemoryCursor cursor_;
  };

  std::string_view bytes_;
};

// Runs the indexer over the help file in memory: the file lint read is
// never written.
struct HelpRun {
  HelpSink sink;
  std::unique_ptr<HelpIndexer> indexer;
};

std::unique_ptr<HelpRun> run_help_indexer(std::string_view bytes) {
  HelpFileInMemory fs(bytes);
  DataFiles files(fs, kHome);
  platform::StringConsole console;
  auto run = std::make_unique<HelpRun>();
  run->indexer = std::make_unique<HelpIndexer>(files, console);
  run->indexer->report_to(&run->sink);
  run->indexer->run();
  run->indexer->report_to(nullptr);
  return run;
}

// How many lines of 70 blanks must go above line 1 so that the index fits:
// each line moves every topic and may lengthen its offset in the index, so
// the count is tried on a copy until the indexer takes it.
std::int64_t blank_lines_needed(std::string_view bytes, std::int64_t shortfall) {
  const std::string blank_line =
      std::string(70, ' ') + (bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n");
  const auto per_line = static_cast<std::int64_t>(blank_line.size());
  std::int64_t lines = 0;
  for (int round = 0; round < 16 && shortfall > 0; ++round) {
    lines += (shortfall + per_line - 1) / per_line;
    std::string moved;
    moved.reserve(bytes.size() + static_cast<std::size_t>(lines * per_line));
    for (std::int64_t i = 0; i < lines; ++i) moved += blank_line;
    moved += bytes;
    shortfall = 0;
    const std::unique_ptr<HelpRun> run = run_help_indexer(moved);
    for (const Finding& f : run->sink.findings) {
      if (f.kind == FindingKind::HelpNoRoom) shortfall = f.args.number(Arg::Bytes);
    }
  }
  return lines;
}

// The topic nearest to a reference. The names are upper-cased once, and
// each word is looked for once: a file may hold the same wrong reference
// thousands of times.
class NearestTopic {
 public:
  explicit NearestTopic(const HelpTopicTable& table) {
    for (int i = 0; i < table.count; ++i) {
      const std::string name = table.entries[i].keyword;
      names_.emplace_back(upper(name), name);
    }
  }
  const std::string& operator()(const std::string& word) {
    auto [it, fresh] = found_.try_emplace(word);
    if (fresh) {
      Nearest nearest(word);
      for (const auto& [folded, name] : names_) nearest.consider(folded, name);
      it->second = nearest.best();
    }
    return it->second;
  }

 private:
  std::vector<std::pair<std::string, std::string>> names_;  // upper-cased, as written
  std::map<std::string, std::string> found_;
};

}  // namespace

// The help indexer's findings at the lines of the file lint read.
std::vector<Finding> help_findings(std::string_view bytes) {
  std::unique_ptr<HelpRun> run = run_help_indexer(bytes);
  if (run->sink.findings.empty()) return {};
  const HelpIndexer& indexer = *run->indexer;
  const FileLines lines(bytes);
  // The cross-reference check counts lines of the new file, whose index
  // area took the place of the first area_length() bytes.
  const auto before_area = static_cast<unsigned>(std::count(
      bytes.begin(),
      bytes.begin() +
          static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(indexer.area_length(), bytes.size())),
      '\n'));
  NearestTopic nearest_topic(indexer.topics());
  std::vector<Finding> out;
  out.reserve(run->sink.findings.size());
  for (Finding& f : run->sink.findings) {
    switch (f.kind) {
      case FindingKind::HelpUnknownReference:
      case FindingKind::HelpLongReference:
      case FindingKind::HelpUnclosedReference:
        f.line = f.line <= indexer.area_lines() ? 1 : f.line - indexer.area_lines() + before_area;
        break;
      case FindingKind::HelpNoRoom:
        f.args.set(Arg::Lines, blank_lines_needed(bytes, f.args.number(Arg::Bytes)));
        f.line = 1;
        break;
      default: break;
    }
    const std::string word(f.args.text(Arg::Written));
    if (f.kind == FindingKind::HelpUnknownReference) {
      f.args.set(Arg::Suggestion, nearest_topic(word));
    }
    if (f.line != 0 && f.line <= lines.size()) {
      const std::string line = lines.line(f.line);
      std::size_t at = std::string::npos;
      if (f.kind == FindingKind::HelpUnknownReference) at = line.find("^" + word);
      if (at != std::string::npos) {
        f.first_column = static_cast<unsigned>(at + 1);
        f.last_column = static_cast<unsigned>(at + word.size() + 2);
      } else if (!line.empty()) {
        f.first_column = 1;
        f.last_column = static_cast<unsigned>(line.size());
      }
    }
    out.push_back(std::move(f));
  }
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
    return (a.line == 0 ? ~0u : a.line) < (b.line == 0 ? ~0u : b.line);
  });
  return out;
}

}  // namespace zenk::par
