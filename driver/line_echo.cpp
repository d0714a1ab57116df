#include <array>

#include "driver/side_jobs.h"
#include "platform/text_stream.h"

namespace zenk {

namespace {

constexpr std::size_t kMaxLineChars = 80;

// Loads par_name into the block. Only a whole record is loaded: a file that
// cannot be opened, cannot be read or is shorter than the block leaves the
// block as it was, so a resident terminal never runs on a half-copied record.
void load_parameter_file(const DataFiles& files, BlockView block, const std::string& par_name) {
  std::unique_ptr<platform::File> file = files.open_data_file(par_name, platform::OpenMode::Read);
  if (!file) return;
  std::array<char, kBlockSize> record;
  std::size_t filled = 0;
  while (filled < record.size()) {
    long n = file->read(record.data() + filled, record.size() - filled);
    if (n <= 0) return;
    filled += static_cast<std::size_t>(n);
  }
  std::uint8_t* target = block.data();
  for (std::size_t i = 0; i < record.size(); ++i) target[i] = static_cast<std::uint8_t>(record[i]);
}

// Prints every line of the text that collects at least one character: the
// part before a ';', at most 80 characters of it.
void echo_lines(platform::DosTextReader& reader, platform::Console& console) {
  std::array<char, kMaxLineChars + 1> line;
  std::size_t length = 0;
  bool in_comment = false;
  for (int c = reader.get(); c != platform::DosTextReader::kEnd; c = reader.get()) {
    if (c == '\n') {
      in_comment = false;
      if (length > 0) {
        line[length] = '\0';
        console.print("/%s/%s/\n", line.data(), "");
        length = 0;
      }
    } else if (c == ';') {
      in_comment = true;
    } else if (c != '\r' && !in_comment && length < kMaxLineChars) {
      line[length++] = static_cast<char>(c);
    }
  }
}

}  // namespace

int echo_ini_lines(const DataFiles& files, platform::Console& console, BlockView block,
                   const std::string& ini_name, const std::string& par_name) {
  load_parameter_file(files, block, par_name);

  std::unique_ptr<platform::File> ini = files.open_data_file(ini_name, platform::OpenMode::Update);
  if (!ini) {
    console.print("Parameterfile %s nicht gefunden\n", platform::FileName{ini_name});
    return 1;
  }
  console.print("Parameterfile %s wird zu Initialisierungsfile %s konvertiert.\n",
                platform::FileName{par_name}, platform::FileName{ini_name});

  std::array<char, 4096> buffer;
  platform::DosTextReader reader(*ini, buffer);
  echo_lines(reader, console);
  return 0;
}

}  // namespace zenk
