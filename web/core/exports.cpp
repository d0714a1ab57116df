// The core's entry for the page: C functions the JavaScript side (core.js)
// calls to fill the folder of a run, run zenk or zenk-par on it as from a
// command line, and read back the output and the folder.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "partool/ini_manual.h"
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

}  // namespace

extern "C" {

// Starts a run: an empty folder, no output, no environment.
void zenk_web_begin() { web::begin_session(); }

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
