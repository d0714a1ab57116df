// Files in the browser: the disk is the session's folder in memory.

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
