// The resident terminal's memory on Windows: the image file named by
// ZENK_MEMORY, read and written at the block's offset.

#include <windows.h>

#include <cstring>

#include "platform/resident_memory.h"
#include "platform/windows_text.h"

namespace zenk::platform {

namespace {

HANDLE handle_of(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Writes all of data at offset; false on the first failure, with *done
// the bytes written before it.
bool write_at(HANDLE h, const std::uint8_t* data, std::size_t size, std::uint64_t offset,
              std::size_t* done) {
  *done = 0;
  while (*done < size) {
    OVERLAPPED at = at_offset(offset + *done);
    DWORD n = 0;
    if (!::WriteFile(h, data + *done, static_cast<DWORD>(size - *done), &n, &at) || n == 0) {
      return false;
    }
    *done += n;
  }
  return true;
}

}  // namespace

MemoryImageFile::MemoryImageFile(const char* image_path)
    : configured_(image_path != nullptr && *image_path != '\0'),
      path_(image_path ? image_path : "") {}

MemoryImageFile::~MemoryImageFile() {
  if (handle_ != -1) ::CloseHandle(handle_of(handle_));
}

MapResult MemoryImageFile::read_block(std::uint64_t linear,
                                      std::span<std::uint8_t, kBlockSize> block) {
  if (!configured_) return MapResult::NoImage;
  std::wstring name = widen(path_);
  // A read-only image is refused before it is opened for writing.
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    error_ = attributes == INVALID_FILE_ATTRIBUTES     ? FileError::NotFound
             : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileError::NotRegular
                                                       : FileError::ReadOnly;
    return MapResult::CannotOpen;
  }
  HANDLE h =
      ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error_ = FileError::Failed;
    return MapResult::CannotOpen;
  }
  if (handle_ != -1) ::CloseHandle(handle_of(handle_));
  handle_ = reinterpret_cast<std::intptr_t>(h);
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(h, &size) || ::GetFileType(h) != FILE_TYPE_DISK) {
    error_ = FileError::NotRegular;
    return MapResult::CannotOpen;
  }
  if (linear + kBlockSize > static_cast<std::uint64_t>(size.QuadPart)) return MapResult::Outside;
  std::size_t got = 0;
  while (got < kBlockSize) {
    OVERLAPPED at = at_offset(linear + got);
    DWORD n = 0;
    if (!::ReadFile(h, before_.data() + got, static_cast<DWORD>(kBlockSize - got), &n, &at) ||
        n == 0) {
      error_ = FileError::Failed;
      return MapResult::CannotOpen;
    }
    got += n;
  }
  linear_ = linear;
  std::memcpy(block.data(), before_.data(), kBlockSize);
  return MapResult::Mapped;
}

// Windows files have no owner that this program judges: owner_only asks
// nothing more of the image.
bool MemoryImageFile::write_block(std::span<const std::uint8_t, kBlockSize> block, bool) {
  if (handle_ == -1) return false;
  if (std::memcmp(block.data(), before_.data(), kBlockSize) == 0) return true;
  HANDLE h = handle_of(handle_);
  // An image that shrank since it was read is not written: a write past
  // its end would make it longer.
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(h, &size) ||
      static_cast<std::uint64_t>(size.QuadPart) < linear_ + kBlockSize) {
    error_ = FileError::Failed;
    return false;
  }
  std::size_t done = 0;
  if (write_at(h, block.data(), kBlockSize, linear_, &done)) return true;
  error_ = ::GetLastError() == ERROR_DISK_FULL ? FileError::NoSpace : FileError::Failed;
  // The part that was written goes back to the bytes it had.
  std::size_t restored = 0;
  (void)write_at(h, before_.data(), done, linear_, &restored);
  return false;
}

}  // namespace zenk::platform
