/*
 * Checks RealFileSystem against the real Windows file system. Each test works in its own TempDir
 * and checks the outcome through Win32 calls or plain file reads rather than through the class
 * under test. The tests cover lookup that ignores case and accepts either separator, UTF-8 names,
 * replacing a file without leaving a temporary, read-only files, owner-only access lists, DOS
 * device names as outputs and inputs, attribute carry-over, and the local-time stamp.
 */
#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/windows_text.h"
#include "tests/test_support.h"

namespace zenk::platform {
namespace {

using zenk::testing::TempDir;

// Counts every entry directly in dir, files and folders alike, without descending. The replace
// tests use it to show that no temporary file was left beside the target.
std::size_t entries_in(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                std::filesystem::directory_iterator()));
}

// Setting the attribute to off uses FILE_ATTRIBUTE_NORMAL, which clears every other attribute as
// well; the result of the call is not checked.
void set_read_only(const std::string& path, bool on) {
  ::SetFileAttributesW(widen(path).c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

TEST(RealFileSystem, FindsNamesWithoutRegardToCaseAndWithEitherSeparator) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Cfg");
  zenk::testing::write_file(dir / "Cfg/scc.ini", "x");
  RealFileSystem fs;
  EXPECT_NE(fs.open(dir / "CFG/SCC.INI", OpenMode::Read), nullptr);
  // Backslashes and yet another mixed-case spelling reach the same file as the forward-slash path.
  EXPECT_NE(fs.open(dir.path() + "\\cfg\\Scc.Ini", OpenMode::Read), nullptr);
  EXPECT_EQ(fs.open(dir / "CFG/MISSING.INI", OpenMode::Read), nullptr);
  EXPECT_EQ(fs.open(dir / "Cfg", OpenMode::Read), nullptr);  // a folder is no file
}

TEST(RealFileSystem, NamesAreUnicode) {
  TempDir dir;
  const std::string name = dir /
                           "Stra\xC3\x9F"
                           "e.INI";  // UTF-8 for "Straße"
  RealFileSystem fs;
  const std::uint8_t data[] = {'o', 'k'};
  ASSERT_EQ(fs.replace_file(name, data, {}), FileError::None);
  // The name is looked up through the wide API with a lower-case extension, so the file must exist
  // under its UTF-16 name and be found without regard to case.
  EXPECT_EQ(::GetFileAttributesW((widen(dir.path()) + L"\\Stra\u00DFe.ini").c_str()) !=
                INVALID_FILE_ATTRIBUTES,
            true);
  auto file = fs.open(name, OpenMode::Read);
  ASSERT_NE(file, nullptr);
  char buffer[8];
  // Two bytes were written, so a read into the eight-byte buffer returns 2.
  EXPECT_EQ(file->read(buffer, sizeof buffer), 2);
}

TEST(RealFileSystem, ReplaceKeepsTheExistingNameAndLeavesNoTemporary) {
  TempDir dir;
  zenk::testing::write_file(dir / "scc.par", "old");
  RealFileSystem fs;
  const std::uint8_t data[] = {1, 2, 3};
  // The replace goes through an upper-case spelling, yet the existing lower-case name must stay on
  // disk.
  ASSERT_EQ(fs.replace_file(dir / "SCC.PAR", data, {}), FileError::None);
  EXPECT_EQ(zenk::testing::read_file(dir / "scc.par"), "\x01\x02\x03");
  // After this replace scc.par is the only entry, so the first entry's name shows what the replace
  // left.
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename().string(), "scc.par");

  ASSERT_EQ(fs.replace_file(dir / "NEW.PAR", data, {}), FileError::None);
  // A missing parent folder is reported as NotFound, and the count below shows that nothing was
  // created.
  EXPECT_EQ(fs.replace_file(dir / "missing/NEW.PAR", data, {}), FileError::NotFound);
  // The two entries are scc.par and NEW.PAR alone, so neither replace left a temporary.
  EXPECT_EQ(entries_in(dir.path()), 2u);
}

