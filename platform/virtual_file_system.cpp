#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace zenk::platform {

namespace {

class MemoryFile final : public File {
 public:
  MemoryFile(std::string& data, bool writable, std::optional<std::size_t> fail_after)
      : data_(data), writable_(writable), fail_after_(fail_after) {}

  long read(char* buffer, std::size_t size) override {
    if (fail_after_ && pos_ >= *fail_after_) return -1;
    if (pos_ >= data_.size()) return 0;
    std::size_t n = std::min(size, data_.size() - pos_);
    if (fail_after_) n = std::min(n, *fail_after_ - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }

  bool write(const char* data, std::size_t size) override {
    if (!writable_) return false;
    if (data_.size() < pos_ + size) data_.resize(pos_ + size, '\0');
    std::memcpy(data_.data() + pos_, data, size);
    pos_ += size;
    return true;
  }

  bool seek(std::uint64_t offset) override {
    pos_ = static_cast<std::size_t>(offset);
    return true;
  }

 private:
  std::string& data_;
  bool writable_;
  std::optional<std::size_t> fail_after_;
  std::size_t pos_ = 0;
};

}  // namespace

void VirtualFileSystem::add(const std::string& path, std::string data,
                            std::optional<FileStamp> stamp) {
  Entry& e = files[path];
  e.data = std::move(data);
  e.stamp = stamp;
}

VirtualFileSystem::Entry* VirtualFileSystem::find(const std::string& path) {
  auto it = files.find(path);
  if (it != files.end()) return &it->second;
  for (auto& [name, entry] : files) {
    if (equal_ignoring_ascii_case(name, path)) return &entry;
  }
  return nullptr;
}

std::unique_ptr<File> VirtualFileSystem::open(const std::string& path, OpenMode mode) {
  Entry* e = find(path);
  if (e == nullptr) return nullptr;
  if (mode == OpenMode::Update && e->read_only) return nullptr;
  return std::make_unique<MemoryFile>(e->data, mode == OpenMode::Update && !fail_writes_,
                                      fail_reads_after_);
}

bool VirtualFileSystem::replace_file(const std::string& path, std::span<const std::uint8_t> data,
                                     bool owner_only) {
  if (fail_writes_) return false;
  Entry* e = find(path);
  if (e == nullptr) {
    e = &files[path];
    e->owner_only = owner_only;
  }
  e->data.assign(reinterpret_cast<const char*>(data.data()), data.size());
  return true;
}

std::optional<FileStamp> VirtualFileSystem::modified(const std::string& path) {
  Entry* e = find(path);
  if (e == nullptr) return std::nullopt;
  return e->stamp;
}

bool VirtualFileSystem::remove(const std::string& path) {
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->first == path) { files.erase(it); return true; }
  }
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (equal_ignoring_ascii_case(it->first, path)) { files.erase(it); return true; }
  }
  return false;
}

}  // namespace zenk::platform
