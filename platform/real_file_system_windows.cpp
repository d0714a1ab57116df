// Files on Windows: wide-character calls throughout. Windows finds names
// without regard to case by itself, and takes '\' and '/' alike.

#include <windows.h>

#include <cstdio>

#include "platform/file_system.h"
#include "platform/windows_text.h"

namespace zenk::platform {

namespace {

class WindowsFile final : public File {
 public:
  explicit WindowsFile(HANDLE h) : h_(h) {}

  long read(char* buffer, std::size_t size) override {
    DWORD n = 0;
    DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::ReadFile(h_.get(), buffer, want, &n, nullptr)) return -1;
    return static_cast<long>(n);
  }

  bool write(const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      DWORD n = 0;
      if (!::WriteFile(h_.get(), data, chunk, &n, nullptr) || n == 0) return false;
      data += n;
      size -= n;
    }
    return true;
  }

  bool seek(std::uint64_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(h_.get(), to, nullptr, FILE_BEGIN) != 0;
  }

  HANDLE handle() const { return h_.get(); }

 private:
  Handle h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A security descriptor whose protected access list grants the current user
// alone, for a parameter file that holds the password lines.
class OwnerOnlyAccess {
 public:
  OwnerOnlyAccess() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    Handle token_handle(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, user_.data(), size, &size)) return;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid);
    acl_.resize(acl_size);
    PACL acl = reinterpret_cast<PACL>(acl_.data());
    ok_ = ::InitializeAcl(acl, acl_size, ACL_REVISION) &&
          ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
          ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
          ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
          ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
  OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;

  // Null when the descriptor could not be built.
  SECURITY_ATTRIBUTES* attributes() { return ok_ ? &attributes_ : nullptr; }

 private:
  bool ok_ = false;
  std::string user_;
  std::string acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
};

// The path with its last component as the name on disk, which may differ in
// case: replacing a file keeps the name it has.
std::wstring name_on_disk(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileW(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return path;
  ::FindClose(h);
  std::size_t separator = path.find_last_of(L"\\/");
  std::wstring folder = separator == std::wstring::npos ? L"" : path.substr(0, separator + 1);
  return folder + found.cFileName;
}

std::wstring folder_of(const std::wstring& path) {
  std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return L"";
  return path.substr(0, separator + 1);
}

// A new, empty file beside target that no other file has the name of.
HANDLE create_beside(const std::wstring& target, std::wstring& name, SECURITY_ATTRIBUTES* access) {
  std::wstring folder = folder_of(target);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[48];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L"~zenk%lu-%u.tmp",
                  static_cast<unsigned long>(::GetCurrentProcessId()),
                  static_cast<unsigned>(::GetTickCount() + attempt));
    name = folder + suffix;
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, access, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string RealFileSystem::find_on_disk(const std::string& path) { return path; }

std::unique_ptr<File> RealFileSystem::open(const std::string& path, OpenMode mode) {
  DWORD access = mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // A file with the read-only attribute refuses GENERIC_WRITE, as on DOS;
  // a folder does not open without backup semantics.
  HANDLE h = ::CreateFileW(widen(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WindowsFile>(h);
}

bool RealFileSystem::replace_file(const std::string& path, std::span<const std::uint8_t> data,
                                  bool owner_only) {
  std::wstring target = widen(path);
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
  if (exists) target = name_on_disk(target);

  OwnerOnlyAccess owner;
  std::wstring temp;
  HANDLE h = create_beside(target, temp, owner_only && !exists ? owner.attributes() : nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok;
  {
    WindowsFile file(h);
    ok = file.write(reinterpret_cast<const char*>(data.data()), data.size()) &&
         ::FlushFileBuffers(h);
  }
  if (ok) {
    // An existing file keeps its own access list and attributes: the new
    // bytes take its place. A new one is moved into place as it is.
    ok = exists ? ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                : ::MoveFileExW(temp.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

std::optional<FileStamp> RealFileSystem::modified(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!::GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &info)) {
    return std::nullopt;
  }
  FILETIME local;
  SYSTEMTIME t;
  if (!::FileTimeToLocalFileTime(&info.ftLastWriteTime, &local) ||
      !::FileTimeToSystemTime(&local, &t)) {
    return std::nullopt;
  }
  return FileStamp{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool RealFileSystem::remove(const std::string& path) {
  return ::DeleteFileW(widen(path).c_str()) != 0;
}

}  // namespace zenk::platform
