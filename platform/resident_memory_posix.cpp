#include <fcntl.h>
#include <sys/mman.h>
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

// The pages of an image that hold one block, mapped shared: a store into
// them changes the file, and, unlike a write, never makes it longer. The
// bytes go in through a pipe, so that a page the file no longer reaches
// (cut short meanwhile) or the disk has no room for ends the copy with an
// error of the system's own copy rather than a signal to the program.
class BlockPages {
 public:
  BlockPages(int fd, off_t offset, std::size_t size) {
    const off_t page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    const off_t start = offset - offset % page;
    length_ = static_cast<std::size_t>(offset - start) + size;
    void* map = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, start);
    if (map == MAP_FAILED) return;
    map_ = static_cast<char*>(map);
    block_ = map_ + (offset - start);
    if (::pipe2(pipe_, O_CLOEXEC) != 0) pipe_[0] = pipe_[1] = -1;
  }
  ~BlockPages() {
    if (map_ != nullptr) ::munmap(map_, length_);
    for (int fd : pipe_) {
      if (fd >= 0) ::close(fd);
    }
  }
  BlockPages(const BlockPages&) = delete;
  BlockPages& operator=(const BlockPages&) = delete;

  bool mapped() const { return map_ != nullptr && pipe_[0] >= 0; }

  // Copies data into the block from its start; the bytes that arrived.
  std::size_t store(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      // The pipe holds a block at once (a pipe takes 64 KB, a block 5688).
      ssize_t in = ::write(pipe_[1], data + done, size - done);
      if (in < 0 && errno == EINTR) continue;
      if (in <= 0) break;
      std::size_t sent = done + static_cast<std::size_t>(in);
      while (done < sent) {
        ssize_t n = ::read(pipe_[0], block_ + done, sent - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          drain();
          return done;
        }
        done += static_cast<std::size_t>(n);
      }
    }
    return done;
  }

 private:
  // Empties the pipe after a copy that stopped.
  void drain() {
    char scratch[4096];
    int flags = ::fcntl(pipe_[0], F_GETFL);
    ::fcntl(pipe_[0], F_SETFL, flags | O_NONBLOCK);
    while (::read(pipe_[0], scratch, sizeof scratch) > 0) {
    }
    ::fcntl(pipe_[0], F_SETFL, flags);
  }

  char* map_ = nullptr;
  char* block_ = nullptr;
  std::size_t length_ = 0;
  int pipe_[2] = {-1, -1};
};

std::uint64_t size_of(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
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
  // refused before it is opened; the file judged is the file opened.
  PathEnd end;
  error_ = walk_path(path_, LinkRule::OwnOrRoot, NameCase::AsGiven, &end);
  if (error_ == FileError::None) {
    error_ = !end.exists()                  ? FileError::NotFound
             : !S_ISREG(end.st.st_mode)     ? FileError::NotRegular
             : (end.st.st_mode & 0222) == 0 ? FileError::ReadOnly
                                            : FileError::None;
  }
  if (error_ != FileError::None) return MapResult::CannotOpen;
  int fd = reopen(end, O_RDWR | O_NOCTTY);
  if (fd < 0) {
    error_ = cause_of(errno);
    return MapResult::CannotOpen;
  }
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = fd;
  if (linear + kBlockSize > size_of(fd)) return MapResult::Outside;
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

bool MemoryImageFile::write_block(std::span<const std::uint8_t, kBlockSize> block,
                                  bool owner_only) {
  if (handle_ < 0) return false;
  const int fd = static_cast<int>(handle_);
  // A block meant for its owner alone goes into no image of another user:
  // that user reads it, whatever the image's permission bits say.
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error_ = cause_of(errno);
    return false;
  }
  if (owner_only && !trusted_owner(st.st_uid)) {
    error_ = FileError::ForeignOwner;
    return false;
  }
  if (std::memcmp(block.data(), before_.data(), kBlockSize) == 0) return true;
  const off_t offset = static_cast<off_t>(linear_);
  const std::uint64_t end = linear_ + kBlockSize;
  // An image that shrank since it was read is not written: a write past
  // its end would make it longer.
  if (static_cast<std::uint64_t>(st.st_size) < end) {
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
  // The block goes in through a mapping, which cannot make an image that
  // another program cut short meanwhile long again; the copy then stops
  // at the cut. A file system that maps no files takes checked writes.
  BlockPages pages(fd, offset, kBlockSize);
  std::size_t done = 0;
  bool whole = false;
  if (pages.mapped()) {
    done = pages.store(block.data(), kBlockSize);
    whole = done == kBlockSize && size_of(fd) >= end;
  } else {
    whole = write_at(fd, block.data(), kBlockSize, offset, &done) &&
            size_of(fd) == static_cast<std::uint64_t>(st.st_size);
  }
  if (whole) return true;
  error_ = errno == ENOSPC || errno == EDQUOT ? FileError::NoSpace : FileError::Failed;
  // The part that was written goes back to the bytes it had, as far as the
  // image still reaches.
  if (pages.mapped()) {
    (void)pages.store(before_.data(), done);
  } else {
    std::size_t restored = 0;
    (void)write_at(fd, before_.data(), done, offset, &restored);
  }
  return false;
}

}  // namespace zenk::platform
