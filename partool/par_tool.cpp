/*
 * Parses the zenk-par command line, runs one command and returns 0, 1 or 2. show, ini and diff
 * load each file with load_parameter_file and stop at the first load error, while check reads raw
 * bytes so that a wrong size becomes a finding instead of a refusal. lint, explain and lsp receive
 * the whole argument list and do their own parsing. Every error on standard error begins with the
 * program name.
 */
#include "partool/par_tool.h"

#include "partool/block_check.h"
#include "partool/block_decoder.h"
#include "partool/block_diff.h"
#include "partool/ini_writer.h"
#include "partool/lint.h"
#include "partool/lsp_server.h"
#include "partool/par_file.h"

namespace zenk::par {

namespace {

constexpr const char* kVersion = "zenk-par 1.0.0\n";

constexpr const char* kUsage =
    "Usage: zenk-par COMMAND FILE...\n"
    "Shows, decompiles, compares and checks SCC.PAR parameter files.\n"
    "\n"
    "  zenk-par show FILE     every field by its keyword name, in block order\n"
    "  zenk-par ini FILE      an SCC.INI that compiles back into the same bytes\n"
    "  zenk-par diff [--ignore-stamp] A B\n"
    "                         the fields that differ, with both values; with\n"
    "                         --ignore-stamp the INI date and time are left out\n"
    "  zenk-par check FILE    what is wrong in the file, one finding a line\n"
    "  zenk-par lint [OPTION]... [FILE]...\n"
    "                         findings for SCC.INI, SCC.PWD and SCC.PAR files as\n"
    "                         FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]; options\n"
    "                         --format=gcc|json, --ignore=CODE[,CODE], --strict,\n"
    "                         --lang=en|de\n"
    "  zenk-par explain [--lang=en|de] [CODE]\n"
    "                         what a finding's code (or name) means, an example and\n"
    "                         the fix; without CODE, the list of codes\n"
    "  zenk-par lsp           a language server on standard input and output: the\n"
    "                         findings, fixes, keyword help and help-file topics in\n"
    "                         an editor, until the editor ends the session\n"
    "  zenk-par --help        this text\n"
    "  zenk-par --version     the version\n"
    "\n"
    "Exit status: 0 done, no difference, no finding (lint: no error); 1 differences\n"
    "or findings (lint: errors, or warnings with --strict);\n"
    "2 wrong use or a file that is not a usable parameter file.\n";

// Reports a refused file or a missing stream; unlike usage_error it adds no help hint.
int fail(ToolServices& services, const std::string& message) {
  services.err.write("zenk-par: " + message + "\n");
  return kTrouble;
}

int usage_error(ToolServices& services, const std::string& message) {
  services.err.write("zenk-par: " + message + "\nTry 'zenk-par --help'.\n");
  return kTrouble;
}

int show(ToolServices& services, const std::string& path) {
  LoadedBlock loaded = load_parameter_file(services.files, path);
  if (loaded.error) return fail(services, *loaded.error);
  services.out.write(format_fields(describe_block(loaded.image.view())));
  return kClean;
}

// Code page 437 lines as the console shows them: on a terminal each line's
// control characters (an ESC of a text slot) made visible, its line end
// kept; elsewhere every byte as it is.
std::string shown_lines(const platform::Console& console, const std::string& text) {
  // Off a terminal the bytes pass through unchanged, so redirected output keeps every byte.
  if (!console.terminal()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start < text.size()) {
    // Each line goes to shown_text without its line end, which is added back only where the text
    // had one: A newline B gives shown(A), a newline, shown(B), and A newline alone ends after one
    // piece, with no empty last line.
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += console.shown_text(std::string_view(text).substr(start, end - start));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

int ini(ToolServices& services, const std::string& path) {
  LoadedBlock loaded = load_parameter_file(services.files, path);
  if (loaded.error) return fail(services, *loaded.error);
  // The name goes in as the system gave it; the whole text is shown at once.
  services.out.write(shown_lines(services.out, write_ini(loaded.image.view(), path)));
  return kClean;
}

// The INI date and time stamp, which a recompile changes.
bool is_stamp_line(const std::string& line) {
  // Matches by prefix in upper or lower case, so any line beginning with either name counts as a
  // stamp.
  return line.starts_with("INI_DATE") || line.starts_with("INI_TIME") ||
         line.starts_with("ini_date") || line.starts_with("ini_time");
}

int diff(ToolServices& services, const std::string& path_a, const std::string& path_b,
         bool ignore_stamp) {
  // Both files must load before comparing; the first failing one is the one reported, so a damaged
  // A hides a missing B.
  LoadedBlock a = load_parameter_file(services.files, path_a);
  if (a.error) return fail(services, *a.error);
  LoadedBlock b = load_parameter_file(services.files, path_b);
  if (b.error) return fail(services, *b.error);
  std::vector<std::string> lines = diff_blocks(a.image.view(), b.image.view());
  std::string text;
  // found is set only for a kept line, so when every difference is a stamp line the output is
  // empty and the status is kClean.
  bool found = false;
  for (const std::string& line : lines) {
    if (ignore_stamp && is_stamp_line(line)) continue;
    text += line + "\n";
    found = true;
  }
  services.out.write(text);
  return found ? kFound : kClean;
}

int check(ToolServices& services, const std::string& path) {
  // Reads raw bytes instead of loading a block, so a short or long file yields findings and status
  // kFound, not kTrouble.
  FileBytes file = read_file_bytes(services.files, path);
  if (file.error) return fail(services, *file.error);
  std::vector<std::string> findings = check_parameter_bytes(file.bytes);
  std::string text;
  // The name is shown once through the output console and put in front of every finding line.
  const std::string name = services.out.shown(path);
  for (const std::string& finding : findings) text += name + ": " + finding + "\n";
  services.out.write(text);
  return findings.empty() ? kClean : kFound;
}

struct Command {
  const char* name;
  std::size_t files;
};
// Each command with the number of file arguments it takes after its name.
constexpr Command kCommands[] = {{"show", 1}, {"ini", 1}, {"diff", 2}, {"check", 1}};

}  // namespace

int run_par_tool(const std::vector<std::string>& args, ToolServices& services) {
  // An empty list is wrong use, status kTrouble.
  if (args.empty()) return usage_error(services, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "-?" || command == "/?") {
    services.out.write(kUsage);
    return kClean;
  }
  if (command == "--version") {
    services.out.write(kVersion);
    return kClean;
  }
  // lint and explain get the whole list, command included, and parse their own options.
  if (command == "lint") return run_lint(args, services);
  if (command == "explain") return run_explain(args, services);
  if (command == "lsp") {
    // Without byte streams lsp cannot run, and the program fails with kTrouble.
    if (services.streams == nullptr) return fail(services, "lsp needs standard input and output");
    // The editor going away ends the session through the failed write.
    platform::keep_running_when_reader_leaves();
    // German messages when the locale starts with de, as in de_DE.
    LspSettings settings{services.ports_setting, services.locale.starts_with("de")};
    return run_lsp(args, *services.streams, services.files, services.err, settings);
  }
  // Only this exact shape takes the option; diff with two plain files goes through the table
  // below.
  if (command == "diff" && args.size() == 4 && args[1] == "--ignore-stamp") {
    return diff(services, args[2], args[3], true);
  }
  for (const Command& known : kCommands) {
    if (command != known.name) continue;
    // Counts arguments after the command: check a b has 2 where 1 is wanted, giving check takes
    // one file.
    if (args.size() - 1 != known.files) {
      return usage_error(services,
                         command + " takes " + (known.files == 1 ? "one file" : "two files"));
    }
    if (command == "show") return show(services, args[1]);
    if (command == "ini") return ini(services, args[1]);
    if (command == "diff") return diff(services, args[1], args[2], false);
    // The table has four names and three are handled above, so this is check.
    return check(services, args[1]);
  }
  // The unknown command is echoed with its control characters made visible.
  return usage_error(services, "unknown command '" + platform::visible_controls(command) + "'");
}

}  // namespace zenk::par