TEST(RealFileSystem, ReadOnlyFilesAreNeitherUpdatedNorReplaced) {
  TempDir dir;
  zenk::testing::write_file(dir / "RO.PAR", "old");
  set_read_only(dir / "RO.PAR", true);
  RealFileSystem fs;
  // Update needs write access, which the read-only attribute denies; Read still succeeds.
  EXPECT_EQ(fs.open(dir / "RO.PAR", OpenMode::Update), nullptr);
  EXPECT_NE(fs.open(dir / "RO.PAR", OpenMode::Read), nullptr);
  const std::uint8_t data[] = {1};
  EXPECT_EQ(fs.replace_file(dir / "RO.PAR", data, {}), FileError::ReadOnly);
  // The content and the entry count show that the refused replace touched nothing and left no
  // temporary.
  EXPECT_EQ(zenk::testing::read_file(dir / "RO.PAR"), "old");
  EXPECT_EQ(entries_in(dir.path()), 1u);
  set_read_only(dir / "RO.PAR", false);  // so that the folder can go
}

// True under Wine, which keeps no access lists of its own: it makes them
// up from the Unix file mode.
bool running_under_wine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(RealFileSystem, OwnerOnlyFileGrantsTheCurrentUserAlone) {
  if (running_under_wine()) {
    GTEST_SKIP() << "Wine keeps no access lists of its own (it derives them from the Unix mode)";
  }
  TempDir dir;
  RealFileSystem fs;
  const std::uint8_t data[] = {1};
  // The first NewFileAccess field is the one the attribute test below passes as owner_only; here
  // it is true.
  ASSERT_EQ(fs.replace_file(dir / "SCC.PAR", data, NewFileAccess{true, {}}), FileError::None);

  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring path = widen(dir / "SCC.PAR");
  // Only the DACL is requested. The descriptor this call allocates holds dacl, so it is freed only
  // after the loop.
  ASSERT_EQ(::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr);
  // Every access the list allows is the current user's, and none of it is
  // inherited from the folder.
  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
  Handle token_handle(token);
  char user[256];
  DWORD size = sizeof user;
  // The TOKEN_USER and its SID must fit in the 256-byte buffer, otherwise the assertion fails.
  ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, size, &size));
  PSID me = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
  bool mine_found = false;
  // Every ACE is visited, and any inherited one fails the test. Only allow entries with a nonzero
  // mask must name the current user; deny entries and empty grants are skipped.
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&header)));
    EXPECT_FALSE(header->AceFlags & INHERITED_ACE);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    if (allowed->Mask == 0) continue;
    bool mine = ::EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), me);
    EXPECT_TRUE(mine) << "entry " << i << " allows " << allowed->Mask << " to another";
    mine_found = mine_found || mine;
  }
  // At least one grant must belong to the current user, so an empty list does not pass.
  EXPECT_TRUE(mine_found);
  ::LocalFree(descriptor);
}

// NUL in any case and with an extension is the null device wherever it is
// named: the output goes into it and no file appears.
TEST(RealFileSystem, DeviceNamesAreWrittenIntoNeverReplaced) {
  TempDir dir;
  RealFileSystem fs;
  const std::uint8_t data[] = {1, 2, 3};
  for (const char* name : {"NUL", "nul", "Nul.par", "NUL.TXT"}) {
    SCOPED_TRACE(name);
    // The streaming begin_replace then commit path and replace_file, including owner-only, must
    // both succeed for each spelling.
    auto out = fs.begin_replace(dir / name, {}, RenameSync::Folder);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->write(reinterpret_cast<const char*>(data), sizeof data));
    EXPECT_TRUE(out->commit());
    EXPECT_EQ(fs.replace_file(dir / name, data, NewFileAccess{true, {}}), FileError::None);
  }
  // None of the four names made a file appear in the folder.
  EXPECT_EQ(entries_in(dir.path()), 0u);
  // A port that is not there cannot be written; a device that is no DOS
  // device name is not written into at all.
  EXPECT_NE(fs.replace_file(dir / "COM9", data, {}), FileError::None);
  // This path lies outside dir and is absolute, so the count below only confirms that dir stayed
  // empty.
  EXPECT_EQ(fs.replace_file("\\\\.\\PhysicalDrive0", data, {}), FileError::NotRegular);
  EXPECT_EQ(entries_in(dir.path()), 0u);
}

