#pragma once
// The resident terminal's memory, reached for -p. It is an image of
// real-mode memory in a file named by ZENK_MEMORY. The block is read from
// the image first and written back as a whole at the end, by checked
// writes: a full disk, a hole that cannot be filled or an image that shrank
// leaves the image as it was.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "block/parameter_block.h"
#include "platform/file_system.h"

namespace zenk::platform {

enum class MapResult { Mapped, NoImage, CannotOpen, Outside };

class ResidentMemory {
 public:
  virtual ~ResidentMemory() = default;
  // Reads the 5688 bytes at a linear address into block, once the image is
  // known to take a write there: the image must exist, be a regular file
  // with a write permission bit, and be reached through no link of another
  // user.
  virtual MapResult read_block(std::uint64_t linear, std::span<std::uint8_t, kBlockSize> block) = 0;
  // Writes block where read_block read it. Bytes equal to those read are
  // not written. Returns false, the image as it was, when it cannot be
  // written whole, or, with owner_only (the block holds passwords), when
  // the image belongs to a user other than the one running the program or
  // root.
  virtual bool write_block(std::span<const std::uint8_t, kBlockSize> block, bool owner_only) = 0;
  // The image's name, for messages.
  virtual std::string image_name() const = 0;
};

// Linear address of a far address: segment in the high word.
constexpr std::uint64_t linear_address(std::uint32_t far_address) {
  return (static_cast<std::uint64_t>(far_address >> 16) << 4) + (far_address & 0xFFFF);
}

class MemoryImageFile final : public ResidentMemory {
 public:
  // image_path null: no image is configured.
  explicit MemoryImageFile(const char* image_path);
  ~MemoryImageFile() override;
  MemoryImageFile(const MemoryImageFile&) = delete;
  MemoryImageFile& operator=(const MemoryImageFile&) = delete;
  MapResult read_block(std::uint64_t linear, std::span<std::uint8_t, kBlockSize> block) override;
  bool write_block(std::span<const std::uint8_t, kBlockSize> block, bool owner_only) override;
  std::string image_name() const override { return path_; }
  // Why the last read_block or write_block failed.
  FileError error() const { return error_; }

 private:
  bool configured_;
  std::string path_;
  std::intptr_t handle_ = -1;  // the open image: a descriptor, or a HANDLE on Windows
  std::uint64_t linear_ = 0;
  std::array<std::uint8_t, kBlockSize> before_{};  // the block as read
  FileError error_ = FileError::None;
};

// Memory held in a vector, for tests; writes fail once fail_writes is set.
class VectorMemory final : public ResidentMemory {
 public:
  explicit VectorMemory(std::size_t size, std::uint8_t fill = 0) : bytes(size, fill) {}
  MapResult read_block(std::uint64_t linear, std::span<std::uint8_t, kBlockSize> block) override {
    if (linear + kBlockSize > bytes.size()) return MapResult::Outside;
    linear_ = linear;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(linear), kBlockSize, block.begin());
    return MapResult::Mapped;
  }
  bool write_block(std::span<const std::uint8_t, kBlockSize> block, bool owner_only) override {
    last_owner_only = owner_only;
    if (fail_writes) return false;
    std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(linear_));
    return true;
  }
  std::string image_name() const override { return "test"; }
  std::vector<std::uint8_t> bytes;
  bool fail_writes = false;
  bool last_owner_only = false;  // what the last write_block was told

 private:
  std::uint64_t linear_ = 0;
};

}  // namespace zenk::platform
