// Both halves of the resident memory (resident_memory_posix.cpp and
// resident_memory_windows.cpp) against a real image file.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/resident_memory.h"
#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

TEST(MemoryImageFile, WritesLandInTheImageAndNowhereElse) {
  TempDir dir;
  const std::string image = dir / "MEM.IMG";
  const std::size_t size = 0x30000;
  zenk::testing::write_file(image, std::string(size, '\xEE'));
  // Not on a page or allocation boundary.
  const std::uint64_t linear = linear_address((0x1234u << 16) | 0x0011);
  {
    MemoryImageFile memory(image.c_str());
    std::array<std::uint8_t, kBlockSize> block;
    ASSERT_EQ(memory.read_block(linear, block), MapResult::Mapped);
    EXPECT_EQ(block[0], 0xEE);
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(memory.write_block(block, false));
  }
  std::string bytes = zenk::testing::read_file(image);
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(bytes.find_first_not_of('\xEE'), linear);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[linear + 300]), 300 % 256);
  EXPECT_EQ(bytes.find_last_not_of('\xEE'), linear + kBlockSize - 1);
}

TEST(MemoryImageFile, RefusesWhatItCannotWrite) {
  TempDir dir;
  std::array<std::uint8_t, kBlockSize> block{};
  EXPECT_EQ(MemoryImageFile(nullptr).read_block(0, block), MapResult::NoImage);
  EXPECT_EQ(MemoryImageFile("").read_block(0, block), MapResult::NoImage);
  MemoryImageFile missing((dir / "MISSING.IMG").c_str());
  EXPECT_EQ(missing.read_block(0, block), MapResult::CannotOpen);
  EXPECT_EQ(missing.error(), FileError::NotFound);
  EXPECT_EQ(MemoryImageFile(dir.path().c_str()).read_block(0, block), MapResult::CannotOpen);
  zenk::testing::write_file(dir / "SMALL.IMG", std::string(kBlockSize + 10, '\0'));
  MemoryImageFile small((dir / "SMALL.IMG").c_str());
  EXPECT_EQ(small.read_block(10, block), MapResult::Mapped);
  EXPECT_EQ(small.read_block(11, block), MapResult::Outside);

  // A read-only image is refused, whoever runs the program.
  zenk::testing::write_file(dir / "RO.IMG", std::string(kBlockSize, '\0'));
  ::chmod((dir / "RO.IMG").c_str(), 0444);
  MemoryImageFile read_only((dir / "RO.IMG").c_str());
  EXPECT_EQ(read_only.read_block(0, block), MapResult::CannotOpen);
  EXPECT_EQ(read_only.error(), FileError::ReadOnly);
}

// An image cut short after the block was read is not written: a write past
// its new end would make it long again with the block alone in it.
TEST(MemoryImageFile, ImageThatShrankIsNotWritten) {
  TempDir dir;
  const std::string image = dir / "MEM.IMG";
  zenk::testing::write_file(image, std::string(2 * kBlockSize, 'o'));
  MemoryImageFile memory(image.c_str());
  std::array<std::uint8_t, kBlockSize> block;
  ASSERT_EQ(memory.read_block(kBlockSize, block), MapResult::Mapped);
  zenk::testing::write_file(image, std::string(100, 'o'));
  block.fill('n');
  EXPECT_FALSE(memory.write_block(block, false));
  EXPECT_EQ(zenk::testing::read_file(image), std::string(100, 'o'));
}

}  // namespace
}  // namespace zenk::platform
