/*
 * Reads a file up to a byte limit and turns it into a parameter block or a one-line reason for
 * refusal: load_parameter_file reads with the default limit, checks the length, copies the bytes
 * into a ParImage and asks damage_of about the signature and the standard-text store.
 */
#include "partool/par_file.h"

#include <algorithm>
#include <cstdio>

#include "partool/store_reader.h"
#include "platform/console.h"

namespace zenk::par {

FileBytes read_file_bytes(platform::FileSystem& fs, const std::string& path, std::size_t limit) {
  FileBytes result;
  platform::Opened<platform::File> file = fs.open(path, platform::OpenMode::Read);
  if (!file) {
    result.error =
        "cannot open " + platform::visible_controls(path) + ": " + platform::describe(file.error());
    return result;
  }
  constexpr std::size_t kChunk = 1 << 16;
  // Room for the whole file at once where its size is known (and one byte
  // more, to see its end), so that a large file is not copied as it grows.
  std::size_t room = kChunk;
  if (const std::optional<platform::FileVersion> version = file->version()) {
    room = std::max<std::uint64_t>(room, version->size + 1);
  }
  // With the default limit of 5689 and a known size of 5688, room is max(65536, 5689) = 65536 and
  // the buffer starts at 5689, so the whole file fits without regrowth.
  result.bytes.resize(std::min(limit, room));
  std::size_t filled = 0;
  while (filled < limit) {
    if (filled == result.bytes.size()) {
      // Grows by the larger of a chunk and what is already filled, so with no known size the
      // buffer doubles (65536, then 131072, ...) but never past limit.
      result.bytes.resize(std::min(limit, filled + std::max(kChunk, filled)));
    }
    long n = file->read(reinterpret_cast<char*>(result.bytes.data()) + filled,
                        result.bytes.size() - filled);
    if (n < 0) {
      result.error = "cannot read " + platform::visible_controls(path);
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  // Shrinks to what was read; with the default limit, 5689 bytes means the file is longer than a
  // block.
  result.bytes.resize(filled);
  return result;
}

std::optional<std::string> damage_of(BlockView block) {
  std::uint16_t signature = block.word(off::SIGNATURE);
  if (signature != kSignature) {
    char buffer[96];
    // The two bytes are printed in file order, so a zeroed block gives 00 00.
    std::snprintf(buffer, sizeof buffer,
                  "its last two bytes are %02X %02X, not the signature 55 AA",
                  block.byte(off::SIGNATURE), block.byte(off::SIGNATURE + 1));
    return std::string(buffer);
  }
  StoreContents store = read_store(block.range(off::STANDARD_TEXTS, off::STANDARD_TEXTS_SIZE));
  // Reached only with a good signature; the store needs both its leading CR and its NUL, and the
  // first listed problem becomes the reason.
  if (!store.leading_cr || !store.nul) {
    return "its standard-text store " + store.problems.front();
  }
  return std::nullopt;
}

LoadedBlock load_parameter_file(platform::FileSystem& fs, const std::string& path) {
  LoadedBlock loaded;
  FileBytes file = read_file_bytes(fs, path);
  if (file.error) {
    loaded.error = *file.error;
    return loaded;
  }
  if (file.bytes.size() != kBlockSize) {
    // Only limit bytes are read, so a longer file's true length is unknown and the message just
    // says longer.
    loaded.error =
        platform::visible_controls(path) + " is not a parameter file: it is " +
        (file.bytes.size() > kBlockSize ? std::string("longer than")
                                        : std::to_string(file.bytes.size()) + " bytes long, not") +
        " 5688 bytes";
    return loaded;
  }
  std::copy(file.bytes.begin(), file.bytes.end(), loaded.image.bytes.begin());
  if (std::optional<std::string> damage = damage_of(loaded.image.view())) {
    loaded.error = platform::visible_controls(path) + " is damaged: " + *damage;
  }
  return loaded;
}

}  // namespace zenk::par
