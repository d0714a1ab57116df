// Files in the browser: the disk is the session's folder in memory.

#include <cstdio>

#include "platform/file_system.h"

// The class's fields serve the halves on a disk; this one needs none of them.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "platform/web_session.h"

namespace zenk::platform {

Opened<File> RealFileSystem::open(const std::string& path, OpenMode mode) {
  return web::folder().open(path, mode);
}

Opened<Replacement> RealFileSystem::begin_replace(const std::string& path,
                                                  const NewFileAccess& access,
                                                  RenameSync rename_sync) {
  return web::folder().begin_replace(path, access, rename_sync);
}

namespace {

// The port trace, in the module's own memory (the page sets none).
class AppendFile final : public File {
 public:
  explicit AppendFile(std::FILE* file) : file_(file) {}
  ~AppendFile() override { std::fclose(file_); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  long read(char*, std::size_t) override { return -1; }
  bool write(const char* data, std::size_t size) override {
    return std::fwrite(data, 1, size, file_) == size && std::fflush(file_) == 0;
  }
  bool seek(std::uint64_t) override { return false; }

 private:
  std::FILE* file_;
};

}  // namespace

Opened<File> open_to_append(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return FileError::Failed;
  return std::unique_ptr<File>(std::make_unique<AppendFile>(file));
}

std::optional<FileStamp> RealFileSystem::modified(const std::string& path) {
  return web::folder().modified(path);
}

bool RealFileSystem::remove(const std::string& path) { return web::folder().remove(path); }

std::string RealFileSystem::find_on_disk(const std::string& path) {
  for (const auto& [name, entry] : web::folder().files) {
    if (equal_ignoring_ascii_case(name, path)) return name;
  }
  return path;
}

}  // namespace zenk::platform
