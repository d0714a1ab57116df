// Files on Windows: wide-character calls throughout. Windows finds names
// without regard to case by itself, and takes '\' and '/' alike.

#include <windows.h>
#include <aclapi.h>

#include <cstdio>
#include <cwctype>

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

  std::optional<FileVersion> version() override {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO times;
    if (!::GetFileInformationByHandle(h_.get(), &info) ||
        !::GetFileInformationByHandleEx(h_.get(), FileBasicInfo, &times, sizeof times)) {
      return std::nullopt;
    }
    auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    return FileVersion{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                       join(info.nFileSizeHigh, info.nFileSizeLow),
                       static_cast<std::int64_t>(times.LastWriteTime.QuadPart),
                       static_cast<std::int64_t>(times.ChangeTime.QuadPart)};
  }

  HANDLE handle() const { return h_.get(); }
  void close() { h_.reset(); }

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

  void apply_to(HANDLE file) {
    if (!ok_) return;
    ::SetSecurityInfo(file, SE_FILE_OBJECT,
                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                      nullptr, reinterpret_cast<PACL>(acl_.data()), nullptr);
  }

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

// A new, empty file beside target that no other file has the name of, open
// for reading and writing; it may be renamed while open.
HANDLE create_beside(const std::wstring& target, std::wstring& name, SECURITY_ATTRIBUTES* access) {
  std::wstring folder = folder_of(target);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[48];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L"~zenk%lu-%u.tmp",
                  static_cast<unsigned long>(::GetCurrentProcessId()),
                  static_cast<unsigned>(::GetTickCount() + attempt));
    name = folder + suffix;
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC,
                             kShareAll, access, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

// The name the system makes of path once it is resolved against the current
// folder; empty when it cannot.
std::wstring full_name(const std::wstring& path) {
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return L"";
  std::wstring full(size, L'\0');
  DWORD n = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return L"";
  full.resize(n);
  return full;
}

constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

// True when the system takes path for a device rather than a file: its full
// name begins \\.\ (NUL, CON, COM1 in any folder, with or without an
// extension where the system ignores it, or a device named outright).
bool names_a_device(const std::wstring& path) { return full_name(path).starts_with(kDevicePrefix); }

// True for the devices that an output may be written into: the null device,
// the console and the serial and parallel ports, under their DOS names.
// Other devices (disks, volumes, the console's input side) are refused.
bool is_writable_dos_device(const std::wstring& path) {
  std::wstring full = full_name(path);
  if (!full.starts_with(kDevicePrefix)) return false;
  std::wstring name = full.substr(kDevicePrefix.size());
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
  for (const wchar_t* fixed : {L"NUL", L"CON", L"AUX", L"PRN"}) {
    if (name == fixed) return true;
  }
  return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
         name[3] >= L'1' && name[3] <= L'9';
}

// Gives the new file the access list of the one it replaces.
void take_access_list(const std::wstring& from, HANDLE to) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(descriptor, &control, &revision);
  SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
  ::SetSecurityInfo(to, SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
  ::LocalFree(descriptor);
}

