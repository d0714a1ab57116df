// Both halves of the resident memory (resident_memory_posix.cpp and
// resident_memory_windows.cpp) against a real image file.

#include "platform/resident_memory.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

// The image is filled with 0xEE so every byte the mapping wrote stands out; the first and last
// changed bytes must sit exactly at linear and at linear + kBlockSize - 1.
TEST(MappedMemoryImage, WritesLandInTheImageAndNowhereElse) {
  TempDir dir;
  const std::string image = dir / "MEM.IMG";
  const std::size_t size = 0x30000;
  zenk::testing::write_file(image, std::string(size, '\xEE'));
  // Not on a page or allocation boundary, so the mapping starts before it.
  const std::uint64_t linear = linear_address((0x1234u << 16) | 0x0011);
  {
    MappedMemoryImage memory(image.c_str());
    std::uint8_t* block = nullptr;
    ASSERT_EQ(memory.map_block(linear, &block), MapResult::Mapped);
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<std::uint8_t>(i);
  }
  std::string bytes = zenk::testing::read_file(image);
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(bytes.find_first_not_of('\xEE'), linear);
  // Block bytes were written as i modulo 256, so offset 300 holds 44.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[linear + 300]), 300 % 256);
  EXPECT_EQ(bytes.find_last_not_of('\xEE'), linear + kBlockSize - 1);
}

TEST(MappedMemoryImage, RefusesWhatItCannotMap) {
  TempDir dir;
  std::uint8_t* block = nullptr;
  EXPECT_EQ(MappedMemoryImage(nullptr).map_block(0, &block), MapResult::NoImage);
  EXPECT_EQ(MappedMemoryImage("").map_block(0, &block), MapResult::NoImage);
  EXPECT_EQ(MappedMemoryImage((dir / "MISSING.IMG").c_str()).map_block(0, &block),
            MapResult::CannotOpen);
  // A folder opens no image and gives the same result as a missing file.
  EXPECT_EQ(MappedMemoryImage(dir.path().c_str()).map_block(0, &block), MapResult::CannotOpen);
  // With kBlockSize + 10 bytes, a block at 10 ends exactly at the file's end, while one at 11
  // would pass it by one byte and is Outside.
  zenk::testing::write_file(dir / "SMALL.IMG", std::string(kBlockSize + 10, '\0'));
  MappedMemoryImage small((dir / "SMALL.IMG").c_str());
  EXPECT_EQ(small.map_block(10, &block), MapResult::Mapped);
  EXPECT_EQ(small.map_block(11, &block), MapResult::Outside);
}

}  // namespace
}  // namespace zenk::platform
