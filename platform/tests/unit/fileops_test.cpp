/*
 * Checks the Windows-style calls for deleting, copying, moving, attributes and folders against a
 * real Linux directory tree. SetUp gives each test a C:\Dir with a.txt holding alpha and b.txt
 * holding beta; the test then calls the API with Windows paths and looks at the outcome from the
 * Linux side below root_. Steps within a test build on one another, so moving one changes what the
 * later ones find. GetLastError is read straight after the failing call, before another call can
 * replace the code.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::test {
namespace {

// The helpers take the path below root_ in Linux form, so /c/Dir/a.txt stands for C:\Dir\a.txt.
// They go around the API under test and therefore see the exact spelling on disk.
class FileOpsTest : public RootFixture {
 protected:
  // The base SetUp comes first because the lines after it build below root_.
  void SetUp() override {
    RootFixture::SetUp();
    std::filesystem::create_directories(root_ + "/c/Dir");
    Put("/c/Dir/a.txt", "alpha");
    Put("/c/Dir/b.txt", "beta");
  }
  void Put(const std::string& below, const std::string& content) { WriteLinuxFile(root_ + below, content); }
  std::string Slurp(const std::string& below) { return ReadLinuxFile(root_ + below); }
  bool There(const std::string& below) { return std::filesystem::exists(root_ + below); }
};

TEST_F(FileOpsTest, Deleting) {
  // The file on disk is a.txt in Dir, so this succeeds only if both folder and file are matched
  // without regard to case.
  EXPECT_TRUE(DeleteFileA("c:\\dir\\A.TXT"));
  EXPECT_FALSE(There("/c/Dir/a.txt"));
  EXPECT_FALSE(DeleteFileA("C:\\Dir\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing folder on the way gives a different code from a missing last component, which
  // callers can tell apart.
  EXPECT_FALSE(DeleteFileA("C:\\NoDir\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA("C:\\Dir"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Read-only files stay until their attributes are set to normal.
  ASSERT_TRUE(SetFileAttributesA("C:\\Dir\\b.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFileA("C:\\Dir\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA("C:\\Dir\\b.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\Dir\\b.txt"));
  // A file open with FILE_SHARE_DELETE may go.
  Put("/c/Dir/c.txt", "c");
  HANDLE h = CreateFileA("C:\\Dir\\c.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  // The name must be gone while h is still open; the handle is closed only afterwards.
  EXPECT_TRUE(DeleteFileA("C:\\Dir\\c.txt"));
  CloseHandle(h);
}

TEST_F(FileOpsTest, Attributes) {
  // NORMAL is answered alone, when no other attribute applies.
  EXPECT_EQ(GetFileAttributesA("C:\\Dir\\a.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("C:\\DIR"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:\\Dir\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // READONLY is the write bit; the other attributes are accepted and not kept.
  ASSERT_TRUE(SetFileAttributesA("C:\\Dir\\a.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                       FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesA("C:\\Dir\\a.txt"), FILE_ATTRIBUTE_READONLY);
  struct stat st;
  ASSERT_EQ(stat((root_ + "/c/Dir/a.txt").c_str(), &st), 0);
  // The mask 0222 covers the write bits of owner, group and others; all three must be clear.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // Leaving READONLY out of the new set is enough to make the file writable again; NORMAL is not
  // required.
  ASSERT_TRUE(SetFileAttributesA("C:\\Dir\\a.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(GetFileAttributesA("C:\\Dir\\a.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(SetFileAttributesA("C:\\Dir", FILE_ATTRIBUTE_READONLY));  // not kept on folders
  EXPECT_EQ(GetFileAttributesA("C:\\Dir"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(SetFileAttributesA("C:\\Dir\\none", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOpsTest, Copying) {
  // TRUE as the last argument means fail if the target exists, FALSE means overwrite it.
  EXPECT_TRUE(CopyFileA("C:\\Dir\\a.txt", "C:\\Dir\\copy.txt", TRUE));
  EXPECT_EQ(Slurp("/c/Dir/copy.txt"), "alpha");
  EXPECT_FALSE(CopyFileA("C:\\Dir\\b.txt", "C:\\DIR\\COPY.TXT", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(Slurp("/c/Dir/copy.txt"), "alpha");
  // The target is spelled COPY.TXT but the text is read back from copy.txt, so overwriting reuses
  // the entry on disk and does not add a second one.
  EXPECT_TRUE(CopyFileA("C:\\Dir\\b.txt", "C:\\DIR\\COPY.TXT", FALSE));
  EXPECT_EQ(Slurp("/c/Dir/copy.txt"), "beta");
  EXPECT_FALSE(CopyFileA("C:\\Dir\\none.txt", "C:\\Dir\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A failed copy must not leave an empty target behind, so the source has to be opened before the
  // target is made.
  EXPECT_FALSE(There("/c/Dir/x.txt"));
  // Onto itself (another case of its name): refused, the file is intact.
  EXPECT_FALSE(CopyFileA("C:\\Dir\\a.txt", "C:\\Dir\\A.TXT", FALSE));
  EXPECT_EQ(Slurp("/c/Dir/a.txt"), "alpha");
  // The copy keeps the time of last change and the read-only state.
  ASSERT_TRUE(SetFileAttributesA("C:\\Dir\\a.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(CopyFileA("C:\\Dir\\a.txt", "C:\\Dir\\ro.txt", TRUE));
  EXPECT_EQ(GetFileAttributesA("C:\\Dir\\ro.txt"), FILE_ATTRIBUTE_READONLY);
  // FALSE permits overwriting, yet the read-only state of the target still wins.
  EXPECT_FALSE(CopyFileA("C:\\Dir\\b.txt", "C:\\Dir\\ro.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  struct stat a, b;
  ASSERT_EQ(stat((root_ + "/c/Dir/a.txt").c_str(), &a), 0);
  ASSERT_EQ(stat((root_ + "/c/Dir/ro.txt").c_str(), &b), 0);
  EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);
  // Both files are written within moments of each other, so equal seconds could be chance; equal
  // nanoseconds show that the time was carried over.
  EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec);
}

TEST_F(FileOpsTest, Moving) {
  EXPECT_TRUE(MoveFileA("C:\\Dir\\a.txt", "C:\\moved.txt"));
  EXPECT_EQ(Slurp("/c/moved.txt"), "alpha");
  EXPECT_FALSE(There("/c/Dir/a.txt"));
  EXPECT_FALSE(MoveFileA("C:\\moved.txt", "C:\\Dir\\B.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExA("C:\\moved.txt", "C:\\Dir\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  // The new content is found under b.txt, so the replaced entry keeps its own spelling even though
  // the call said B.TXT.
  EXPECT_EQ(Slurp("/c/Dir/b.txt"), "alpha");
  EXPECT_FALSE(MoveFileA("C:\\moved.txt", "C:\\x.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The source exists here, so the code describes the missing target folder.
  EXPECT_FALSE(MoveFileA("C:\\Dir\\b.txt", "C:\\NoDir\\x.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A new case of the same name is taken.
  EXPECT_TRUE(MoveFileA("C:\\Dir\\b.txt", "C:\\dir\\Beta.TXT"));
  // Source and target name the same entry when case is ignored. The check for an existing target
  // has to let this through, or it would answer ERROR_ALREADY_EXISTS.
  EXPECT_TRUE(MoveFileA("C:\\Dir\\beta.txt", "C:\\Dir\\BETA.TXT"));
  EXPECT_TRUE(There("/c/Dir/BETA.TXT"));
  // Folders move too; the drive itself does not.
  EXPECT_TRUE(MoveFileA("C:\\Dir", "C:\\Folder"));
  EXPECT_TRUE(There("/c/Folder/BETA.TXT"));
  EXPECT_FALSE(MoveFileA("C:\\", "D:\\x"));
  // Replacing a read-only file, or moving a file held open, is refused.
  Put("/c/ro.txt", "ro");
  ASSERT_TRUE(SetFileAttributesA("C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExA("C:\\Folder\\BETA.TXT", "C:\\ro.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The handle shares reading but not deletion, and a move needs the latter, hence the sharing
  // violation below.
  HANDLE h = CreateFileA("C:\\Folder\\BETA.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(MoveFileA("C:\\Folder\\BETA.TXT", "C:\\elsewhere.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);
}

TEST_F(FileOpsTest, Folders) {
  EXPECT_TRUE(CreateDirectoryA("C:\\New", nullptr));
  EXPECT_TRUE(There("/c/New"));
  EXPECT_FALSE(CreateDirectoryA("c:\\new", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last component is created; the missing parent C:\a is not made on the way.
  EXPECT_FALSE(CreateDirectoryA("C:\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The path is 3 + 246 = 249 characters long. That is below MAX_PATH (260), but folders have a
  // lower limit, which leaves room for an 8.3 file name inside them.
  std::string longDir = "C:\\" + std::string(246, 'l');
  EXPECT_FALSE(CreateDirectoryA(longDir.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  struct stat st;
  ASSERT_EQ(stat((root_ + "/c/New").c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be full access for the owner and none for
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_FALSE(RemoveDirectoryA("C:\\Dir"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryA("C:\\Dir\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(RemoveDirectoryA("C:\\Missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectoryA("C:\\"));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\New"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\new"));  // in use as the current folder
  // The current folder has to leave C:\New before the removal below can succeed.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\NEW"));
  EXPECT_FALSE(There("/c/New"));
}

}  // namespace
}  // namespace mfp::test