// The step of the replace that carries what the old file holds beside its
// bytes over to the new one; false refuses the replace, the old file left
// as it was. Its access list is taken when the new file is made (see
// take_access_list); here the new file takes the old one's hidden and
// system attributes and, like any changed file, the archive attribute.
bool keep_old_metadata(const std::wstring& old_file, HANDLE new_file) {
  DWORD old_attributes = ::GetFileAttributesW(old_file.c_str());
  if (old_attributes == INVALID_FILE_ATTRIBUTES) return true;  // gone since: nothing to keep
  FILE_BASIC_INFO basic{};                                     // times of zero are left as they are
  basic.FileAttributes =
      (old_attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) | FILE_ATTRIBUTE_ARCHIVE;
  return ::SetFileInformationByHandle(new_file, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Writes straight into a device that stands under the name (NUL, CON, a
// port): nothing to read back, nothing to rename.
class DeviceReplacement final : public Replacement {
 public:
  explicit DeviceReplacement(HANDLE h) : file_(h) {}
  long read(char*, std::size_t) override { return -1; }
  bool write(const char* data, std::size_t size) override { return file_.write(data, size); }
  bool seek(std::uint64_t) override { return false; }
  bool commit() override { return true; }

 private:
  WindowsFile file_;
};

// The new bytes in a file beside the target, moved into its place by
// commit(): flushed to the disk, then renamed over the old file in one step.
// Dropped without commit(), the new file is deleted.
class WindowsReplacement final : public Replacement {
 public:
  WindowsReplacement(HANDLE h, std::wstring temp, std::wstring target, bool old_file)
      : file_(h), temp_(std::move(temp)), target_(std::move(target)), old_file_(old_file) {}
  ~WindowsReplacement() override {
    if (!committed_) {
      file_.close();
      ::DeleteFileW(temp_.c_str());
    }
  }

  long read(char* buffer, std::size_t size) override { return file_.read(buffer, size); }
  bool write(const char* data, std::size_t size) override { return file_.write(data, size); }
  bool seek(std::uint64_t offset) override { return file_.seek(offset); }

  bool commit() override {
    if (committed_) return false;
    if (old_file_ && !keep_old_metadata(target_, file_.handle())) return false;
    if (!::FlushFileBuffers(file_.handle())) return false;
    if (!last_look()) return false;
    if (!::MoveFileExW(temp_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return false;  // the destructor deletes the new file
    }
    committed_ = true;
    return true;
  }

 private:
  WindowsFile file_;
  std::wstring temp_;
  std::wstring target_;
  bool old_file_;
  bool committed_ = false;
};

}  // namespace

std::string RealFileSystem::find_on_disk(const std::string& path) { return path; }

// The cause behind a Windows error code.
FileError cause_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return FileError::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileError::Denied;
    case ERROR_WRITE_PROTECT: return FileError::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::NoSpace;
    default: return FileError::Failed;
  }
}

Opened<File> RealFileSystem::open(const std::string& path, OpenMode mode) {
  std::wstring name = widen(path);
  // A device is no input, and asking it (a port, the console) could wait.
  if (names_a_device(name)) return FileError::NotRegular;
  // DOS opens no read-only file for update: refused before any open.
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return cause_of(::GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileError::NotRegular;
  if (mode == OpenMode::Update && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return FileError::ReadOnly;
  }
  DWORD access = mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // A folder does not open without backup semantics.
  HANDLE h = ::CreateFileW(name.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return cause_of(::GetLastError());
  auto file = std::make_unique<WindowsFile>(h);
  // Only files on a disk open: a device (CON, a serial port) or a pipe is
  // taken for a missing file.
  if (::GetFileType(h) != FILE_TYPE_DISK) return FileError::NotRegular;
  // Asked once more of the open file itself, since not every file system
  // refuses the write access by itself.
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return cause_of(::GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileError::NotRegular;
  if (mode == OpenMode::Update && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    return FileError::ReadOnly;
  }
  return std::unique_ptr<File>(std::move(file));
}

// The rename is always written through (MOVEFILE_WRITE_THROUGH): Windows
// offers no cheaper way that keeps the old file or the new one whole.
Opened<Replacement> RealFileSystem::begin_replace(const std::string& path,
                                                  const NewFileAccess& new_file_access,
                                                  RenameSync) {
  const bool owner_only = new_file_access.owner_only;
  std::wstring target = widen(path);
  // A device (NUL, CON, a port) is written into, never replaced; one that
  // is not there refuses.
  if (names_a_device(target)) {
    if (new_file_access.regular_only || !is_writable_dos_device(target)) {
      return FileError::NotRegular;
    }
    HANDLE h = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return cause_of(::GetLastError());
    return std::unique_ptr<Replacement>(std::make_unique<DeviceReplacement>(h));
  }
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A folder is never replaced, nor a file with the read-only attribute.
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileError::NotRegular;
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return FileError::ReadOnly;
  if (exists) target = name_on_disk(target);

  // With owner_only the new file grants the current user alone, whatever
  // the old one allowed; else it keeps the old file's access list.
  OwnerOnlyAccess owner;
  std::wstring temp;
  HANDLE h = create_beside(target, temp, owner_only ? owner.attributes() : nullptr);
  if (h == INVALID_HANDLE_VALUE) return cause_of(::GetLastError());
  if (owner_only) {
    owner.apply_to(h);  // once more on the open file, where creation ignored it
  } else if (exists) {
    take_access_list(target, h);
  }
  return std::unique_ptr<Replacement>(
      std::make_unique<WindowsReplacement>(h, std::move(temp), std::move(target), exists));
}

// Appending needs no more than FILE_APPEND_DATA: every write goes to the
// end. A device other than the DOS ones an output may name is refused.
Opened<File> open_to_append(const std::string& path) {
  std::wstring name = widen(path);
  if (names_a_device(name) && !is_writable_dos_device(name)) return FileError::NotRegular;
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileError::NotRegular;
    if (attributes & FILE_ATTRIBUTE_READONLY) return FileError::ReadOnly;
  }
  HANDLE h = ::CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return cause_of(::GetLastError());
  return std::unique_ptr<File>(std::make_unique<WindowsFile>(h));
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
