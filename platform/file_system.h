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
};

// Only regular files open; a device, FIFO, socket or folder is taken for a
// missing file, and opening one never blocks.
enum class OpenMode {
  Read,    // existing file, reading only
  Update,  // existing file, reading and writing, never truncated; a file
           // without any write permission bit (DOS's read-only attribute)
           // does not open, whoever runs the program
};

// The new contents of a file, written beside it. commit() puts them in the
// file's place in one step; until then, and when commit() fails, the old file
// is untouched, and a replacement dropped without commit() leaves nothing
// behind. The new bytes can be read back through read() and seek(), before
// and after commit(). An existing target that is not a regular file (a
// device, a FIFO) is written into directly and commit() only ends the write.
class Replacement : public File {
 public:
  virtual bool commit() = 0;
  // Writes the bytes of source from offset to its end. This reads and
  // writes through buffer; an implementation may copy inside the system.
  virtual bool copy_rest_of(File& source, std::uint64_t offset, std::span<char> buffer);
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

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode) = 0;
  // Starts replacing the file at path, or returns nullptr when it may not
  // be replaced: a folder; a file without any write permission bit; a
  // symbolic link that belongs neither to the user running the program nor
  // to root (links are followed otherwise, and the file they name is
  // replaced). The new file keeps the old one's permission bits (and owner
  // and group where allowed); with owner_only it is owner-only (0600),
  // whatever the old file allowed. A new file gets the usual permissions.
  virtual std::unique_ptr<Replacement> begin_replace(const std::string& path, bool owner_only,
                                                     RenameSync rename_sync) = 0;
  // The whole of data through begin_replace, the rename synced: either the
  // new bytes are in place or the old file is untouched.
  bool replace_file(const std::string& path, std::span<const std::uint8_t> data, bool owner_only);
  virtual std::optional<FileStamp> modified(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
};

// Equal under ASCII case folding (a-z, A-Z only).
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// The real disk.
class RealFileSystem final : public FileSystem {
 public:
  // New files stay unnamed until commit() where the file system allows it;
  // tests turn that off to try the named temporary file every file system
  // offers.
  explicit RealFileSystem(bool unnamed_new_files = true) : unnamed_new_files_(unnamed_new_files) {}

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  std::unique_ptr<Replacement> begin_replace(const std::string& path, bool owner_only,
                                             RenameSync rename_sync) override;
  std::optional<FileStamp> modified(const std::string& path) override;
  bool remove(const std::string& path) override;

  // The path with every component that exists under another case replaced
  // by the name on disk; components that do not exist are kept as given.
  static std::string find_on_disk(const std::string& path);

 private:
  bool unnamed_new_files_;
};

// Files held in memory, for tests. Names are matched like on the disk: an
// exact match first, else one equal under ASCII case folding.
class VirtualFileSystem final : public FileSystem {
 public:
  struct Entry {
    std::string data;
    bool read_only = false;
    bool owner_only = false;
    std::optional<FileStamp> stamp;
    bool special = false;  // a device or FIFO: opens for no reading, written
                           // into rather than replaced
    // The times of the file's version, counted up by every write. A test
    // that edits data itself counts the edit or not.
    std::int64_t changes = 0;
  };

  void add(const std::string& path, std::string data, std::optional<FileStamp> stamp = {});
  Entry* find(const std::string& path);
  void fail_writes(bool fail) { fail_writes_ = fail; }
  // Reads of every file opened from now on fail once this many bytes of
  // it have been read.
  void fail_reads_after(std::size_t bytes) { fail_reads_after_ = bytes; }
  // Called before every read of a file opened from here, with its path:
  // a test plays a second program that writes the file meanwhile.
  std::function<void(const std::string& path)> before_read;

  // Write-like operations (a write, a commit, a remove) are counted from 1.
  // At the n-th one, Fail makes that operation fail; Kill stops the program
  // as a kill would: the files are frozen as they stand before that
  // operation, and it and every later one fail and change nothing.
  enum class Stop { Fail, Kill };
  void stop_at(std::size_t n, Stop how) {
    stop_at_ = n;
    stop_how_ = how;
  }
  std::size_t write_operations() const { return operations_; }
  bool killed() const { return killed_; }

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  std::unique_ptr<Replacement> begin_replace(const std::string& path, bool owner_only,
                                             RenameSync rename_sync) override;
  std::optional<FileStamp> modified(const std::string& path) override;
  bool remove(const std::string& path) override;

  std::map<std::string, Entry> files;

  // True when the next write-like operation may go ahead (counts it).
  bool allow_write_operation();

 private:
  bool fail_writes_ = false;
  std::optional<std::size_t> fail_reads_after_;
  std::size_t operations_ = 0;
  std::optional<std::size_t> stop_at_;
  Stop stop_how_ = Stop::Fail;
  bool killed_ = false;
};

}  // namespace zenk::platform
