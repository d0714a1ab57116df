// zenk-par lint: the options, the files read, the findings
// written.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <set>
#include <string>
#include <vector>

#include "partool/file_lines.h"
#include "partool/lint.h"
#include "compiler/finding_table.h"
#include "partool/lint_fix_file.h"
#include "partool/lint_output.h"
#include "partool/par_file.h"
#include "platform/console.h"

namespace zenk::par {

namespace {

// The largest files lint reads. Its time and memory grow in step with a
// file and its findings, and a file that is a finding on every short line
// takes about 180 bytes of memory for each of its bytes: an INI or password
// file (a few kilobytes as written by hand) may have 2 MiB, a help file (at
// most 399 topics) 16 MiB, which bounds a run at a few hundred megabytes.
constexpr std::size_t kLargestIni = std::size_t{2} << 20;
constexpr std::size_t kLargestFile = std::size_t{16} << 20;

struct LintOptions {
  LintFormat format = LintFormat::Gcc;
  bool strict = false;
  bool german = false;
  bool fix = false;
  std::optional<LintFileKind> kind;
  std::set<std::string> ignored;
  std::vector<std::string> files;
};

bool german_locale(const std::string& locale) { return locale.starts_with("de"); }

constexpr const char* kLintUsage = "Usage: zenk-par lint [OPTION]... [FILE]...\n";

constexpr const char* kLintHelp =
    "Usage: zenk-par lint [OPTION]... [FILE]...\n"
    "Compiles each SCC.INI, SCC.PWD or TERMHELP.SCC as zenk does, on a copy in memory,\n"
    "and names what the compile meets as FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE];\n"
    "an SCC.PAR gets the findings of zenk-par check. Without a file: SCC.INI, and\n"
    "SCC.PWD and TERMHELP.SCC where present, in the current folder.\n"
    "\n"
    "  --format=gcc|json|sarif  the findings as text lines (the default), one JSON\n"
    "                           array, or a SARIF 2.1.0 log\n"
    "  --kind=ini|pwd|help|par  read every file as this kind; else the name tells\n"
    "                           (.INI .PWD .SCC .PAR, and SCC.PWD.* is a password\n"
    "                           file), or else the content\n"
    "  --fix                    apply the certain edits of the findings to the\n"
    "                           files (never to a password file), print each, and\n"
    "                           report what is left\n"
    "  --ignore=CODE[,CODE]     leave out these codes; a comment\n"
    "                           \"; lint: ignore=CODE\" does so for its line\n"
    "  --strict                 exit status 1 for warnings too\n"
    "  --lang=en|de             English or German (default: from LC_ALL,\n"
    "                           LC_MESSAGES, LANG)\n"
    "  --help                   this text\n"
    "\n"
    "A summary of the counts follows on standard error. An INI or password file\n"
    "over 2 MiB and a help file over 16 MiB are refused. zenk-par explain CODE\n"
    "tells what a code means.\n"
    "\n"
    "Exit status: 0 no error; 1 errors (with --strict, warnings too); 2 wrong use,\n"
    "or a file that could not be read or fixed (every other file is still linted).\n";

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

// The options, or the status with which the run ends at once.
std::variant<LintOptions, int> parse_options(const std::vector<std::string>& args,
                                             ToolServices& services) {
  LintOptions options;
  options.german = german_locale(services.locale);
  const auto wrong = [&](const std::string& message) {
    services.err.write("zenk-par: " + message + "\n" + kLintUsage);
    return kTrouble;
  };
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      services.out.write(kLintHelp);
      return kClean;
    } else if (arg.starts_with("--format=")) {
      const std::string format = arg.substr(9);
      if (format == "gcc") {
        options.format = LintFormat::Gcc;
      } else if (format == "json") {
        options.format = LintFormat::Json;
      } else if (format == "sarif") {
        options.format = LintFormat::Sarif;
      } else {
        return wrong("unknown format '" + platform::visible_controls(format) +
                     "' (gcc, json or sarif)");
      }
    } else if (arg.starts_with("--kind=")) {
      options.kind = lint_kind_named(arg.substr(7));
      if (!options.kind) {
        return wrong("unknown kind '" + platform::visible_controls(arg.substr(7)) +
                     "' (ini, pwd, help or par)");
      }
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--fix") {
      options.fix = true;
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
      return wrong("unknown option '" + platform::visible_controls(arg) + "'");
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) options.files = default_files(services);
  return options;
}

// "2 errors, 1 warning": the counts that are not 0, or nothing.
std::string summary(const std::array<std::size_t, 3>& counts, bool german) {
  struct Words {
    const char* one;
    const char* many;
  };
  static constexpr Words kEnglish[] = {
      {"error", "errors"}, {"warning", "warnings"}, {"note", "notes"}};
  static constexpr Words kGerman[] = {
      {"Fehler", "Fehler"}, {"Warnung", "Warnungen"}, {"Hinweis", "Hinweise"}};
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    const Words& words = german ? kGerman[i] : kEnglish[i];
    if (!text.empty()) text += ", ";
    text += std::to_string(counts[i]) + " " + (counts[i] == 1 ? words.one : words.many);
  }
  return text;
}

}  // namespace

