// The resident terminal's memory on Windows: the image file named by
// ZENK_MEMORY, mapped with a file mapping so that writes land in place.

#include <windows.h>

#include "platform/resident_memory.h"
#include "platform/windows_text.h"

namespace zenk::platform {

MappedMemoryImage::MappedMemoryImage(const char* image_path)
    : configured_(image_path != nullptr && *image_path != '\0'),
      path_(image_path ? image_path : "") {}

MappedMemoryImage::~MappedMemoryImage() {
  if (mapping_ != nullptr) ::UnmapViewOfFile(mapping_);
}

MapResult MappedMemoryImage::map_block(std::uint64_t linear, std::uint8_t** block) {
  if (!configured_) return MapResult::NoImage;
  Handle file(::CreateFileW(widen(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return MapResult::CannotOpen;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size) || ::GetFileType(file.get()) != FILE_TYPE_DISK) {
    return MapResult::CannotOpen;
  }
  if (linear + kBlockSize > static_cast<std::uint64_t>(size.QuadPart)) return MapResult::Outside;

  Handle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr));
  if (!mapping.valid()) return MapResult::CannotOpen;
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  const std::uint64_t granularity = info.dwAllocationGranularity;
  const std::uint64_t start = linear - linear % granularity;
  const std::size_t length = static_cast<std::size_t>(linear - start + kBlockSize);
  void* view = ::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start & 0xFFFFFFFF), length);
  if (view == nullptr) return MapResult::CannotOpen;
  if (mapping_ != nullptr) ::UnmapViewOfFile(mapping_);
  mapping_ = view;
  mapping_size_ = length;
  *block = static_cast<std::uint8_t*>(view) + (linear - start);
  return MapResult::Mapped;
}

}  // namespace zenk::platform
