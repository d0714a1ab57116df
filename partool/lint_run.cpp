// zenk-par lint: the options, the files read, the findings
// written.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "partool/file_lines.h"
#include "partool/lint.h"
#include "compiler/finding_table.h"
#include "partool/lint_output.h"
#include "partool/par_file.h"
#include "platform/console.h"

namespace zenk::par {

namespace {

struct LintOptions {
  bool json = false;
  bool strict = false;
  bool german = false;
  std::set<std::string> ignored;
  std::vector<std::string> files;
};

bool german_locale(const std::string& locale) { return locale.starts_with("de"); }

constexpr const char* kLintUsage =
    "Usage: zenk-par lint [--format=gcc|json] [--ignore=CODE[,CODE]] [--strict] [--lang=en|de] "
    "[FILE]...\n";

// With no file named: SCC.INI, then SCC.PWD and TERMHELP.SCC when present,
// found in the current folder without regard to case.
std::vector<std::string> default_files(ToolServices& services) {
  std::vector<std::string> files{"SCC.INI"};
  if (services.files.open("SCC.PWD", platform::OpenMode::Read)) files.push_back("SCC.PWD");
  if (services.files.open("TERMHELP.SCC", platform::OpenMode::Read)) {
    files.push_back("TERMHELP.SCC");
  }
  return files;
}

}  // namespace

int run_lint(const std::vector<std::string>& args, ToolServices& services) {
  LintOptions options;
  options.german = german_locale(services.locale);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--format=json") {
      options.json = true;
    } else if (arg == "--format=gcc") {
      options.json = false;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg.starts_with("--lang=")) {
      const std::string lang = arg.substr(7);
      if (lang != "de" && lang != "en") {
        services.err.write("zenk-par: unknown language '" + platform::visible_controls(lang) +
                           "' (en or de)\n");
        return kTrouble;
      }
      options.german = lang == "de";
    } else if (arg.starts_with("--ignore=")) {
      for (const std::string& code : ignored_on_line(";lint: ignore=" + arg.substr(9))) {
        if (find_row(code) == nullptr) {
          services.err.write("zenk-par: unknown code '" + platform::visible_controls(code) + "'\n");
          return kTrouble;
        }
        options.ignored.insert(code);
      }
    } else if (arg == "--") {
      options.files.insert(options.files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           args.end());
      break;
    } else if (arg.starts_with("-") && arg.size() > 1) {
      services.err.write("zenk-par: unknown option '" + platform::visible_controls(arg) + "'\n" +
                         kLintUsage);
      return kTrouble;
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) options.files = default_files(services);

  const bool terminal = services.out.terminal() && !options.json;
  const bool colour = terminal && !services.no_colour;
  // Every file is read before a finding is written: a file that cannot be
  // read stops the run with nothing written.
  std::vector<FileBytes> contents;
  for (const std::string& path : options.files) {
    // The whole file: INIs and help files are of any length.
    FileBytes file = read_file_bytes(services.files, path, SIZE_MAX);
    if (file.error) {
      services.err.write("zenk-par: " + *file.error + "\n");
      return kTrouble;
    }
    contents.push_back(std::move(file));
  }

  // The output is written in pieces as it grows: a file may have many
  // thousands of findings, which need not stand in memory all at once.
  constexpr std::size_t kWriteAt = 1 << 16;
  std::string out;
  const auto write_out = [&] {
    if (out.empty()) return;
    services.out.write(options.json || services.cp437_console ? out : platform::cp437_to_utf8(out));
    out.clear();
  };
  bool first_json = true;
  bool errors = false, warnings = false;
  for (std::size_t file_index = 0; file_index < options.files.size(); ++file_index) {
    const std::string& path = options.files[file_index];
    const FileBytes& file = contents[file_index];
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()),
                                 file.bytes.size());
    const std::string shown = services.out.shown(path);
    const LintFileKind kind = lint_file_kind(path, bytes);
    const std::vector<LintFinding> findings =
        lint_reported(shown, bytes, kind, options.german, services.ports_setting, options.ignored);
    // The lines are shown only below findings on a terminal.
    const FileLines lines(terminal && !findings.empty() ? bytes : std::string_view());
    for (const LintFinding& found : findings) {
      errors |= found.finding.severity == Severity::Error;
      warnings |= found.finding.severity == Severity::Warning;
      if (options.json) {
        out += first_json ? "[\n" : ",\n";
        out += json_of(found);
        first_json = false;
      } else {
        append_gcc(out, found, lines, terminal, colour);
      }
      if (out.size() >= kWriteAt) write_out();
    }
  }
  if (options.json) out += first_json ? "[]\n" : "\n]\n";
  write_out();
  return errors || (options.strict && warnings) ? kFound : kClean;
}

}  // namespace zenk::par
