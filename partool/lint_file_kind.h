#pragma once
// Which kind of file lint reads: told by the name where it tells, else by
// the bytes. The page decides the same way.

#include <optional>
#include <string>
#include <string_view>

namespace zenk::par {

enum class LintFileKind { Ini, Password, Parameters, HelpFile };

// How the kind was decided, for the note that says why a file is linted as
// a password file.
enum class KindReason { Named, Content, NoKeyword };

struct FileKind {
  LintFileKind kind;
  KindReason reason;
};

// The kind of a file by its name and bytes:
// - a name beginning SCC.PWD (any case, any extension: SCC.PWD.BAK) is a
//   password file, so that no password is ever shown;
// - else a name ending .PAR, .PWD, .INI or .SCC tells;
// - else the bytes: 5688 of them are a parameter file, a line beginning
//   with two backslashes (a topic head) makes a help file, a line whose first
//   word is a keyword makes an INI, and anything else is taken for a
//   password file.
FileKind classify_lint_file(std::string_view name, std::string_view bytes);

inline LintFileKind lint_file_kind(const std::string& name, std::string_view bytes) {
  return classify_lint_file(name, bytes).kind;
}

// The kind a --kind= word names: ini, pwd, help, par.
std::optional<LintFileKind> lint_kind_named(std::string_view word);

}  // namespace zenk::par
