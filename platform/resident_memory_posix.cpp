#include "platform/resident_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenk::platform {

MappedMemoryImage::MappedMemoryImage(const char* image_path)
    : configured_(image_path != nullptr && *image_path != '\0'),
      path_(image_path ? image_path : "") {}

MappedMemoryImage::~MappedMemoryImage() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapping_size_);
}

MapResult MappedMemoryImage::map_block(std::uint64_t linear, std::uint8_t** block) {
  if (!configured_) return MapResult::NoImage;
  int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return MapResult::CannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return MapResult::CannotOpen;
  }
  if (linear + kBlockSize > static_cast<std::uint64_t>(st.st_size)) {
    ::close(fd);
    return MapResult::Outside;
  }
  const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = linear - linear % page;
  const std::size_t size = static_cast<std::size_t>(linear - start + kBlockSize);
  void* p =
      ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(start));
  ::close(fd);
  if (p == MAP_FAILED) return MapResult::CannotOpen;
  if (mapping_ != nullptr) ::munmap(mapping_, mapping_size_);
  mapping_ = p;
  mapping_size_ = size;
  *block = static_cast<std::uint8_t*>(p) + (linear - start);
  return MapResult::Mapped;
}

}  // namespace zenk::platform
