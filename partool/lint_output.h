#pragma once
// lint's findings written out: gcc's form (with the line and a caret on a
// terminal), JSON and SARIF 2.1.0. JSON and SARIF come from one JSON
// writer; each finding is written as it comes, so that many thousands of
// them need not stand in memory as text at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/findings.h"
#include "partool/file_lines.h"
#include "partool/lint.h"

namespace zenk::platform {
class Console;
}

namespace zenk::par {

enum class LintFormat { Gcc, Json, Sarif };

const char* severity_word(Severity severity);

// How the text of the files reaches the output. Into a file or a pipe: the
// code page 437 text as UTF-8, file names as the system gave them, a byte
// that is no UTF-8 as \xHH. On a terminal, as the console shows the
// operator's text and names: no byte from a file or a name drives it, in
// any locale.
class LintText {
 public:
  LintText(const platform::Console& console, bool terminal)
      : console_(console), terminal_(terminal) {}
  bool terminal() const { return terminal_; }
  const platform::Console& console() const { return console_; }
  // Code page 437 text: a message, a line of the file.
  std::string text(std::string_view cp437) const;
  // A file name in the system's encoding.
  std::string name(std::string_view path) const;

 private:
  const platform::Console& console_;
  bool terminal_;
};

// Text in the system's encoding as UTF-8: every byte that is not part of a
// UTF-8 character as \xHH.
std::string utf8_or_hex(std::string_view text);

// A path as a URI reference: every byte but the unreserved characters and
// "/" percent-encoded, "\" taken as "/".
std::string uri_of_path(std::string_view path);

// One file's findings as the run hands them to a writer.
struct LintedFile {
  std::string path;  // as named on the command line
  std::string_view bytes;
  LintFileKind kind;
  const std::vector<LintFinding>* findings;
};

class LintWriter {
 public:
  virtual ~LintWriter() = default;
  // Appends the findings of one file to out.
  virtual void add(std::string& out, const LintedFile& file) = 0;
  // Appends what closes the output.
  virtual void finish(std::string& out) = 0;
};

struct GccStyle {
  bool caret = false;   // the line and a caret below each finding
  bool colour = false;  // severity words and carets in colour
};

std::unique_ptr<LintWriter> make_lint_writer(LintFormat format, const LintText& text,
                                             GccStyle style);

// Appends the finding in gcc's form, with its related places as note lines
// and its help line beneath; with style.caret the line and a caret below,
// cut around the finding on a long line.
void append_gcc(std::string& out, const LintFinding& found, std::string_view shown_name,
                const FileLines& lines, const LintText& text, GccStyle style);

}  // namespace zenk::par
