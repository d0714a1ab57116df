#pragma once
// Files as MS-DOS gave them to the terminal's tools: names are found without
// regard to ASCII case, component by component, an exact match first.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace zenk::platform {

// Why a file did not open or could not be replaced. Each cause has one text
// of the project's own, the same on every platform.
enum class FileError {
  None,
  NotFound,       // no such file, or a folder on the way missing
  NotRegular,     // a folder, device, FIFO or socket where a file was wanted
  ReadOnly,       // no write permission bit (DOS's read-only attribute)
  Denied,         // the system refused access
  UntrustedLink,  // a symbolic link of another user on the way
  ForeignOwner,   // a device or FIFO of another user, for a file meant for
                  // its owner alone
  NoSpace,        // the disk or the quota is full
  Failed,         // any other failure of the system
};

// "No such file or directory" and the like, for messages.
const char* describe(FileError error);

// An open file or the cause that kept it from opening. Tests and converts
// like the unique_ptr it holds.
template <class T>
class Opened {
 public:
  Opened(std::unique_ptr<T> file) : file_(std::move(file)) {
    if (!file_) error_ = FileError::Failed;
  }
  Opened(FileError error) : error_(error) {}
  template <class U>
  Opened(Opened<U>&& other) : file_(other.take()), error_(other.error()) {}

  explicit operator bool() const { return file_ != nullptr; }
  T* operator->() const { return file_.get(); }
  T& operator*() const { return *file_; }
  FileError error() const { return error_; }
  std::unique_ptr<T> take() { return std::move(file_); }
  template <class U>
  operator std::unique_ptr<U>() && {
    return std::move(file_);
  }
  friend bool operator==(const Opened& opened, std::nullptr_t) { return opened.file_ == nullptr; }

 private:
  std::unique_ptr<T> file_;
  FileError error_ = FileError::None;
};

// One state of a file on the disk: which file it is, its size and the
// times of its last write and last change, as exactly as the system keeps
// them. A file written in between shows another version, unless every
// write fell within one tick of the system's clock and kept the size.
struct FileVersion {
  std::uint64_t volume = 0, file = 0;  // which file, whatever its name
  std::uint64_t size = 0;
  std::int64_t written = 0, changed = 0;  // times, in the system's own units
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// Who owns a file, in the system's numbers.
struct FileOwner {
  std::uint32_t user = 0, group = 0;
};

// An open file. Positions are real byte offsets.
class File {
 public:
  virtual ~File() = default;
  // Bytes read, 0 at the end, -1 on an error.
  virtual long read(char* buffer, std::size_t size) = 0;
  // True when every byte was written.
  virtual bool write(const char* data, std::size_t size) = 0;
  virtual bool seek(std::uint64_t offset) = 0;
  // The file's state now; nullopt where it cannot be told.
  virtual std::optional<FileVersion> version() { return std::nullopt; }
  // Who owns the file that is open; nullopt where the system does not say.
  virtual std::optional<FileOwner> owner() { return std::nullopt; }
};

// Only regular files open; a device, FIFO, socket or folder is taken for a
// missing file, and opening one never blocks.
enum class OpenMode {
  Read,    // existing file, reading only
  Update,  // existing file, reading and writing, never truncated; a file
           // without any write permission bit (DOS's read-only attribute)
           // is refused before it is opened, whoever runs the program
};

// The new contents of a file, written beside it. commit() puts them in the
// file's place in one step; until then, and when commit() fails, the old file
// is untouched, and a replacement dropped without commit() leaves nothing
// behind. The new bytes can be read back through read() and seek(), before
// and after commit(). An existing target that is not a regular file (a
// device, a FIFO) is written into directly and commit() only ends the write.
// commit() carries the old file's metadata over to the new one first (see
// FileSystem::begin_replace); what cannot be carried over fails the commit.
class Replacement : public File {
 public:
  virtual bool commit() = 0;
  // Writes the bytes of source from offset to its end. This reads and
  // writes through buffer; an implementation may copy inside the system.
  virtual bool copy_rest_of(File& source, std::uint64_t offset, std::span<char> buffer);
  // A look that commit() takes after every sync, immediately before the
  // new file takes the old one's place: when it answers false, commit()
  // fails and the old file stays. Devices and FIFOs, written directly,
  // take no look.
  void set_last_look(std::function<bool()> look) { last_look_ = std::move(look); }

