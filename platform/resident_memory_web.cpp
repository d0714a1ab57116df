// A page reaches no resident terminal: there is no memory image to read or
// write, whatever ZENK_MEMORY names.

#include "platform/resident_memory.h"

// The class's fields serve the halves on a disk; this one needs none of them.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace zenk::platform {

MemoryImageFile::MemoryImageFile(const char* image_path)
    : configured_(image_path != nullptr && *image_path != '\0'),
      path_(image_path ? image_path : "") {}

MemoryImageFile::~MemoryImageFile() = default;

MapResult MemoryImageFile::read_block(std::uint64_t, std::span<std::uint8_t, kBlockSize>) {
  if (!configured_) return MapResult::NoImage;
  error_ = FileError::NotFound;
  return MapResult::CannotOpen;
}

bool MemoryImageFile::write_block(std::span<const std::uint8_t, kBlockSize>, bool) { return false; }

}  // namespace zenk::platform
