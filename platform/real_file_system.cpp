/*
 * Maps a path written in any ASCII letter case onto the names actually on disk, then opens,
 * replaces, dates or removes the file found. Each public method first passes its path through
 * find_on_disk. That function walks the path one component at a time: it keeps a name that exists
 * and otherwise looks for a directory entry that matches it ignoring case. open returns a
 * PosixFile that owns its descriptor and closes it when destroyed. replace_file writes the new
 * bytes under a hidden temporary name beside the target, then renames that file over the target.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/file_system.h"

namespace zenk::platform {

namespace {

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  // Retries only a read interrupted by a signal; otherwise returns the byte count, 0 at end of
  // file, or -1.
  long read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR) continue;
      return static_cast<long>(n);
    }
  }

  // A write may take fewer bytes than asked, so the loop advances past what was written; a
  // non-EINTR error returns false, possibly after part was written.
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

 private:
  int fd_;
};

bool exists(const std::string& path) {
  struct stat st;
  // lstat, so a dangling link counts as existing and its name is kept as given.
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name under ASCII case folding.
std::optional<std::string> match_in_directory(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  // The first match in readdir order wins when several entries differ only in case.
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
  // For example "a/b" gives "a", "/b" gives "/", and "b" gives ".".
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a to z are folded, to upper case; every other byte must match exactly.
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string RealFileSystem::find_on_disk(const std::string& path) {
  std::string result;
  std::size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool searching = true;
  // Using <= reaches the component after the last slash. For example, with "/foo/Bar" on disk,
  // "/Foo/bar" becomes "/foo" and then "/foo/Bar".
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string dir = result.empty() ? std::string(".") : result;
    std::string candidate = result;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    // "." and ".." are kept literally; once a component is missing, later ones are appended
    // unchanged.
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

std::unique_ptr<File> RealFileSystem::open(const std::string& path, OpenMode mode) {
  std::string real = find_on_disk(path);
  // Opened without waiting, so that a FIFO cannot block the open; only a
  // regular file is taken (a FIFO, a device or a directory would never end
  // or never begin).
  int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(real.c_str(), flags);
  if (fd < 0) return nullptr;
  struct stat st;
  // Once the type is confirmed, blocking mode is restored so that reads wait normally.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd);
}

bool RealFileSystem::replace_file(const std::string& path, std::span<const std::uint8_t> data,
                                  bool owner_only) {
  std::string target = find_on_disk(path);
  // A link is followed, so the file it names is replaced, not the link.
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  mode_t mode;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    // Keeps the existing file's permission bits, including the set-ID and sticky bits.
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = owner_only ? 0600 : (0666 & ~mask);
  }

  std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  // For example, "/d/f" gives "/d/.f.XXXXXX"; mkstemp fills in the X's and creates the file 0600.
  std::string temp = directory_of(target) + "/." + name + ".XXXXXX";
  std::vector<char> temp_name(temp.begin(), temp.end());
  temp_name.push_back('\0');
  int fd = ::mkstemp(temp_name.data());
  if (fd < 0) return false;

  PosixFile file(fd);
  // Short-circuit order: the mode is set only after the bytes are written, and the rename comes
  // last, so the target changes only once the new file is complete.
  bool ok = file.write(reinterpret_cast<const char*>(data.data()), data.size()) &&
            ::fchmod(fd, mode) == 0 && ::rename(temp_name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(temp_name.data());
  return ok;
}

std::optional<FileStamp> RealFileSystem::modified(const std::string& path) {
  struct stat st;
  if (::stat(find_on_disk(path).c_str(), &st) != 0) return std::nullopt;
  std::tm local{};
  time_t t = st.st_mtime;
  if (::localtime_r(&t, &local) == nullptr) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0.
  return FileStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool RealFileSystem::remove(const std::string& path) {
  return ::unlink(find_on_disk(path).c_str()) == 0;
}

}  // namespace zenk::platform