 protected:
  bool last_look() const { return !last_look_ || last_look_(); }

 private:
  std::function<bool()> last_look_;
};

// Last-write time in local time.
struct FileStamp {
  int year, month, day, hour, minute, second;
};

// Whether commit() also syncs the folder after the rename. The new file's
// bytes are synced before the rename either way, so a crash leaves the old
// file or the new one, each complete; syncing the folder makes the rename
// itself outlast a crash as soon as commit() returns.
enum class RenameSync {
  Folder,  // commit() returns once the rename is on the disk
  Lazy,    // the system writes the rename out in its own time
};

// Who owns and may read a new file.
struct NewFileAccess {
  // Readable and writable by its owner alone (0600), with no access-list
  // entry for anyone else, whatever the old file allowed.
  bool owner_only = false;
  // With owner_only: the file whose owner and group the new file takes
  // where the process may set them (else it keeps the process's own); empty
  // for the process's own.
  std::string owner_of;
  // With owner_only: that file's owner as the open file told it, which
  // wins over a second look at owner_of by name (the name may have been
  // given to another file since it was read).
  std::optional<FileOwner> owner = std::nullopt;
  // Only a regular file is replaced: a device or FIFO under the name is
  // refused rather than written into (a file edited in place, such as the
  // help file, never goes into a device that has taken its name).
  bool regular_only = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual Opened<File> open(const std::string& path, OpenMode mode) = 0;
  // Starts replacing the file at path, or gives the cause when it may not
  // be replaced: a folder; a file, device or FIFO without any write
  // permission bit; a symbolic link anywhere on the path (a folder's too)
  // that belongs neither to the user running the program nor to root
  // (links are followed otherwise, and the file they name is replaced).
  // The new file keeps the old one's permission bits, owner and group
  // where allowed, and the extended attributes and access list the process
  // may read and set; one of those that cannot be kept fails the commit.
  // access.owner_only overrides the permissions and the owner. A new file
  // gets the usual permissions.
  virtual Opened<Replacement> begin_replace(const std::string& path, const NewFileAccess& access,
                                            RenameSync rename_sync) = 0;
  Opened<Replacement> begin_replace(const std::string& path, bool owner_only,
                                    RenameSync rename_sync) {
    NewFileAccess access;
    access.owner_only = owner_only;
    return begin_replace(path, access, rename_sync);
  }
  // The whole of data through begin_replace, the rename synced: either the
  // new bytes are in place or the old file is untouched.
  FileError replace_file(const std::string& path, std::span<const std::uint8_t> data,
                         const NewFileAccess& access);
  virtual std::optional<FileStamp> modified(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
};

// Opens a file to append lines to, made when missing, under the rules of
// a written file: no link of another user on the way, nothing without a
// write permission bit, a device or FIFO written into (a FIFO that nobody
// reads refuses at once), no folder or socket. Never blocks.
Opened<File> open_to_append(const std::string& path);

// Equal under ASCII case folding (a-z, A-Z only).
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// The real disk.
class RealFileSystem final : public FileSystem {
 public:
  // New files stay unnamed until commit() where the file system allows it;
  // tests turn that off to try the named temporary file every file system
  // offers.
  explicit RealFileSystem(bool unnamed_new_files = true) : unnamed_new_files_(unnamed_new_files) {}

  using FileSystem::begin_replace;
  Opened<File> open(const std::string& path, OpenMode mode) override;
  Opened<Replacement> begin_replace(const std::string& path, const NewFileAccess& access,
                                    RenameSync rename_sync) override;
  std::optional<FileStamp> modified(const std::string& path) override;
  bool remove(const std::string& path) override;

  // The path with every component that exists under another case replaced
  // by the name on disk; components that do not exist are kept as given.
  static std::string find_on_disk(const std::string& path);

 private:
  bool unnamed_new_files_;
};

}  // namespace zenk::platform
