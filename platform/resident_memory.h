#pragma once
// The resident terminal's memory, reached for -p. On Linux it is an image of
// real-mode memory in a file named by ZENK_MEMORY; the block is mapped in
// place, so every write lands straight in the image and nothing else changes.

#include <cstdint>
#include <string>
#include <vector>

#include "block/parameter_block.h"

namespace zenk::platform {

enum class MapResult { Mapped, NoImage, CannotOpen, Outside };

class ResidentMemory {
 public:
  virtual ~ResidentMemory() = default;
  // Maps the 5688 bytes at a linear address into *block.
  virtual MapResult map_block(std::uint64_t linear, std::uint8_t** block) = 0;
  // The image's name, for messages.
  virtual std::string image_name() const = 0;
};

// Linear address of a far address: segment in the high word.
constexpr std::uint64_t linear_address(std::uint32_t far_address) {
  return (static_cast<std::uint64_t>(far_address >> 16) << 4) + (far_address & 0xFFFF);
}

class MappedMemoryImage final : public ResidentMemory {
 public:
  // image_path null: no image is configured.
  explicit MappedMemoryImage(const char* image_path);
  ~MappedMemoryImage() override;
  MapResult map_block(std::uint64_t linear, std::uint8_t** block) override;
  std::string image_name() const override { return path_; }

 private:
  bool configured_;
  std::string path_;
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
};

// Memory held in a vector, for tests.
class VectorMemory final : public ResidentMemory {
 public:
  explicit VectorMemory(std::size_t size, std::uint8_t fill = 0) : bytes(size, fill) {}
  MapResult map_block(std::uint64_t linear, std::uint8_t** block) override {
    if (linear + kBlockSize > bytes.size()) return MapResult::Outside;
    *block = bytes.data() + linear;
    return MapResult::Mapped;
  }
  std::string image_name() const override { return "test"; }
  std::vector<std::uint8_t> bytes;
};

}  // namespace zenk::platform
