/*
 * Keeps files in memory for tests and injects the faults a disk can show. MemoryFile writes
 * straight into its entry's data, while MemoryReplacement gathers bytes of its own and stores them
 * under the name only on commit; both use a MemoryCursor for the position. Every write, commit and
 * remove first passes allow_write_operation, which counts it and can fail it or freeze the files.
 * Names are looked up exactly first, then under ASCII case folding.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/virtual_file_system.h"

namespace zenk::platform {

long MemoryCursor::read(std::string_view data, char* buffer, std::size_t size,
                        std::optional<std::size_t> fail_after) {
  // The failure check comes before the end check, so a read at or past fail_after gives -1 even at
  // the end of the data.
  if (fail_after && pos_ >= *fail_after) return -1;
  if (pos_ >= data.size()) return 0;
  std::size_t n = std::min(size, data.size() - pos_);
  // A read is cut short at fail_after. With fail_after 10, pos 8 and size 16, it returns 2 bytes,
  // and the next call returns -1.
  if (fail_after) n = std::min(n, *fail_after - pos_);
  std::memcpy(buffer, data.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

void MemoryCursor::write(std::string& data, const char* bytes, std::size_t size) {
  if (pos_ == data.size()) {
    data.append(bytes, size);  // the usual case, without filling first
  } else {
    // A write past the end fills the gap with NUL bytes. With size 4, pos 6 and 2 bytes, data
    // grows to 8 and bytes 4 and 5 are NUL.
    if (data.size() < pos_ + size) data.resize(pos_ + size, '\0');
    std::memcpy(data.data() + pos_, bytes, size);
  }
  pos_ += size;
}

namespace {

class MemoryFile final : public File {
 public:
  MemoryFile(VirtualFileSystem& fs, std::string path, VirtualFileSystem::Entry& entry,
             bool writable, std::optional<std::size_t> fail_after)
      : fs_(fs),
        path_(std::move(path)),
        entry_(entry),
        data_(entry.data),
        writable_(writable),
        fail_after_(fail_after) {}

  // data_ refers to the entry's own data, so whatever before_read changes is seen by this same
  // read.
  long read(char* buffer, std::size_t size) override {
    if (fs_.before_read) fs_.before_read(path_);
    return cursor_.read(data_, buffer, size, fail_after_);
  }

  bool write(const char* data, std::size_t size) override {
    // writable_ is tested first, so a write through a file opened for reading is refused without
    // counting as a write operation.
    if (!writable_ || !fs_.allow_write_operation()) return false;
    cursor_.write(data_, data, size);
    ++entry_.changes;
    return true;
  }

  bool seek(std::uint64_t offset) override {
    cursor_.seek(offset);
    return true;
  }

  std::optional<FileVersion> version() override {
    return FileVersion{0, reinterpret_cast<std::uintptr_t>(&entry_), data_.size(), entry_.changes,
                       entry_.changes};
  }

 private:
  VirtualFileSystem& fs_;
  std::string path_;
  VirtualFileSystem::Entry& entry_;
  std::string& data_;
  bool writable_;
  std::optional<std::size_t> fail_after_;
  MemoryCursor cursor_;
};

// The new bytes live here until commit() stores them under the name.
class MemoryReplacement final : public Replacement {
 public:
  MemoryReplacement(VirtualFileSystem& fs, std::string path, bool owner_only,
                    std::optional<std::string> owner, bool fail)
      : fs_(fs),
        path_(std::move(path)),
        owner_only_(owner_only),
        owner_(std::move(owner)),
        fail_(fail) {}

  long read(char* buffer, std::size_t size) override {
    return cursor_.read(data_, buffer, size, std::nullopt);
  }

  bool write(const char* data, std::size_t size) override {
    if (!fs_.allow_write_operation()) return false;
    cursor_.write(data_, data, size);
    return true;
  }

  bool seek(std::uint64_t offset) override {
    cursor_.seek(offset);
    return true;
  }

  bool commit() override {
    VirtualFileSystem::Entry* e = fs_.find(path_);
    // The operation is counted only when fail_ and metadata_unkeepable let the commit go on.
    if (fail_ || (e != nullptr && e->metadata_unkeepable) || !fs_.allow_write_operation()) {
      return false;
    }
    if (e == nullptr) e = &fs_.files[path_];
    e->data = data_;
    ++e->changes;
    // A device or FIFO keeps its own owner and access; only its data is written.
    if (owner_only_ && !e->special) e->owner_only = true;
    if (owner_ && !e->special) e->owner = *owner_;
    return true;
  }

 private:
  VirtualFileSystem& fs_;
  std::string path_;
  bool owner_only_;
  std::optional<std::string> owner_;
  bool fail_;
  std::string data_;
  MemoryCursor cursor_;
};

// The name a path is kept under. Windows takes '\\' and '/' alike, and so
// do the files in memory of a Windows build: they are kept with '/'.
std::string stored_name(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

}  // namespace

bool VirtualFileSystem::allow_write_operation() {
  // Refused operations are counted too, so write_operations counts every attempt. With stop_at(3,
  // Stop::Fail) only the third fails; with Stop::Kill the third and every later one fail.
  ++operations_;
  if (killed_) return false;
  if (stop_at_ && *stop_at_ == operations_) {
    killed_ = stop_how_ == Stop::Kill;
    return false;
  }
  return true;
}

void VirtualFileSystem::add(const std::string& given, std::string data,
                            std::optional<FileStamp> stamp) {
  // Replaces the data and stamp but keeps an existing entry's other fields, such as read_only or
  // refuse.
  Entry& e = files[stored_name(given)];
  e.data = std::move(data);
  e.stamp = stamp;
}

VirtualFileSystem::Entry* VirtualFileSystem::find(const std::string& given) {
  const std::string path = stored_name(given);
  auto it = files.find(path);
  if (it != files.end()) return &it->second;
  // When several names match under folding, the first in map order is taken.
  for (auto& [name, entry] : files) {
    if (equal_ignoring_ascii_case(name, path)) return &entry;
  }
  return nullptr;
}

Opened<File> VirtualFileSystem::open(const std::string& path, OpenMode mode) {
  Entry* e = find(path);
  if (e == nullptr) return FileError::NotFound;
  if (e->special) return FileError::NotRegular;
  if (mode == OpenMode::Update && e->read_only) return FileError::ReadOnly;
  // fail_writes_ is read here, at open time, so turning it on later does not affect files already
  // open.
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(
      *this, path, *e, mode == OpenMode::Update && !fail_writes_, fail_reads_after_));
}

Opened<Replacement> VirtualFileSystem::begin_replace(const std::string& path,
                                                     const NewFileAccess& access, RenameSync) {
  Entry* e = find(path);
  // refuse is checked before read_only and wins when both are set.
  if (e != nullptr && e->refuse) return *e->refuse;
  if (e != nullptr && e->read_only) return FileError::ReadOnly;
  // An existing file keeps the name it has, whatever the case asked for.
  std::string name = stored_name(path);
  for (auto& [stored, entry] : files) {
    if (&entry == e) name = stored;
  }
  // A private file takes the owner of the file named for it, and else the
  // process's own ("" here).
  std::optional<std::string> owner;
  if (access.owner_only) {
    // An empty owner_of, or one that is not found, gives the process's own owner, the empty
    // string.
    Entry* owner_file = access.owner_of.empty() ? nullptr : find(access.owner_of);
    owner = owner_file != nullptr ? owner_file->owner : std::string();
  }
  // fail_writes_ is kept by the replacement, so its writes still succeed and only its commit
  // fails.
  return std::unique_ptr<Replacement>(std::make_unique<MemoryReplacement>(
      *this, name, access.owner_only, std::move(owner), fail_writes_));
}

std::optional<FileStamp> VirtualFileSystem::modified(const std::string& path) {
  Entry* e = find(path);
  if (e == nullptr) return std::nullopt;
  return e->stamp;
}

bool VirtualFileSystem::remove(const std::string& given) {
  const std::string path = stored_name(given);
  auto it = files.find(path);
  if (it == files.end()) {
    it = std::find_if(files.begin(), files.end(),
                      [&](const auto& f) { return equal_ignoring_ascii_case(f.first, path); });
  }
  // A name not found returns false without counting a write operation.
  if (it == files.end() || !allow_write_operation()) return false;
  files.erase(it);
  return true;
}

}  // namespace zenk::platform
