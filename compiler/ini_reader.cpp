#include "compiler/ini_reader.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "block/ini_rules.h"
#include "compiler/compile_line.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

constexpr std::size_t kIniBufferSize = 16384;
constexpr std::size_t kPasswordBufferSize = 512;

// Reads one line of at most max_chars characters (newline included) and
// copies it with its NUL into the block field. A read at the end of the file
// stores nothing. Returns the characters read.
std::size_t read_password_line(platform::DosTextReader& reader, BlockView block, std::size_t offset,
                               std::size_t field_size) {
  std::array<char, off::PWD_LINE1_SIZE> line{};
  std::size_t n = reader.read_line(line.data(), field_size - 1);
  if (n > 0) std::memcpy(block.data() + offset, line.data(), n + 1);
  return n;
}

// Steps over the rest of a line that did not fit its field.
void skip_rest_of_line(platform::DosTextReader& reader) {
  for (int c = reader.get(); c != platform::DosTextReader::kEnd && c != ini::kLineEnd;
       c = reader.get()) {
  }
}

// Findings of the reader itself; only a collecting sink is handed any.
void emit(CompileContext& ctx, Finding finding) { ctx.sink().report(std::move(finding)); }

// A password line that did not fit its field: described by its place and
// length only, never by its content.
void report_password_cut(CompileContext& ctx, unsigned line, std::size_t length, std::size_t room) {
  Finding finding(FindingKind::PasswordCut);
  finding.line = line;
  finding.first_column = static_cast<unsigned>(room) + 1;
  finding.last_column = static_cast<unsigned>(length);
  finding.args.set(Arg::Length, static_cast<std::int64_t>(length));
  finding.args.set(Arg::Room, static_cast<std::int64_t>(room));
  finding.offset = line == 1 ? off::PWD_LINE1 : off::PWD_LINE2;
  emit(ctx, std::move(finding));
}

// The length of the rest of a line (newline left out), read to its end.
std::size_t rest_of_line_length(platform::DosTextReader& reader) {
  std::size_t n = 0;
  for (int c = reader.get(); c != platform::DosTextReader::kEnd && c != ini::kLineEnd;
       c = reader.get()) {
    ++n;
  }
  return n;
}

// SCC.PWD: the first line into pwd_line1, the start of the second into
// pwd_line2. A missing file is silent.
bool read_password_file(const DataFiles& files, CompileContext& ctx) {
  std::unique_ptr<platform::File> file =
      files.open_data_file(kPasswordFile, platform::OpenMode::Read);
  if (!file) return false;
  ctx.console.print("Passwortfile %s wird eingelesen.\n", kPasswordFile);
  std::array<char, kPasswordBufferSize> buffer;
  platform::DosTextReader reader(*file, buffer);
  std::size_t n = read_password_line(reader, ctx.block, off::PWD_LINE1, off::PWD_LINE1_SIZE);
  if (n > 0 && ctx.block.byte(off::PWD_LINE1 + n - 1) != ini::kLineEnd) {
    if (ctx.findings == nullptr) {
      skip_rest_of_line(reader);
    } else {
      report_password_cut(ctx, 1, n + rest_of_line_length(reader), n);
    }
  }
  n = read_password_line(reader, ctx.block, off::PWD_LINE2, off::PWD_LINE2_SIZE);
  if (ctx.findings != nullptr && n > 0 && ctx.block.byte(off::PWD_LINE2 + n - 1) != ini::kLineEnd) {
    const std::size_t rest = rest_of_line_length(reader);
    if (rest > 0) report_password_cut(ctx, 2, n + rest, n);
  }
  return true;
}

// Turns tabs before the cut into blanks and returns the cut: the first
// newline, the first ";" or the end of the text.
std::size_t prepare_line(char* line) {
  std::size_t i = 0;
  for (; line[i] != '\0' && line[i] != ini::kLineEnd && line[i] != ini::kComment; ++i) {
    if (line[i] == ini::kTab) line[i] = ini::kBlank;
  }
  return i;
}

// A piece of a line over 140 characters: it compiles as a line of its own.
void report_long_line(CompileContext& ctx, const char* piece) {
  std::size_t length = 0;
  while (piece[length] != '\0' && piece[length] != ini::kLineEnd) ++length;
  if (length == 0) return;
  Finding finding(FindingKind::LongLine);
  finding.line = ctx.place.line;
  finding.first_column = ctx.place.column;
  finding.last_column = ctx.place.column + static_cast<unsigned>(length) - 1;
  emit(ctx, std::move(finding));
}

