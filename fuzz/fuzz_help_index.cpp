// Fuzzes the help indexer: the input is TERMHELP.SCC. After every input the
// file is either unchanged (a refusal) or unchanged from the first topic's
// head line on, and a second run over the result writes the same bytes. A
// failure or a kill injected at one of the run's writes, chosen from the
// input, leaves the old file or the new one, nothing in between. lint over
// the same input gives a finding for every warning, hint and refusal the
// indexer prints, and leaves the bytes it was given alone.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "platform/data_files.h"
#include "helpindex/help_index.h"
#include "partool/lint.h"
#include "platform/console.h"
#include "platform/string_console.h"
#include "platform/file_system.h"
#include "platform/virtual_file_system.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Offset of the first topic head as the indexer's scan sees it: text-mode
// pieces of at most 79 characters, a piece beginning with two backslashes
// whose text does not hold INDEX. npos when there is none.
std::size_t first_topic_head(std::string_view file) {
  std::size_t piece_start = 0;
  std::string piece;
  for (std::size_t i = 0; i <= file.size(); ++i) {
    bool end = i == file.size() || file[i] == 0x1A;
    if (!end && file[i] == '\r') continue;
    if (!end) {
      if (piece.empty()) piece_start = i;
      piece += file[i];
    }
    if (end || file[i] == '\n' || piece.size() == 79) {
      if (piece.size() >= 2 && piece[0] == '\\' && piece[1] == '\\' &&
          piece.find("INDEX", 2) == std::string::npos) {
        return piece_start;
      }
      piece.clear();
      if (end) break;
    }
  }
  return std::string_view::npos;
}

struct Indexed {
  std::string file;
  std::string said;
  std::size_t write_operations = 0;
  std::size_t files = 0;
};

Indexed index_once(const std::string& contents, std::size_t stop_at = 0,
                   zenk::platform::VirtualFileSystem::Stop how = {}) {
  zenk::platform::VirtualFileSystem fs;
  fs.add("/home/TERMHELP.SCC", contents);
  if (stop_at != 0) fs.stop_at(stop_at, how);
  zenk::platform::StringConsole console;
  zenk::DataFiles files(fs, "/home/");
  zenk::index_help_file(files, console);
  return Indexed{fs.find("/home/TERMHELP.SCC")->data, console.text(), fs.write_operations(),
                 fs.files.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  const Indexed run = index_once(original);
  const std::string& once = run.file;

  std::size_t said = 0;
  for (const char* head : {"Warnung:", "Hinweis:", "Fatal:"}) {
    for (std::size_t at = run.said.find(head); at != std::string::npos;
         at = run.said.find(head, at + 1)) {
      // A message begins its line; a topic's name inside one may hold the words.
      if (at == 0 || std::string_view("\n\r\a").find(run.said[at - 1]) != std::string_view::npos) {
        ++said;
      }
    }
  }
  const auto found =
      zenk::par::lint_bytes("TERMHELP.SCC", original, zenk::par::LintFileKind::HelpFile, false, "");
  // A duplicate topic is one finding with the earlier head as its note; a
  // NUL byte in a line and a Ctrl-Z before topics are lint's alone, as the
  // indexer passes them over without a word.
  const auto messages = static_cast<std::size_t>(
      std::count_if(found.begin(), found.end(), [](const zenk::par::LintFinding& f) {
        return f.finding.kind != zenk::FindingKind::HelpDuplicateFirst &&
               f.finding.kind != zenk::FindingKind::HelpNulByte &&
               f.finding.kind != zenk::FindingKind::HelpCtrlZ;
      }));
  if (messages != said) {
    std::fprintf(stderr, "%zu findings with a message for %zu messages:\n%s\n", messages, said,
                 run.said.c_str());
    broken("lint and the indexer disagree");
  }

  if (run.write_operations > 0) {
    std::size_t hash = std::hash<std::string>{}(original);
    std::size_t n = 1 + hash % run.write_operations;
    auto how = (hash >> 20) % 2 ? zenk::platform::VirtualFileSystem::Stop::Kill
                                : zenk::platform::VirtualFileSystem::Stop::Fail;
    Indexed stopped = index_once(original, n, how);
    if (stopped.file != original && stopped.file != once) broken("a stopped run left a mixed file");
    if (stopped.files != 1) broken("a stopped run left another file");
  }
  if (once == original) return 0;

  std::size_t head = first_topic_head(original);
  if (head != std::string_view::npos &&
      (once.size() < original.size() ||
       once.compare(head, std::string::npos, original, head) != 0)) {
    broken("bytes from the first topic's head line on changed");
  }
  if (index_once(once).file != once) broken("a second run wrote other bytes");
  return 0;
}