int run_lint(const std::vector<std::string>& args, ToolServices& services) {
  std::variant<LintOptions, int> parsed = parse_options(args, services);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const LintOptions& options = std::get<LintOptions>(parsed);

  const bool terminal = services.out.terminal();
  const LintText text(services.out, terminal);
  const GccStyle style{terminal, terminal && !services.no_colour};
  const std::unique_ptr<LintWriter> writer = make_lint_writer(options.format, text, style);
  // The text of the changes --fix makes goes where it does not break the
  // JSON or SARIF document.
  platform::Console& change_out = options.format == LintFormat::Gcc ? services.out : services.err;
  const LintText change_text(change_out, change_out.terminal());

  // The output is written in pieces as it grows: a file may have many
  // thousands of findings, which need not stand in memory as text at once.
  constexpr std::size_t kWriteAt = 1 << 16;
  std::string out;
  const auto write_out = [&] {
    if (out.empty()) return;
    services.out.write(out);
    out.clear();
  };
  // A line on standard error comes after everything written before it.
  const auto tell = [&](const std::string& line) {
    write_out();
    services.out.flush();
    services.err.write(line);
  };
  bool trouble = false;
  std::array<std::size_t, 3> counts{};  // errors, warnings, notes
  for (const std::string& path : options.files) {
    // One byte more than lint takes, to see that a file is too long; a file
    // that cannot be read is named and the others are linted all the same.
    FileBytes file = read_file_bytes(services.files, path, kLargestFile + 1);
    if (file.error) {
      tell("zenk-par: " + *file.error + "\n");
      trouble = true;
      continue;
    }
    std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    FileKind kind = classify_lint_file(path, bytes);
    if (options.kind && kind.reason != KindReason::Named) {
      kind = {*options.kind, KindReason::Named};
    } else if (options.kind && kind.kind != LintFileKind::Password) {
      kind.kind = *options.kind;
    }
    const bool help = kind.kind == LintFileKind::HelpFile;
    if (bytes.size() > (help ? kLargestFile : kLargestIni)) {
      tell("zenk-par: " + services.err.shown(path) + " is too large: lint reads " +
           (help ? "a help file of up to 16 MiB" : "an INI or password file of up to 2 MiB") +
           "; not linted\n");
      trouble = true;
      continue;
    }
    const std::string shown = services.out.shown(path);
    if (kind.reason == KindReason::NoKeyword) {
      tell("zenk-par: " + services.err.shown(path) +
           ": note: no line begins with a keyword of SCC.INI, so the file is read "
           "as a password file and none of its lines is shown; --kind=ini reads it "
           "as an INI\n");
    }
    std::vector<LintFinding> findings = lint_reported(shown, bytes, kind.kind, options.german,
                                                      services.ports_setting, options.ignored);
    FixResult fixed;
    if (options.fix) {
      fixed = fix_file(services.files, path, kind.kind, bytes, findings);
      if (fixed.error != platform::FileError::None) {
        tell("zenk-par: cannot write " + services.err.shown(path) + ": " +
             platform::describe(fixed.error) + "\n");
        trouble = true;
      } else if (!fixed.made.empty()) {
        std::string changes;
        const std::string name = change_text.name(path);
        for (const MadeFix& made : fixed.made) {
          const Finding& f = made.finding->finding;
          changes +=
              name + ":" + std::to_string(f.line) + ":" + std::to_string(f.first_column) +
              ": fixed: '" +
              change_text.text(bytes.substr(made.fix->begin, made.fix->end - made.fix->begin)) +
              "' -> '" + change_text.text(made.fix->replacement) + "' [" + made.finding->code +
              "]\n";
        }
        write_out();
        services.out.flush();
        change_out.write(changes);
        // What is left, as a second run reports it.
        bytes = fixed.bytes;
        findings = lint_reported(shown, bytes, kind.kind, options.german, services.ports_setting,
                                 options.ignored);
      }
    }
    for (const LintFinding& found : findings) {
      ++counts[static_cast<std::size_t>(found.finding.severity)];
    }
    writer->add(out, LintedFile{path, bytes, kind.kind, &findings});
    if (out.size() >= kWriteAt) write_out();
  }
  writer->finish(out);
  write_out();
  if (options.format == LintFormat::Gcc) {
    const std::string counted = summary(counts, options.german);
    if (!counted.empty()) {
      tell(counted + "\n");
    }
  }
  if (trouble) return kTrouble;
  const bool errors = counts[0] > 0, warnings = counts[1] > 0;
  return errors || (options.strict && warnings) ? kFound : kClean;
}

}  // namespace zenk::par
