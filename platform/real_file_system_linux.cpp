#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/trusted_path.h"

namespace zenk::platform {

namespace {

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  long read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      return static_cast<long>(n);
    }
  }

  bool write(const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool seek(std::uint64_t offset) override {
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
  }

  std::optional<FileVersion> version() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    auto nanoseconds = [](const timespec& t) {
      return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileVersion{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                       static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim),
                       nanoseconds(st.st_ctim)};
  }

  std::optional<FileOwner> owner() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return FileOwner{st.st_uid, st.st_gid};
  }

  int fd() const { return fd_; }
  // Takes fd in place of the descriptor held so far, which is closed.
  void reset(int fd) {
    ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of the folder open as dir_fd whose name equals name under ASCII
// case folding.
std::optional<std::string> match_in_directory(int dir_fd, const std::string& name) {
  int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (equal_ignoring_ascii_case(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::optional<std::string> match_in_directory(const std::string& dir, const std::string& name) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> found = match_in_directory(fd, name);
  ::close(fd);
  return found;
}

// Splits path at its slashes into *pending, the first name last, in front
// of what is already there.
void push_components(const std::string& path, std::vector<std::string>* pending) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    if (next > pos) parts.push_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  pending->insert(pending->end(), parts.rbegin(), parts.rend());
}

std::string self_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool trusted_owner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Each name is opened relative to the folder reached so far, with O_PATH
// and O_NOFOLLOW, and judged by fstat of what opened: a link is read
// through its own descriptor, so the link judged is the link followed.
FileError walk_path(const std::string& path, LinkRule rule, NameCase names, PathEnd* end) {
  Descriptor folder(
      ::open(!path.empty() && path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return cause_of(errno);
  std::vector<std::string> pending;  // what is left, the next name last
  push_components(path, &pending);
  if (pending.empty()) pending.push_back(".");
  int links = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    Descriptor object(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!object.valid() && errno == ENOENT && names == NameCase::Folded && name != "." &&
        name != "..") {
      if (std::optional<std::string> match = match_in_directory(folder.get(), name)) {
        name = *match;
        object = Descriptor(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      }
    }
    if (!object.valid()) {
      if (errno == ENOENT && last) {
        end->folder = std::move(folder);
        end->name = std::move(name);
        end->object = Descriptor();
        return FileError::None;
      }
      return cause_of(errno);
    }
    struct stat st;
    if (::fstat(object.get(), &st) != 0) return cause_of(errno);
    if (S_ISLNK(st.st_mode)) {
      if (rule == LinkRule::OwnOrRoot && !trusted_owner(st.st_uid)) {
        return FileError::UntrustedLink;
      }
      if (++links > 40) return FileError::Failed;
      std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
      ssize_t n = ::readlinkat(object.get(), "", buffer.data(), buffer.size() - 1);
      if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size() - 1) return FileError::Failed;
      std::string to(buffer.data(), static_cast<std::size_t>(n));
      if (to[0] == '/') {
        folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) return cause_of(errno);
      }
      push_components(to, &pending);
      if (pending.empty()) pending.push_back(".");  // a link to "/"
      continue;
    }
    if (last) {
      end->folder = std::move(folder);
      end->name = std::move(name);
      end->object = std::move(object);
      end->st = st;
      return FileError::None;
    }
    if (!S_ISDIR(st.st_mode)) return FileError::NotFound;
    folder = std::move(object);
  }
  return FileError::Failed;  // not reached: the last name returns
}

// Through /proc the descriptor itself is opened again. Without /proc only
// a regular file is opened, by its name in the held folder, and kept only
// when it is the same file.
int reopen(const PathEnd& end, int flags) {
  int fd = ::open(self_path(end.object.get()).c_str(), flags | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  if (!S_ISREG(end.st.st_mode)) {
    errno = ENXIO;
    return -1;
  }
  fd = ::openat(end.folder.get(), end.name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_dev != end.st.st_dev || st.st_ino != end.st.st_ino) {
    ::close(fd);
    errno = ENOENT;  // another file took the name: the one walked to is gone
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string RealFileSystem::find_on_disk(const std::string& path) {
  std::string result;
  std::size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result.push_back('/');
    pos = 1;
  }
  bool searching = true;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string dir = result.empty() ? std::string(".") : result;
    std::string candidate = result;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    if (searching && part != "." && part != ".." && !exists(candidate + part)) {
      if (auto match = match_in_directory(dir, part)) {
        part = *match;
      } else {
        searching = false;  // nothing below a missing component can exist
      }
    }
    result = candidate + part;
  }
  return result;
}

FileError cause_of(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM: return FileError::Denied;
    case EROFS: return FileError::ReadOnly;
    case EISDIR:
    case ENXIO: return FileError::NotRegular;
    case ENOSPC:
    case EDQUOT: return FileError::NoSpace;
    default: return FileError::Failed;
  }
}

Opened<File> RealFileSystem::open(const std::string& path, OpenMode mode) {
  // Only a regular file is opened. The walk holds what stands under the
  // name without opening it; the look at it comes from that descriptor,
  // and the open is of that descriptor, so no device is ever opened and no
  // read-only file is opened for update, whatever takes the name meanwhile.
  PathEnd end;
  if (FileError error = walk_path(path, LinkRule::Any, NameCase::Folded, &end);
      error != FileError::None) {
    return error;
  }
  if (!end.exists()) return FileError::NotFound;
  if (!S_ISREG(end.st.st_mode)) return FileError::NotRegular;
  // DOS opens no read-only file for update, not even for root.
  if (mode == OpenMode::Update && (end.st.st_mode & 0222) == 0) return FileError::ReadOnly;
  int fd = reopen(end, (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_NOCTTY);
  if (fd < 0) return cause_of(errno);
  return std::unique_ptr<File>(std::make_unique<PosixFile>(fd));
}

namespace {

// Blocks the signals that stop a program from a terminal or by request
// (INT, TERM, HUP, QUIT) while a named temporary file exists: one that
// arrives meanwhile takes effect once the file is renamed or removed.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stop, signal);
    ::sigprocmask(SIG_BLOCK, &stop, &before_);
  }
  ~StopSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A name for the new file beside target that does not exist yet.
std::string temporary_name(const std::string& target) {
  static std::random_device random;
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string name = "." + target + ".";
  for (int i = 0; i < 8; ++i) name += digits[random() % (sizeof digits - 1)];
  return name;
}

void sync_directory(int folder) {
  int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes straight into a device or FIFO that stands under the name.
class DirectReplacement final : public Replacement {
 public:
  explicit DirectReplacement(int fd) : file_(fd) {}
  long read(char*, std::size_t) override { return -1; }
  bool write(const char* data, std::size_t size) override { return file_.write(data, size); }
  bool seek(std::uint64_t) override { return false; }
  bool commit() override { return true; }

 private:
  PosixFile file_;
};

// What the new file takes over from the one it replaces.
struct Heritage {
  mode_t mode = 0;
  std::optional<std::pair<uid_t, gid_t>> owner;
  Descriptor old_file;      // the old file (O_PATH); none for a new file
  Descriptor old_read;      // the old file open for reading, where it may be read
  bool owner_only = false;  // 0600, no access list, whatever the old file had
};

constexpr char kAccessList[] = "system.posix_acl_access";

// The old file's extended attributes, read through a descriptor of the
// file walked to, whatever has its name now: the file open for reading,
// else (a file the user may write but not read) its O_PATH descriptor
// through /proc.
class OldAttributes {
 public:
  explicit OldAttributes(const Heritage& heritage)
      : fd_(heritage.old_read.get()), path_(self_path(heritage.old_file.get())) {}

  // The names, each ending in a NUL. False when they cannot be listed; a
  // file system without extended attributes has none.
  bool names(std::string* names) const {
    for (;;) {
      ssize_t size = list(nullptr, 0);
      if (size < 0) return errno == ENOTSUP;
      names->assign(static_cast<std::size_t>(size), '\0');
      if (size == 0) return true;
      ssize_t n = list(names->data(), names->size());
      if (n >= 0) {
        names->resize(static_cast<std::size_t>(n));
        return true;
      }
      if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
    }
  }

  // One attribute; nullopt when it is gone or cannot be read.
  std::optional<std::string> value(const char* name, bool* gone) const {
    for (;;) {
      ssize_t size = get(name, nullptr, 0);
      if (size < 0) {
        *gone = errno == ENODATA;
        return std::nullopt;
      }
      std::string value(static_cast<std::size_t>(size), '\0');
      ssize_t n = get(name, value.data(), value.size());
      if (n >= 0) {
        value.resize(static_cast<std::size_t>(n));
        return value;
      }
      if (errno != ERANGE) {
        *gone = errno == ENODATA;
        return std::nullopt;
      }
    }
  }

 private:
  ssize_t list(char* names, std::size_t size) const {
    return fd_ >= 0 ? ::flistxattr(fd_, names, size) : ::listxattr(path_.c_str(), names, size);
  }
  ssize_t get(const char* name, void* value, std::size_t size) const {
    return fd_ >= 0 ? ::fgetxattr(fd_, name, value, size)
                    : ::getxattr(path_.c_str(), name, value, size);
  }

  int fd_;
  std::string path_;
};

// Gives the new file the extended attributes of the old one, as a careful
// copy does: the user's own, the access list, and the security labels and
// trusted attributes where the process may set them. An attribute that
// cannot be kept fails the replace: a file that lost its access list
// would be open to more users than before. A replacing file holds no
// access list beyond the old one's (the folder's default list is dropped);
// a file new in the folder keeps what the folder's default list gave it;
// with owner_only none at all.
bool keep_old_metadata(int fd, const Heritage& heritage) {
  bool keep_access_list = !heritage.old_file.valid() && !heritage.owner_only;
  if (heritage.old_file.valid()) {
    OldAttributes old(heritage);
    std::string names;
    if (!old.names(&names)) return false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
      const char* name = names.c_str() + at;
      if (std::strcmp(name, kAccessList) == 0) {
        if (heritage.owner_only) continue;
        keep_access_list = true;
      }
      bool gone = false;
      std::optional<std::string> value = old.value(name, &gone);
      if (!value) {
        if (gone) continue;
        return false;
      }
      if (::fsetxattr(fd, name, value->data(), value->size(), 0) == 0) continue;
      bool guarded =
          std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "trusted.", 8) == 0;
      if (guarded && (errno == EPERM || errno == EACCES)) continue;  // not ours to set
      return false;
    }
  }
  if (!keep_access_list && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA &&
      errno != ENOTSUP) {
    return false;
  }
  return true;
}

// A new regular file in the target's folder: unnamed until commit() where
// the file system allows that (nothing is left behind however the program
// ends), else under a hidden temporary name, with the stop signals held
// until it is renamed or removed. Every step works in the folder the walk
// ended in, through its descriptor.
class FileReplacement final : public Replacement {
 public:
  static Opened<Replacement> create(PathEnd end, Heritage heritage, bool unnamed,
                                    RenameSync rename_sync) {
    // A file new in the folder is made as any new file is (the umask, or
    // the folder's default access list); the others are made for the
    // owner alone until commit() gives them their permissions.
    const mode_t create_mode = heritage.old_file.valid() || heritage.owner_only ? 0600 : 0666;
    if (unnamed) {
      int fd = ::openat(end.folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, create_mode);
      if (fd >= 0) {
        return std::unique_ptr<Replacement>(new FileReplacement(
            fd, std::move(end.folder), std::move(end.name), std::move(heritage), "", rename_sync));
      }
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return cause_of(errno);
    }

    auto held = std::make_unique<StopSignalsHeld>();
    std::string name;
    int fd = create_named(end.folder.get(), end.name, create_mode, &name);
    if (fd < 0) return cause_of(errno);
    auto file = std::unique_ptr<FileReplacement>(new FileReplacement(
        fd, std::move(end.folder), std::move(end.name), std::move(heritage), name, rename_sync));
    file->held_ = std::move(held);
    return std::unique_ptr<Replacement>(std::move(file));
  }

  // The temporary name goes before the stop signals are let through.
  ~FileReplacement() override {
    if (!named_.empty()) ::unlinkat(folder_.get(), named_.c_str(), 0);
  }

  long read(char* buffer, std::size_t size) override { return file_.read(buffer, size); }

  bool write(const char* data, std::size_t size) override {
    if (!file_.write(data, size)) return false;
    start_writeback(size, false);
    return true;
  }

  bool seek(std::uint64_t offset) override {
    written_ = unsynced_ = offset;
    return file_.seek(offset);
  }

  // From one file on the disk to another the system copies without
  // bringing the bytes through the program.
  bool copy_rest_of(File& source, std::uint64_t offset, std::span<char> buffer) override {
    auto* disk_file = dynamic_cast<PosixFile*>(&source);
    if (disk_file == nullptr) return Replacement::copy_rest_of(source, offset, buffer);
    loff_t from = static_cast<loff_t>(offset);
    for (bool first = true;; first = false) {
      ssize_t n = ::copy_file_range(disk_file->fd(), &from, file_.fd(), nullptr, 1 << 30, 0);
      if (n == 0) {
        start_writeback(0, true);
        return true;
      }
      if (n > 0) {
        written_ += static_cast<std::uint64_t>(n);
        continue;
      }
      if (errno == EINTR) continue;
      // Not between these two files: the plain way, from where it stopped.
      if (first && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        return Replacement::copy_rest_of(source, offset, buffer);
      }
      return false;
    }
  }

  bool commit() override {
    if (committed_ || !settle(file_.fd())) return false;
    // One holder keeps the stop signals from the moment the file has a
    // name until the name is gone: renamed here, or removed by the
    // destructor before it lets the signals through. The old file stays
    // held (heritage_.old_file) over the rename, so that freeing its blocks
    // comes after it, outside the short time the temporary name exists.
    // The last look comes after every sync, right before the rename; for
    // an unnamed file before the name it gets, which lives only until the
    // rename, and once more after a copy that had to be synced anew.
    if (!held_) held_ = std::make_unique<StopSignalsHeld>();
    bool named = !named_.empty();
    if (!last_look()) return false;  // the destructor removes a name
    if (!named && !link_in() && !(take_named_copy() && last_look())) return false;
    if (::renameat(folder_.get(), named_.c_str(), folder_.get(), target_.c_str()) != 0) {
      return false;
    }
    named_.clear();
    held_.reset();
    committed_ = true;
    if (rename_sync_ == RenameSync::Folder) sync_directory(folder_.get());
    return true;
  }

 private:
  FileReplacement(int fd, Descriptor folder, std::string target, Heritage heritage,
                  std::string named, RenameSync rename_sync)
      : file_(fd),
        folder_(std::move(folder)),
        target_(std::move(target)),
        heritage_(std::move(heritage)),
        named_(std::move(named)),
        rename_sync_(rename_sync) {}

  // A new, empty file under a temporary name beside target; -1 and errno
  // when none could be made.
  static int create_named(int folder, const std::string& target, mode_t mode, std::string* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      *name = temporary_name(target);
      int fd =
          ::openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
  }

  // Owner, metadata and permissions as the old file had them, then the
  // bytes on the disk. The owner goes first: a change of owner clears the
  // set-user-ID bits and the file capabilities that the next steps set.
  // A user other than root cannot give the file away, but may keep its
  // group where it is one of theirs; a group that cannot be kept while its
  // bits grant something refuses the replace, as an attribute does.
  bool settle(int fd) {
    if (heritage_.owner) {
      const auto [user, group] = *heritage_.owner;
      // Where the owner cannot be given, the group may still be kept; the
      // check below decides whether what is left is enough.
      if (::fchown(fd, user, group) != 0 && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
      }
      struct stat now;
      if (::fstat(fd, &now) != 0) return false;
      if (!heritage_.owner_only && now.st_gid != group && (heritage_.mode & 02070) != 0) {
        return false;
      }
    }
    if (!keep_old_metadata(fd, heritage_)) return false;
    // A file new in the folder keeps the permissions it was made with.
    if ((heritage_.old_file.valid() || heritage_.owner_only) && ::fchmod(fd, heritage_.mode) != 0) {
      return false;
    }
    return ::fsync(fd) == 0;
  }

  // Gives the unnamed file a temporary name beside the target. The name
  // lives only until the rename right after this, the one moment a kill
  // can leave it behind; linking the descriptor itself (allowed to root)
  // is the shorter way, the /proc path the one open to everyone.
  bool link_in() {
    std::string self = self_path(file_.fd());
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = temporary_name(target_);
      if (::linkat(file_.fd(), "", folder_.get(), name.c_str(), AT_EMPTY_PATH) == 0 ||
          (errno == ENOENT &&
           ::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
        named_ = name;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // When the unnamed file cannot be given a name (no /proc, and linking
  // the descriptor refused), its bytes go into a named temporary file, the
  // way every file system offers; the stop signals are held already.
  bool take_named_copy() {
    std::string name;
    const mode_t mode = heritage_.old_file.valid() || heritage_.owner_only ? 0600 : 0666;
    int fd = create_named(folder_.get(), target_, mode, &name);
    if (fd < 0) return false;
    named_ = name;  // removed by the destructor should the copy fail
    PosixFile copy(fd);
    char buffer[1 << 16];
    if (!file_.seek(0)) return false;
    for (;;) {
      long n = file_.read(buffer, sizeof buffer);
      if (n < 0) return false;
      if (n == 0) break;
      if (!copy.write(buffer, static_cast<std::size_t>(n))) return false;
    }
    if (!settle(fd)) return false;
    file_.reset(::dup(fd));
    return file_.fd() >= 0;
  }

  // A large file is handed to the disk in steps as it is written, so that
  // the disk writes while the program goes on, and the sync in commit()
  // waits only for the last step; all of it when a copy inside the system
  // has ended. It starts the writing and waits for none.
  void start_writeback(std::size_t size, bool all) {
    written_ += size;
#if defined(SYNC_FILE_RANGE_WRITE)
    constexpr std::uint64_t kStep = 1 << 20;
    if (written_ - unsynced_ < (all ? 1 : kStep)) return;
    (void)::sync_file_range(file_.fd(), static_cast<off_t>(unsynced_),
                            static_cast<off_t>(written_ - unsynced_), SYNC_FILE_RANGE_WRITE);
    unsynced_ = written_;
#else
    (void)all;
#endif
  }

  PosixFile file_;
  std::uint64_t written_ = 0;   // where the next write goes
  std::uint64_t unsynced_ = 0;  // where the bytes not yet handed to the disk begin
  Descriptor folder_;           // the folder the walk ended in
  std::string target_;          // the name in it that the new file takes
  Heritage heritage_;
  std::string named_;                      // the temporary name while the file has one
  std::unique_ptr<StopSignalsHeld> held_;  // declared after named_: released after it is gone
  RenameSync rename_sync_;
  bool committed_ = false;
};

// Opens an existing device or FIFO for writing. A FIFO that nobody reads
// refuses rather than waits; a socket does not open.
Opened<Replacement> open_special(const PathEnd& end) {
  if (S_ISSOCK(end.st.st_mode)) return FileError::NotRegular;
  int fd = reopen(end, O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return cause_of(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<Replacement>(std::make_unique<DirectReplacement>(fd));
}

}  // namespace

Opened<Replacement> RealFileSystem::begin_replace(const std::string& path,
                                                  const NewFileAccess& access,
                                                  RenameSync rename_sync) {
  PathEnd end;
  if (FileError error = walk_path(path, LinkRule::OwnOrRoot, NameCase::Folded, &end);
      error != FileError::None) {
    return error;
  }

  Heritage heritage;
  if (end.exists()) {
    const struct stat& st = end.st;
    if (S_ISDIR(st.st_mode)) return FileError::NotRegular;
    // DOS's read-only attribute, for a device or FIFO as for a file.
    if ((st.st_mode & 0222) == 0) return FileError::ReadOnly;
    if (!S_ISREG(st.st_mode)) {
      if (access.regular_only) return FileError::NotRegular;
      // A device or FIFO is written into, never replaced. Bytes for the
      // owner alone go into none that another user owns: its owner reads
      // them, whatever its permission bits say.
      if (access.owner_only && !trusted_owner(st.st_uid)) return FileError::ForeignOwner;
      return open_special(end);
    }
    heritage.mode = st.st_mode & 07777;
    heritage.owner = std::make_pair(st.st_uid, st.st_gid);
    heritage.old_read = Descriptor(reopen(end, O_RDONLY | O_NOCTTY | O_NONBLOCK));
    heritage.old_file = std::move(end.object);
  }
  if (access.owner_only) {
    // Whoever owns the passwords owns their compiled copy.
    heritage.mode = 0600;
    heritage.owner_only = true;
    heritage.owner.reset();
    PathEnd owner;
    if (access.owner) {
      heritage.owner = std::make_pair(access.owner->user, access.owner->group);
    } else if (!access.owner_of.empty() &&
               walk_path(access.owner_of, LinkRule::Any, NameCase::Folded, &owner) ==
                   FileError::None &&
               owner.exists()) {
      heritage.owner = std::make_pair(owner.st.st_uid, owner.st.st_gid);
    }
  }
  return FileReplacement::create(std::move(end), std::move(heritage), unnamed_new_files_,
                                 rename_sync);
}

namespace {

// A file that is only appended to, line by line.
class AppendFile final : public File {
 public:
  explicit AppendFile(int fd) : file_(fd) {}
  long read(char*, std::size_t) override { return -1; }
  bool write(const char* data, std::size_t size) override { return file_.write(data, size); }
  bool seek(std::uint64_t) override { return false; }

 private:
  PosixFile file_;
};

}  // namespace

Opened<File> open_to_append(const std::string& path) {
  PathEnd end;
  if (FileError error = walk_path(path, LinkRule::OwnOrRoot, NameCase::AsGiven, &end);
      error != FileError::None) {
    return error;
  }
  int fd = -1;
  if (end.exists()) {
    const struct stat& st = end.st;
    if (S_ISDIR(st.st_mode) || S_ISSOCK(st.st_mode)) return FileError::NotRegular;
    if ((st.st_mode & 0222) == 0) return FileError::ReadOnly;
    fd = reopen(end, O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK);
  } else {
    fd = ::openat(end.folder.get(), end.name.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  }
  if (fd < 0) return cause_of(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<File>(std::make_unique<AppendFile>(fd));
}

std::optional<FileStamp> RealFileSystem::modified(const std::string& path) {
  struct stat st;
  if (::stat(find_on_disk(path).c_str(), &st) != 0) return std::nullopt;
  std::tm local{};
  time_t t = st.st_mtime;
  if (::localtime_r(&t, &local) == nullptr) return std::nullopt;
  return FileStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool RealFileSystem::remove(const std::string& path) {
  return ::unlink(find_on_disk(path).c_str()) == 0;
}

}  // namespace zenk::platform
