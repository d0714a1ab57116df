#pragma once
// Reading a parameter file from disk and telling whether it can be decoded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block/parameter_block.h"
#include "platform/file_system.h"

namespace zenk::par {

// The bytes of a file, up to one byte more than a block holds, or why it
// could not be read. Messages show the file's name with its control
// characters made visible, so that a name cannot drive the terminal.
struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> error;  // "cannot open X"
};
// Reads at most limit bytes; by default one more than a block, which tells
// a parameter file that is too long.
FileBytes read_file_bytes(platform::FileSystem& fs, const std::string& path,
                          std::size_t limit = kBlockSize + 1);

// A block copied out of a file so that it can be read through a BlockView.
struct ParImage {
  std::array<std::uint8_t, kBlockSize> bytes{};
  BlockView view() { return BlockView(bytes); }
};

// Why a block cannot be decoded: a wrong signature or a standard-text store
// without its frame. None when it can.
std::optional<std::string> damage_of(BlockView block);

// The file as a block, or a one-line reason why it is not a usable
// parameter file (unreadable, wrong size, damaged).
struct LoadedBlock {
  ParImage image;
  std::optional<std::string> error;
};
LoadedBlock load_parameter_file(platform::FileSystem& fs, const std::string& path);

}  // namespace zenk::par
