#include "platform/data_files.h"

namespace zenk {

namespace {

// The separator handed to the system: '\' on Windows, where a leading '/'
// is not everywhere taken for the root of the current drive, and '/' on
// POSIX systems, which know no other.
#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr char kOtherSeparator = '/';
#else
constexpr char kSeparator = '/';
constexpr char kOtherSeparator = '\\';
#endif

}  // namespace

std::string DataFiles::resolve_data_path(std::string_view name) const {
  std::string path;
  if (name.empty() || (name[0] != '/' && name[0] != '\\')) path = home_;
  std::size_t home_length = path.size();
  path += name;
  for (std::size_t i = home_length; i < path.size(); ++i) {
    if (path[i] == kOtherSeparator) path[i] = kSeparator;
  }
  return path;
}

const std::string& DataFiles::resolve_data_path_static(std::string_view name) {
  static_path_ = resolve_data_path(name);
  return static_path_;
}

}  // namespace zenk
