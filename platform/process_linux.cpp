/*
 * Finds the program's home folder on Linux. The four-argument find_home_directory holds the rules:
 * an invoked path containing a slash, then a PATH search for a bare name, then the program's own
 * file, then the working directory. The one-argument form gathers the real inputs from PATH,
 * getcwd and /proc/self/exe. same_folder compares folders by stat identity.
 */
#include "platform/process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zenk::platform {

namespace {

// No slash means the current folder: "zenk" gives "./", and "/opt/radio/zenk" gives "/opt/radio/".
std::string directory_with_slash(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

// Joins without normalising, so "./zenk" under "/home/op/" stays "/home/op/./zenk"; an empty path
// gives cwd with a trailing slash.
std::string absolute(std::string_view path, std::string_view cwd) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  std::string result(cwd);
  if (result.empty() || result.back() != '/') result += '/';
  result += path;
  return result;
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to an executable file also counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string current_directory() {
  std::vector<char> buffer(4096);
  // Any failure doubles the buffer; once it is past 1 MiB the search gives up with "/".
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string own_executable() {
  std::vector<char> buffer(4096);
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string find_home_directory(std::string_view invoked_as, std::string_view cwd,
                                std::string_view search_path, std::string_view self_exe) {
  // Any slash counts, relative or absolute, and the path is then used as given.
  if (invoked_as.find('/') != std::string_view::npos) {
    return directory_with_slash(absolute(invoked_as, cwd));
  }
  if (!invoked_as.empty()) {
    std::size_t start = 0;
    // "<=" keeps the empty entry after a trailing colon; "/a::/b" tries "/a", "." and "/b", and
    // the loop ends once start passes the end.
    while (start <= search_path.size()) {
      std::size_t end = search_path.find(':', start);
      if (end == std::string_view::npos) end = search_path.size();
      std::string_view dir = search_path.substr(start, end - start);
      // An empty entry means the working directory, giving "cwd/./zenk".
      std::string candidate = absolute(dir.empty() ? "." : dir, cwd);
      if (candidate.back() != '/') candidate += '/';
      candidate += invoked_as;
      if (is_executable_file(candidate)) return directory_with_slash(candidate);
      start = end + 1;
    }
  }
  // Reached for an empty name, or for a bare name not found on any PATH entry.
  if (!self_exe.empty()) return directory_with_slash(std::string(self_exe));
  return absolute("", cwd);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  if (argc <= 0) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string find_home_directory(const char* argv0) {
  const char* path = std::getenv("PATH");
  // A null argv0 becomes empty, so the PATH search is skipped.
  return find_home_directory(argv0 ? argv0 : "", current_directory(), path ? path : "",
                             own_executable());
}

bool same_folder(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  // Device and inode identify the folder, so another spelling or a link matches; a file or a
  // missing path is never equal.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         S_ISDIR(first.st_mode) && S_ISDIR(second.st_mode) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// A terminal outlives the program.
void wait_if_console_closes_with_us() {}

}  // namespace zenk::platform
