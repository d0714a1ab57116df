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

// The entry of dir whose name equals name under ASCII case folding.
std::optional<std::string> match_in_directory(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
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

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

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
  std::string real = find_on_disk(path);
  // Only a regular file is opened: a look first, so that no device is ever
  // opened and no read-only file is opened for update, then the open
  // without blocking (a FIFO swapped in meanwhile would otherwise wait for
  // a writer) and a second look at what opened.
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) return cause_of(errno);
  if (!S_ISREG(st.st_mode)) return FileError::NotRegular;
  // DOS opens no read-only file for update, not even for root.
  if (mode == OpenMode::Update && (st.st_mode & 0222) == 0) return FileError::ReadOnly;
  int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(real.c_str(), flags);
  if (fd < 0) return cause_of(errno);
  auto file = std::make_unique<PosixFile>(fd);
  if (::fstat(fd, &st) != 0) return cause_of(errno);
  if (!S_ISREG(st.st_mode)) return FileError::NotRegular;
  if (mode == OpenMode::Update && (st.st_mode & 0222) == 0) return FileError::ReadOnly;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<File>(std::move(file));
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

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name for the new file beside target that does not exist yet.
std::string temporary_name(const std::string& target) {
  static std::random_device random;
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string name = directory_of(target) + "/." + base_name(target) + ".";
  for (int i = 0; i < 8; ++i) name += digits[random() % (sizeof digits - 1)];
  return name;
}

void sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes straight into a device, FIFO or socket that stands under the name.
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
  mode_t mode;
  std::optional<std::pair<uid_t, gid_t>> owner;
  bool old_file = false;    // there is an old file whose attributes are kept
  bool owner_only = false;  // no access list, whatever the old file had
};

constexpr char kAccessList[] = "system.posix_acl_access";