void compile_lines(platform::DosTextReader& reader, CompileContext& ctx) {
  std::array<char, ini::kLineChars + 1> line;
  bool continues = false;  // the last piece ended without its newline
  std::size_t n;
  while ((n = reader.read_line(line.data(), ini::kLineChars)) > 0) {
    if (continues) {
      ctx.place.column += static_cast<unsigned>(ini::kLineChars);
      if (ctx.findings != nullptr) report_long_line(ctx, line.data());
    } else {
      ++ctx.place.line;
      ctx.place.column = 1;
    }
    continues = line[n - 1] != ini::kLineEnd;
    std::size_t cut = prepare_line(line.data());
    ++ctx.state.line_number;
    if (cut != 0) {
      ctx.place.cut_at_semicolon = line[cut] == ini::kComment;
      line[cut] = '\0';
      compile_line(ctx, line.data());
    }
    if (ctx.findings != nullptr && !continues) ctx.findings->line_ended();
  }
  if (ctx.findings != nullptr && continues) ctx.findings->line_ended();
}

// Packed DOS date and time of the INI file's last write; nothing when the
// stamp cannot be read or lies outside the years DOS can hold.
struct DosStamp {
  std::uint16_t date;
  std::uint16_t time;
};
constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;

std::optional<DosStamp> pack_dos_stamp(const platform::FileStamp& s) {
  if (s.year < kFirstDosYear || s.year > kLastDosYear) return std::nullopt;
  auto date = static_cast<std::uint16_t>(((s.year - kFirstDosYear) << 9) | (s.month << 5) | s.day);
  auto time = static_cast<std::uint16_t>((s.hour << 11) | (s.minute << 5) | (s.second / 2));
  return DosStamp{date, time};
}

void stamp_block(const DataFiles& files, const std::string& ini_path, BlockView block) {
  std::optional<platform::FileStamp> modified = files.fs().modified(ini_path);
  if (!modified) return;
  std::optional<DosStamp> stamp = pack_dos_stamp(*modified);
  if (!stamp) return;
  block.set_word(off::INI_DATE, stamp->date);
  block.set_word(off::INI_TIME, stamp->time);
}

// SAVEPORTS never exceeds TPORTS; a configured SCC card sits at 0x300 and
// runs the router.
constexpr std::uint16_t kSccCardBase = 0x300;

void apply_finishing_adjustments(CompileContext& ctx) {
  BlockView block = ctx.block;
  if (block.word(off::SAVEPORTS) > block.word(off::TPORTS)) {
    block.set_word(off::SAVEPORTS, block.word(off::TPORTS));
  }
  if (block.word(off::SCCPORTS) != 0) {
    block.set_word(off::SCCBASE, kSccCardBase);
    block.set_byte(off::ROUTER, 1);
  }
}

}  // namespace

IniReadResult read_ini_file(const IniInputs& inputs, CompileContext& ctx) {
  IniReadResult result;
  result.password_read = read_password_file(inputs.files, ctx);

  std::unique_ptr<platform::File> file =
      inputs.files.open_data_file(inputs.ini_name, platform::OpenMode::Read);
  if (!file) {
    ctx.console.print("Parameterfile %s nicht gefunden\n", platform::FileName{inputs.ini_name});
    return result;
  }
  result.ini_found = true;
  if (ctx.state.memory_mode != 0) {
    ctx.console.say("Parameter werden im Speicher abgelegt.\n");
  } else {
    ctx.console.print("Initialisierungsfile %s wird zu Parameterfile %s konvertiert.\n",
                      platform::FileName{inputs.ini_name}, platform::FileName{inputs.par_name});
  }

  std::array<char, kIniBufferSize> buffer;
  platform::DosTextReader reader(*file, buffer);
  compile_lines(reader, ctx);
  if (reader.read_failed()) {
    // A compile of part of the file would be a wrong parameter file.
    ctx.console.print("\aFatal: Parameterfile %s kann nicht gelesen werden!\n",
                      platform::FileName{inputs.ini_name});
    result.read_failed = true;
    return result;
  }

  ctx.console.print("Zeile %u fertig.\n", static_cast<unsigned>(ctx.state.line_number));
  file.reset();
  stamp_block(inputs.files, inputs.files.resolve_data_path(inputs.ini_name), ctx.block);
  apply_finishing_adjustments(ctx);
  return result;
}

}  // namespace zenk
