// The core's entry for the page: C functions the JavaScript side (core.js)
// calls to fill the folder of a run, run zenk or zenk-par on it as from a
// command line, and read back the output and the folder.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "block/parameter_block.h"
#include "partool/ini_manual.h"
#include "partool/lint.h"
#include "partool/par_file.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/web_session.h"

// The programs' mains, each compiled under its own name for this build.
int zenk_main(int argc, char** argv);
int zenk_par_main(int argc, char** argv);

namespace {

using zenk::platform::ConsoleStream;
namespace web = zenk::platform::web;

ConsoleStream stream_of(int stream) {
  return stream == 2 ? ConsoleStream::Error : ConsoleStream::Output;
}

// The folder's entry at index, in the folder's order; null past the end.
const std::pair<const std::string, zenk::platform::VirtualFileSystem::Entry>* file_at(int index) {
  auto& files = web::folder().files;
  if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return nullptr;
  return &*std::next(files.begin(), index);
}

const std::vector<zenk::par::KeywordDoc>& keyword_docs() {
  static const std::vector<zenk::par::KeywordDoc> docs = zenk::par::keyword_docs();
  return docs;
}

// The findings of the last zenk_web_lint, flat: kLintFields numbers a
// finding (line, first column, last column, severity 0 error / 1 warning /
// 2 note; the file, code, message and help line as indexes into the
// strings; then where its fix-its start in `fixes` and how many, and where
// its related places start in `related` and how many). A fix-it is three
// numbers (first byte, byte after the last, replacement), a related place
// four (line, first column, last column, message). The strings one after
// another in UTF-8, with each one's length in UTF-16 units so that the page
// can cut them out of the text decoded at once.
constexpr int kLintFields = 12;

// The largest files zenk-par lint reads: an INI or password file of 2 MiB,
// a help file of 16 MiB. Its time and memory grow with a file and its
// findings.
constexpr std::size_t kLintLimit = std::size_t{2} << 20;
constexpr std::size_t kLintHelpLimit = std::size_t{16} << 20;

struct LintTable {
  std::vector<std::int32_t> numbers;
  std::vector<std::int32_t> fixes;
  std::vector<std::int32_t> related;
  std::string text;
  std::vector<std::int32_t> lengths;
  std::unordered_map<std::string, std::int32_t> index;

  std::int32_t add(std::string_view cp437) {
    std::string utf8 = zenk::platform::cp437_to_utf8(cp437);
    const auto [place, added] = index.try_emplace(utf8, static_cast<std::int32_t>(lengths.size()));
    if (added) {
      std::int32_t units = 0;
      for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) != 0x80) units += u >= 0xF0 ? 2 : 1;
      }
      text += utf8;
      lengths.push_back(units);
    }
    return place->second;
  }
};

LintTable& lint_table() {
  static LintTable table;
  return table;
}

}  // namespace

