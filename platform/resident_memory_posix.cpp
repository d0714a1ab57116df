#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/resident_memory.h"
#include "platform/trusted_path.h"

namespace zenk::platform {

namespace {

// Writes all of data at offset; false on the first failure, with *done
// the bytes written before it.
bool write_at(int fd, const std::uint8_t* data, std::size_t size, off_t offset, std::size_t* done) {
  *done = 0;
  while (*done < size) {
    ssize_t n = ::pwrite(fd, data + *done, size - *done, offset + static_cast<off_t>(*done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

MemoryImageFile::MemoryImageFile(const char* image_path)
    : configured_(image_path != nullptr && *image_path != '\0'),
      path_(image_path ? image_path : "") {}

MemoryImageFile::~MemoryImageFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

MapResult MemoryImageFile::read_block(std::uint64_t linear,
                                      std::span<std::uint8_t, kBlockSize> block) {
  if (!configured_) return MapResult::NoImage;
  // The image obeys the rules of the data files: no link of another user
  // on the way, a regular file, and no write to one without a write bit,
  // refused before it is opened for writing.
  std::string real;
  error_ = resolve_trusted_path(path_, &real);
  if (error_ != FileError::None) return MapResult::CannotOpen;
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) {
    error_ = cause_of(errno);
    return MapResult::CannotOpen;
  }
  error_ = !S_ISREG(st.st_mode)       ? FileError::NotRegular
           : (st.st_mode & 0222) == 0 ? FileError::ReadOnly
                                      : FileError::None;
  if (error_ != FileError::None) return MapResult::CannotOpen;
  int fd = ::open(real.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error_ = cause_of(errno);
    return MapResult::CannotOpen;
  }
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = fd;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
    error_ = FileError::NotRegular;
    return MapResult::CannotOpen;
  }
  if (linear + kBlockSize > static_cast<std::uint64_t>(st.st_size)) return MapResult::Outside;
  std::size_t got = 0;
  while (got < kBlockSize) {
    ssize_t n =
        ::pread(fd, before_.data() + got, kBlockSize - got, static_cast<off_t>(linear + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? cause_of(errno) : FileError::Failed;
      return MapResult::CannotOpen;
    }
    got += static_cast<std::size_t>(n);
  }
  linear_ = linear;
  std::memcpy(block.data(), before_.data(), kBlockSize);
  return MapResult::Mapped;
}

bool MemoryImageFile::write_block(std::span<const std::uint8_t, kBlockSize> block) {
  if (handle_ < 0) return false;
  if (std::memcmp(block.data(), before_.data(), kBlockSize) == 0) return true;
  const int fd = static_cast<int>(handle_);
  const off_t offset = static_cast<off_t>(linear_);
  // An image that shrank since it was read is not written: a write past
  // its end would make it longer.
  struct stat st;
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < linear_ + kBlockSize) {
    error_ = FileError::Failed;
    return false;
  }
  // Room first: holes in the block are filled before a byte changes, so
  // that a full disk refuses the whole write rather than part of it.
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(kBlockSize)) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    error_ = cause_of(errno);
    return false;
  }
  std::size_t done = 0;
  if (write_at(fd, block.data(), kBlockSize, offset, &done)) return true;
  error_ = cause_of(errno);
  // Where the file system could not make room beforehand: the part that
  // was written goes back to the bytes it had.
  std::size_t restored = 0;
  (void)write_at(fd, before_.data(), done, offset, &restored);
  return false;
}

}  // namespace zenk::platform