// Inputs that name devices are refused at once, without being opened: a
// port or the console would be read or waited on.
TEST(RealFileSystem, DeviceNamesAreNoInputs) {
  TempDir dir;
  RealFileSystem fs;
  for (const char* name : {"NUL", "con", "CON.INI", "AUX", "COM1", "lpt1.txt", "PRN"}) {
    SCOPED_TRACE(name);
    // The value open returns carries the cause in error(); Read and Update must both give
    // NotRegular.
    EXPECT_EQ(fs.open(dir / name, OpenMode::Read).error(), FileError::NotRegular);
    EXPECT_EQ(fs.open(dir / name, OpenMode::Update).error(), FileError::NotRegular);
  }
}

// The new file takes over the old one's hidden and system attributes and is
// marked for the backup like any changed file; a new file gets the archive
// attribute alone.
TEST(RealFileSystem, ReplaceKeepsHiddenAndSystemAndSetsArchive) {
  TempDir dir;
  RealFileSystem fs;
  const std::uint8_t data[] = {'n', 'e', 'w'};
  struct Case {
    DWORD old_attributes;
    bool owner_only;
  };
  // Four old attribute sets, one of them with owner_only, so the carry-over is also checked when
  // access is restricted.
  for (Case c : {Case{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
                 Case{FILE_ATTRIBUTE_HIDDEN, true}, Case{FILE_ATTRIBUTE_SYSTEM, false},
                 Case{FILE_ATTRIBUTE_NORMAL, false}}) {
    SCOPED_TRACE(c.old_attributes);
    std::wstring path = widen(dir / "SCC.PAR");
    zenk::testing::write_file(dir / "SCC.PAR", "old");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), c.old_attributes));
    ASSERT_EQ(fs.replace_file(dir / "SCC.PAR", data, NewFileAccess{c.owner_only, {}}),
              FileError::None);
    DWORD now = ::GetFileAttributesW(path.c_str());
    // Hidden and system are expected to survive unchanged and read-only to appear never. For
    // example, HIDDEN|SYSTEM keeps both and NORMAL keeps neither.
    DWORD kept = c.old_attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
              kept);
    EXPECT_TRUE(now & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(zenk::testing::read_file(dir / "SCC.PAR"), "new");
    // Only SCC.PAR remains. The file is then cleared and deleted below so that each case starts
    // from a fresh file.
    EXPECT_EQ(entries_in(dir.path()), 1u);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
  }
  // A file that did not exist before gets ARCHIVE but neither HIDDEN nor SYSTEM.
  ASSERT_EQ(fs.replace_file(dir / "NEW.PAR", data, {}), FileError::None);
  EXPECT_EQ(::GetFileAttributesW(widen(dir / "NEW.PAR").c_str()) &
                (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST(RealFileSystem, StampIsTheLastWriteTimeInLocalTime) {
  TempDir dir;
  zenk::testing::write_file(dir / "SCC.INI", "x");
  SYSTEMTIME local{};
  local.wYear = 2024;
  local.wMonth = 3;
  local.wDay = 15;
  local.wHour = 13;
  local.wMinute = 45;
  local.wSecond = 31;
  FILETIME local_time, utc;
  // The local wall-clock time becomes a local FILETIME and then UTC, which is what SetFileTime
  // stores. modified must convert it back to get 13:45:31.
  ASSERT_TRUE(::SystemTimeToFileTime(&local, &local_time));
  ASSERT_TRUE(::LocalFileTimeToFileTime(&local_time, &utc));
  {
    // The handle closes at the end of this block, before modified reads the stamp.
    Handle h(::CreateFileW(widen(dir / "SCC.INI").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Only the last-write time is set; the creation and access times stay as they were.
    ASSERT_TRUE(::SetFileTime(h.get(), nullptr, nullptr, &utc));
  }
  std::optional<FileStamp> stamp = RealFileSystem().modified(dir / "SCC.INI");
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->year, 2024);
  EXPECT_EQ(stamp->month, 3);
  EXPECT_EQ(stamp->day, 15);
  EXPECT_EQ(stamp->hour, 13);
  EXPECT_EQ(stamp->minute, 45);
  EXPECT_EQ(stamp->second, 31);
}

}  // namespace
}  // namespace zenk::platform