extern "C" {

// Starts a run: an empty folder, no output, no environment, no findings.
void zenk_web_begin() {
  web::begin_session();
  lint_table() = LintTable{};
}

// Puts a file into the folder; with has_stamp its last-write time (local
// time) is the one given.
void zenk_web_add_file(const char* name, const char* data, std::size_t size, int has_stamp,
                       int year, int month, int day, int hour, int minute, int second) {
  std::optional<zenk::platform::FileStamp> stamp;
  if (has_stamp) stamp = zenk::platform::FileStamp{year, month, day, hour, minute, second};
  web::folder().add(name, std::string(data, size), stamp);
}

void zenk_web_set_environment(const char* name, const char* value) {
  web::set_environment(name, value);
}

// Runs zenk (tool 0) or zenk-par (tool 1) with the arguments after the
// program's name; gives its exit status.
int zenk_web_run(int tool, int argc, char** args) {
  std::string name = tool == 0 ? "zenk" : "zenk-par";
  std::vector<char*> argv{name.data()};
  argv.insert(argv.end(), args, args + argc);
  argv.push_back(nullptr);
  const int count = static_cast<int>(argv.size()) - 1;
  return tool == 0 ? zenk_main(count, argv.data()) : zenk_par_main(count, argv.data());
}

// Lints the named files of the folder as `zenk-par lint --format=json` does,
// without writing and reading the JSON: the findings are kept for the
// zenk_web_lint_* functions below, less those its "lint: ignore=" comments
// silence. Gives 0, or -1 for a file that cannot be read: only the tool
// itself can say why.
int zenk_web_lint(int count, char** names, int german) {
  LintTable& table = lint_table();
  table = LintTable{};
  zenk::platform::RealFileSystem files;
  zenk::platform::RealConsole out;
  std::vector<std::pair<std::string, std::string>> read;
  for (int i = 0; i < count; ++i) {
    zenk::par::FileBytes file = zenk::par::read_file_bytes(files, names[i], SIZE_MAX);
    if (file.error) return -1;
    std::string bytes(file.bytes.begin(), file.bytes.end());
    read.emplace_back(names[i], std::move(bytes));
  }
  const std::string ports = zenk::platform::environment_variable("ZENK_PORTS").value_or("");
  for (const auto& [name, bytes] : read) {
    const zenk::par::LintFileKind kind = zenk::par::lint_file_kind(name, bytes);
    for (const zenk::par::LintFinding& found :
         zenk::par::lint_reported(out.shown(name), bytes, kind, german != 0, ports)) {
      const zenk::Finding& f = found.finding;
      const auto fixes_at = static_cast<std::int32_t>(table.fixes.size() / 3);
      for (const zenk::par::FixIt& fix : found.fixes) {
        table.fixes.insert(table.fixes.end(),
                           {static_cast<std::int32_t>(fix.begin),
                            static_cast<std::int32_t>(fix.end), table.add(fix.replacement)});
      }
      const auto related_at = static_cast<std::int32_t>(table.related.size() / 4);
      for (const zenk::par::RelatedPlace& place : found.related) {
        table.related.insert(
            table.related.end(),
            {static_cast<std::int32_t>(place.line), static_cast<std::int32_t>(place.first_column),
             static_cast<std::int32_t>(place.last_column), table.add(place.message)});
      }
      table.numbers.insert(
          table.numbers.end(),
          {static_cast<std::int32_t>(f.line), static_cast<std::int32_t>(f.first_column),
           static_cast<std::int32_t>(f.last_column), static_cast<std::int32_t>(f.severity),
           table.add(found.file), table.add(found.code), table.add(found.message),
           table.add(found.help), fixes_at, static_cast<std::int32_t>(found.fixes.size()),
           related_at, static_cast<std::int32_t>(found.related.size())});
    }
  }
  return 0;
}

int zenk_web_lint_count() { return static_cast<int>(lint_table().numbers.size() / kLintFields); }
const std::int32_t* zenk_web_lint_numbers() { return lint_table().numbers.data(); }
const std::int32_t* zenk_web_lint_fixes() { return lint_table().fixes.data(); }
int zenk_web_lint_fix_numbers() { return static_cast<int>(lint_table().fixes.size()); }
const std::int32_t* zenk_web_lint_related() { return lint_table().related.data(); }
int zenk_web_lint_related_numbers() { return static_cast<int>(lint_table().related.size()); }
int zenk_web_lint_string_count() { return static_cast<int>(lint_table().lengths.size()); }
const std::int32_t* zenk_web_lint_string_lengths() { return lint_table().lengths.data(); }
const char* zenk_web_lint_text() { return lint_table().text.data(); }
std::size_t zenk_web_lint_text_size() { return lint_table().text.size(); }

// The largest file lint takes, a help file (help 1) or another; the page
// refuses a larger text in the editor and in a link, and a larger file.
std::size_t zenk_web_lint_limit(int help) { return help ? kLintHelpLimit : kLintLimit; }

// The kind lint takes a file for, by its name and then its bytes: 0 an
// SCC.INI, 1 an SCC.PWD, 2 a parameter file, 3 a help file.
int zenk_web_file_kind(const char* name, const char* data, std::size_t size) {
  switch (zenk::par::lint_file_kind(name, std::string_view(data, size))) {
    case zenk::par::LintFileKind::Ini: return 0;
    case zenk::par::LintFileKind::Password: return 1;
    case zenk::par::LintFileKind::Parameters: return 2;
    case zenk::par::LintFileKind::HelpFile: return 3;
  }
  return 0;
}

// The parts of the block the page reads from an opened parameter file, as
// numbers in this order: the block's size, the first password line's offset
// and size, the second's, the INI date's offset and the INI time's.
const std::int32_t* zenk_web_block_layout() {
  namespace off = zenk::off;
  static const std::int32_t layout[] = {
      static_cast<std::int32_t>(zenk::kBlockSize),    static_cast<std::int32_t>(off::PWD_LINE1),
      static_cast<std::int32_t>(off::PWD_LINE1_SIZE), static_cast<std::int32_t>(off::PWD_LINE2),
      static_cast<std::int32_t>(off::PWD_LINE2_SIZE), static_cast<std::int32_t>(off::INI_DATE),
      static_cast<std::int32_t>(off::INI_TIME)};
  return layout;
}
int zenk_web_block_layout_size() { return 7; }

// Standard output (1) or standard error (2) of the run.
const char* zenk_web_output(int stream) { return web::collected(stream_of(stream)).data(); }
std::size_t zenk_web_output_size(int stream) { return web::collected(stream_of(stream)).size(); }

int zenk_web_file_count() { return static_cast<int>(web::folder().files.size()); }
const char* zenk_web_file_name(int index) {
  const auto* file = file_at(index);
  return file ? file->first.c_str() : nullptr;
}
const char* zenk_web_file_data(int index) {
  const auto* file = file_at(index);
  return file ? file->second.data.data() : nullptr;
}
std::size_t zenk_web_file_size(int index) {
  const auto* file = file_at(index);
  return file ? file->second.data.size() : 0;
}

// The keywords as the manual describes them; field 0 to 4: name, kind,
// range, default, meaning (UTF-8).
int zenk_web_keyword_count() { return static_cast<int>(keyword_docs().size()); }
const char* zenk_web_keyword_field(int index, int field) {
  const auto& docs = keyword_docs();
  if (index < 0 || static_cast<std::size_t>(index) >= docs.size()) return "";
  const zenk::par::KeywordDoc& doc = docs[static_cast<std::size_t>(index)];
  switch (field) {
    case 0: return doc.name.c_str();
    case 1: return doc.kind.c_str();
    case 2: return doc.range.c_str();
    case 3: return doc.default_value.c_str();
    case 4: return doc.meaning.c_str();
    default: return "";
  }
}

}  // extern "C"
