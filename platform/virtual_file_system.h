#pragma once
// Files held in memory, for tests, with the faults a disk can show.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zenk::platform {

// Reading, writing and positioning over bytes held elsewhere: the piece
// every file in memory is made of.
class MemoryCursor {
 public:
  // Reads from data at the position; fails (-1) once fail_after bytes of
  // it have been read.
  long read(std::string_view data, char* buffer, std::size_t size,
            std::optional<std::size_t> fail_after = std::nullopt);
  // Writes into data at the position, which grows it as needed.
  void write(std::string& data, const char* bytes, std::size_t size);
  void seek(std::uint64_t offset) { pos_ = static_cast<std::size_t>(offset); }

 private:
  std::size_t pos_ = 0;
};

// Names are matched like on the disk: an exact match first, else one equal
// under ASCII case folding.
class VirtualFileSystem final : public FileSystem {
 public:
  struct Entry {
    std::string data;
    bool read_only = false;
    bool owner_only = false;
    std::optional<FileStamp> stamp;
    bool special = false;  // a device or FIFO: opens for no reading, written
                           // into rather than replaced
    std::string owner;     // who owns the file, for the files that take it
    // Replacing the file fails its commit, as when its attributes cannot be
    // carried over to the new one.
    bool metadata_unkeepable = false;
    // Replacing the file fails for this cause (a link of another user on
    // the way, a denied access); reading it still works, as links are
    // followed for reading.
    std::optional<FileError> refuse;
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

  using FileSystem::begin_replace;
  Opened<File> open(const std::string& path, OpenMode mode) override;
  Opened<Replacement> begin_replace(const std::string& path, const NewFileAccess& access,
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