// The names of the extended attributes of path, each ending in a NUL.
// False when they cannot be listed; a file system without extended
// attributes has none.
bool attribute_names(const std::string& path, std::string* names) {
  for (;;) {
    ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == ENOENT;
    names->assign(static_cast<std::size_t>(size), '\0');
    if (size == 0) return true;
    ssize_t n = ::llistxattr(path.c_str(), names->data(), names->size());
    if (n >= 0) {
      names->resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
  }
}

// Reads one attribute of path; nullopt when it is gone or cannot be read.
std::optional<std::string> attribute_value(const std::string& path, const char* name, bool* gone) {
  for (;;) {
    ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) {
      *gone = errno == ENODATA;
      return std::nullopt;
    }
    std::string value(static_cast<std::size_t>(size), '\0');
    ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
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

// Gives the new file the extended attributes of the old one, as a careful
// copy does: the user's own, the access list, and the security labels and
// trusted attributes where the process may set them. An attribute that
// cannot be kept fails the replace: a file that lost its access list
// would be open to more users than before. The new file holds no access
// list of its own beyond the old one's (a folder's default list is not
// inherited), and with owner_only none at all.
bool keep_old_metadata(int fd, const std::string& old_path, const Heritage& heritage) {
  bool old_had_access_list = false;
  if (heritage.old_file) {
    std::string names;
    if (!attribute_names(old_path, &names)) return false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
      const char* name = names.c_str() + at;
      if (std::strcmp(name, kAccessList) == 0) {
        if (heritage.owner_only) continue;
        old_had_access_list = true;
      }
      bool gone = false;
      std::optional<std::string> value = attribute_value(old_path, name, &gone);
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
  if (!old_had_access_list && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA &&
      errno != ENOTSUP) {
    return false;
  }
  return true;
}

// A new regular file in the target's folder: unnamed until commit() where
// the file system allows that (nothing is left behind however the program
// ends), else under a hidden temporary name, with the stop signals held
// until it is renamed or removed.
class FileReplacement final : public Replacement {
 public:
  static Opened<Replacement> create(const std::string& target, Heritage heritage, bool unnamed,
                                    RenameSync rename_sync) {
    if (unnamed) {
      int fd = ::open(directory_of(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
      if (fd >= 0) {
        return std::unique_ptr<Replacement>(
            new FileReplacement(fd, target, heritage, "", rename_sync));
      }
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return cause_of(errno);
    }

    auto held = std::make_unique<StopSignalsHeld>();
    std::string name;
    int fd = create_named(target, &name);
    if (fd < 0) return cause_of(errno);
    auto file = std::unique_ptr<FileReplacement>(
        new FileReplacement(fd, target, heritage, name, rename_sync));
    file->held_ = std::move(held);
    return std::unique_ptr<Replacement>(std::move(file));
  }

  // The temporary name goes before the stop signals are let through.
  ~FileReplacement() override {
    if (!named_.empty()) ::unlink(named_.c_str());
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
    // The old file stays open over the rename, so that freeing its blocks
    // comes after it, outside the short time the temporary name exists.
    int old_file = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // One holder keeps the stop signals from the moment the file has a
    // name until the name is gone: renamed here, or removed by the
    // destructor before it lets the signals through.
    if (!held_) held_ = std::make_unique<StopSignalsHeld>();
    bool named = !named_.empty() || link_in() || take_named_copy();
    bool renamed = named && ::rename(named_.c_str(), target_.c_str()) == 0;
    if (old_file >= 0) ::close(old_file);
    if (!renamed) return false;  // the destructor removes the temporary name
    named_.clear();
    held_.reset();
    committed_ = true;
    if (rename_sync_ == RenameSync::Folder) sync_directory(directory_of(target_));
    return true;
  }

 private:
  FileReplacement(int fd, std::string target, Heritage heritage, std::string named,
                  RenameSync rename_sync)
      : file_(fd),
        target_(std::move(target)),
        heritage_(heritage),
        named_(std::move(named)),
        rename_sync_(rename_sync) {}

  // A new, empty file under a temporary name beside target; -1 and errno
  // when none could be made.
  static int create_named(const std::string& target, std::string* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      *name = temporary_name(target);
      int fd = ::open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
  }

  // Owner, metadata and permissions as the old file had them, then the
  // bytes on the disk. The owner goes first: a change of owner clears the
  // set-user-ID bits and the file capabilities that the next steps set.
  bool settle(int fd) {
    if (heritage_.owner) {
      // Only root may give the file away; anyone else keeps it as their
      // own, which is no failure.
      if (::fchown(fd, heritage_.owner->first, heritage_.owner->second) != 0) {
      }
    }
    return keep_old_metadata(fd, target_, heritage_) && ::fchmod(fd, heritage_.mode) == 0 &&
           ::fsync(fd) == 0;
  }

  // Gives the unnamed file a temporary name beside the target. The name
  // lives only until the rename right after this, the one moment a kill
  // can leave it behind; linking the descriptor itself (allowed to root)
  // is the shorter way, the /proc path the one open to everyone.
  bool link_in() {
    std::string self = "/proc/self/fd/" + std::to_string(file_.fd());
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = temporary_name(target_);
      if (::linkat(file_.fd(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
          (errno == ENOENT &&
           ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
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
    int fd = create_named(target_, &name);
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
  std::string target_;
  Heritage heritage_;
  std::string named_;                      // the temporary name while the file has one
  std::unique_ptr<StopSignalsHeld> held_;  // declared after named_: released after it is gone
  RenameSync rename_sync_;
  bool committed_ = false;
};

// Appends the components of tail to *pending in front of what is left.
void push_components(const std::string& tail, std::vector<std::string>* pending) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= tail.size()) {
    std::size_t next = tail.find('/', pos);
    if (next == std::string::npos) next = tail.size();
    if (next > pos) parts.push_back(tail.substr(pos, next - pos));
    pos = next + 1;
  }
  pending->insert(pending->end(), parts.rbegin(), parts.rend());
}

}  // namespace

// Walks the path one component at a time, as the system would, and judges
// every link on the way: in a shared folder a link of another user, to the
// file or to a folder above it, may have been planted to point root's
// writes at another file.
FileError resolve_trusted_path(const std::string& path, std::string* resolved) {
  std::string done = !path.empty() && path[0] == '/' ? "/" : "";
  std::vector<std::string> pending;  // what is left, the next component last
  push_components(path, &pending);
  int links = 0;
  bool missing = false;  // below a missing component nothing is looked at
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    std::string next = done.empty() ? part : done + (done.back() == '/' ? "" : "/") + part;
    struct stat st;
    if (missing || part == "." || part == ".." || ::lstat(next.c_str(), &st) != 0) {
      if (!missing && part != "." && part != ".." && errno != ENOENT) return cause_of(errno);
      missing = missing || (part != "." && part != "..");
      done = next;
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return FileError::UntrustedLink;
    if (++links > 40) return FileError::Failed;
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = ::readlink(next.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size() - 1) return FileError::Failed;
    std::string to(buffer.data(), static_cast<std::size_t>(n));
    if (to[0] == '/') done = "/";
    push_components(to, &pending);
  }
  *resolved = done.empty() ? "." : done;
  return FileError::None;
}

Opened<Replacement> RealFileSystem::begin_replace(const std::string& path,
                                                  const NewFileAccess& access,
                                                  RenameSync rename_sync) {
  std::string target;
  if (FileError error = resolve_trusted_path(find_on_disk(path), &target);
      error != FileError::None) {
    return error;
  }

  Heritage heritage{};
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FileError::NotRegular;
    // DOS's read-only attribute, for a device or FIFO as for a file.
    if ((st.st_mode & 0222) == 0) return FileError::ReadOnly;
    if (!S_ISREG(st.st_mode)) {
      // A device or FIFO is written into, never replaced; a FIFO that
      // nobody reads refuses rather than waits; a socket does not open.
      int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
      if (fd < 0) return cause_of(errno);
      auto direct = std::make_unique<DirectReplacement>(fd);
      if (::fstat(fd, &st) != 0) return cause_of(errno);
      if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) return FileError::NotRegular;
      if ((st.st_mode & 0222) == 0) return FileError::ReadOnly;
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return std::unique_ptr<Replacement>(std::move(direct));
    }
    heritage.mode = st.st_mode & 07777;
    heritage.owner = std::make_pair(st.st_uid, st.st_gid);
    heritage.old_file = true;
  } else if (errno != ENOENT) {
    return cause_of(errno);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    heritage.mode = 0666 & ~mask;
  }
  if (access.owner_only) {
    // Whoever owns the passwords owns their compiled copy.
    heritage.mode = 0600;
    heritage.owner_only = true;
    heritage.owner.reset();
    struct stat owner;
    if (!access.owner_of.empty() && ::stat(find_on_disk(access.owner_of).c_str(), &owner) == 0) {
      heritage.owner = std::make_pair(owner.st_uid, owner.st_gid);
    }
  }
  return FileReplacement::create(target, heritage, unnamed_new_files_, rename_sync);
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
