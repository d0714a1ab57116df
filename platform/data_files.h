#pragma once
// Where the data files live: the home directory (the folder of the program,
// or of the link it was started through) and the names resolved against it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zenk {

class DataFiles {
 public:
  DataFiles(platform::FileSystem& fs, std::string home) : fs_(fs), home_(std::move(home)) {}

  // A name beginning with '/' or '\' is taken as it is; any other name is
  // appended to the home directory. Both separate folders: every one
  // becomes '/' on POSIX systems and '\' on Windows.
  std::string resolve_data_path(std::string_view name) const;

  // One shared buffer that the next call overwrites, for the help indexer.
  const std::string& resolve_data_path_static(std::string_view name);

  // A name with a drive letter (any colon) names no file: DOS put it behind
  // the home directory too, where it never opened. The home directory
  // itself may hold colons.
  static bool names_a_file(std::string_view name) {
    return name.find(':') == std::string_view::npos;
  }

  platform::Opened<platform::File> open_data_file(std::string_view name,
                                                  platform::OpenMode mode) const {
    if (!names_a_file(name)) return platform::FileError::NotFound;
    return fs_.open(resolve_data_path(name), mode);
  }

  // Replaces the data file as a whole (see FileSystem::replace_file). With
  // private_to set the new file is owner-only and takes the owner of that
  // data file: private_owner where the file read told it.
  platform::FileError replace_data_file(
      std::string_view name, std::span<const std::uint8_t> data,
      std::optional<std::string_view> private_to,
      std::optional<platform::FileOwner> private_owner = {}) const {
    if (!names_a_file(name)) return platform::FileError::NotFound;
    platform::NewFileAccess access;
    if (private_to) {
      access.owner_only = true;
      access.owner_of = resolve_data_path(*private_to);
      access.owner = private_owner;
    }
    return fs_.replace_file(resolve_data_path(name), data, access);
  }

  platform::FileSystem& fs() const { return fs_; }
  const std::string& home() const { return home_; }

 private:
  platform::FileSystem& fs_;
  std::string home_;
  std::string static_path_;
};

}  // namespace zenk
