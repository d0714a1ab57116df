#pragma once
// Files as MS-DOS gave them to the terminal's tools: names are found without
// regard to ASCII case, component by component, an exact match first.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace zenk::platform {

// An open file. Positions are real byte offsets.
class File {
 public:
  virtual ~File() = default;
  // Bytes read, 0 at the end, -1 on an error.
  virtual long read(char* buffer, std::size_t size) = 0;
  // True when every byte was written.
  virtual bool write(const char* data, std::size_t size) = 0;
  virtual bool seek(std::uint64_t offset) = 0;
};

enum class OpenMode {
  Read,    // existing file, reading only
  Update,  // existing file, reading and writing, never truncated; a
           // read-only file does not open
};

// Last-write time in local time.
struct FileStamp {
  int year, month, day, hour, minute, second;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode) = 0;
  // Replaces the file's contents as a whole: either the new bytes are in
  // place or the old file is untouched. A new file gets owner-only
  // permissions when owner_only is set; an existing one keeps its own.
  virtual bool replace_file(const std::string& path, std::span<const std::uint8_t> data,
                            bool owner_only) = 0;
  virtual std::optional<FileStamp> modified(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
};

// Equal under ASCII case folding (a-z, A-Z only).
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// The real disk.
class RealFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  bool replace_file(const std::string& path, std::span<const std::uint8_t> data,
                    bool owner_only) override;
  std::optional<FileStamp> modified(const std::string& path) override;
  bool remove(const std::string& path) override;

  // The path with every component that exists under another case replaced
  // by the name on disk; components that do not exist are kept as given.
  static std::string find_on_disk(const std::string& path);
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
  };

  void add(const std::string& path, std::string data, std::optional<FileStamp> stamp = {});
  Entry* find(const std::string& path);
  void fail_writes(bool fail) { fail_writes_ = fail; }
  // Reads of every file opened from now on fail once this many bytes of
  // it have been read.
  void fail_reads_after(std::size_t bytes) { fail_reads_after_ = bytes; }

  std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
  bool replace_file(const std::string& path, std::span<const std::uint8_t> data,
                    bool owner_only) override;
  std::optional<FileStamp> modified(const std::string& path) override;
  bool remove(const std::string& path) override;

  std::map<std::string, Entry> files;

 private:
  bool fail_writes_ = false;
  std::optional<std::size_t> fail_reads_after_;
};

}  // namespace zenk::platform
