/*
 * Holds the platform-independent parts of the file layer: ASCII case comparison, the default
 * buffered copy for a Replacement, whole-file replacement built on begin_replace, and a message
 * for each FileError. replace_file runs begin_replace, one write of all the data, then commit, in
 * that order.
 */
#include "platform/file_system.h"

namespace zenk::platform {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a-z is folded, by subtracting 0x20; bytes above 0x7F, such as those of UTF-8, must
    // match exactly.
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool Replacement::copy_rest_of(File& source, std::uint64_t offset, std::span<char> buffer) {
  if (!source.seek(offset)) return false;
  for (;;) {
    // A short read just loops; -1 fails the copy and 0 marks the end of source.
    long n = source.read(buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write(buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

FileError FileSystem::replace_file(const std::string& path, std::span<const std::uint8_t> data,
                                   const NewFileAccess& access) {
  // RenameSync::Folder, so a return of None means the rename itself is on the disk.
  Opened<Replacement> file = begin_replace(path, access, RenameSync::Folder);
  if (!file) return file.error();
  // When the write fails, commit never runs and the dropped Replacement leaves the old file
  // untouched.
  if (!file->write(reinterpret_cast<const char*>(data.data()), data.size()) || !file->commit()) {
    return FileError::Failed;
  }
  return FileError::None;
}

const char* describe(FileError error) {
  switch (error) {
    case FileError::None: return "No error";
    case FileError::NotFound: return "No such file or directory";
    case FileError::NotRegular: return "Not a regular file";
    case FileError::ReadOnly: return "Read-only file";
    case FileError::Denied: return "Permission denied";
    case FileError::UntrustedLink: return "Symbolic link owned by another user";
    case FileError::ForeignOwner: return "Device or FIFO owned by another user";
    case FileError::NoSpace: return "No space left on device";
    // Failed falls out of the switch to the generic text, as any value outside the enumerators
    // would.
    case FileError::Failed: break;
  }
  return "Input/output error";
}

}  // namespace zenk::platform
