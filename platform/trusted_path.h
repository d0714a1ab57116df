#pragma once
// The POSIX halves' way to a file: the path is walked one name at a time
// from a held folder descriptor (openat with O_NOFOLLOW), every symbolic
// link judged where it is met, and the walk ends with the descriptor of the
// folder that holds the last name and an O_PATH descriptor of what stands
// under it. Everything after the walk works on those descriptors, never on
// the name again: a folder swapped for a link, or a file swapped for a
// device, after the walk changes nothing the program does. Defined in
// real_file_system_linux.cpp.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>

#include "platform/file_system.h"

namespace zenk::platform {

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Which symbolic links a walk follows.
enum class LinkRule {
  Any,        // every link (files that are only read)
  OwnOrRoot,  // only links of the running user or of root; another's is
              // refused (files that are written)
};

// Whether a name that does not exist as given is looked for without regard
// to ASCII case, as MS-DOS found the data files.
enum class NameCase { AsGiven, Folded };

// Where a walk ended.
struct PathEnd {
  Descriptor folder;  // the folder that holds name (O_PATH)
  std::string name;   // the last name, as it is on the disk
  Descriptor object;  // what stands under name (O_PATH, not followed); none
                      // when nothing does
  struct stat st {};  // object's state, from the descriptor itself
  bool exists() const { return object.valid(); }
};

// Walks path; every link on it is followed under rule, the last one
// included. A missing last name is no error (end->object stays empty); a
// missing folder on the way is NotFound; a link of another user under
// LinkRule::OwnOrRoot is UntrustedLink; a loop of links is Failed.
FileError walk_path(const std::string& path, LinkRule rule, NameCase names, PathEnd* end);

// Opens the very thing end.object holds, with flags (O_CLOEXEC added):
// never another that has taken its name since the walk. -1 and errno when
// it does not open.
int reopen(const PathEnd& end, int flags);

// The running user or root: whose links are followed on a written path,
// and whose device or FIFO may receive a file meant for its owner alone.
bool trusted_owner(uid_t owner);

// The cause behind an errno value.
FileError cause_of(int error_number);

}  // namespace zenk::platform
