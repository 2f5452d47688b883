/*
 * Exercises the Windows calls for system folders, temporary files, environment variables, full
 * paths and disk space, and checks their effect from the Linux side. Drive letters appear as
 * lower-case folders under root_, so C:\TEMP is looked for at root_/c/TEMP through
 * std::filesystem. The process environment and the current folder are shared state: each test
 * starts with TEMP and TMP unset and sets what it needs itself. Most size checks follow one rule,
 * the length without the NUL on success and the room needed with the NUL when the buffer is too
 * small.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::test {
namespace {

// Removes TEMP and TMP after the base set-up, so neither the developer's shell nor an earlier test
// decides where temporary files go. Tests that expect C:\TEMP depend on this.
class TempEnvTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    unsetenv("TEMP");
    unsetenv("TMP");
  }
};

TEST_F(TempEnvTest, FixedFoldersAreMadeOnFirstUse) {
  char buf[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectoryA(buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectoryA(buf, sizeof buf), 17u);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/c/WINDOWS/SYSTEM"));
  EXPECT_EQ(GetTempPathA(sizeof buf, buf), 8u);
  EXPECT_STREQ(buf, "C:\\TEMP\\");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/c/TEMP"));
  // Too small a buffer: the size needed, and an empty string in the buffer.
  char small[5] = "zzzz";
  // The full name has 17 characters, so 18 bytes are needed. The filler in the buffer makes the
  // clearing visible.
  EXPECT_EQ(GetSystemDirectoryA(small, sizeof small), 18u);
  EXPECT_STREQ(small, "");
  // A null buffer of size 0 is a plain question for the room needed: 10 characters and the NUL.
  EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), 11u);
}

TEST_F(TempEnvTest, TempPathFollowsWindowsValuesOfTheEnvironment) {
  char buf[MAX_PATH];
  setenv("TMP", "/tmp/linux-style", 1);
  setenv("TEMP", "d:/scratch", 1);
  // TMP is passed over because it has no drive letter. TEMP is taken with its drive in upper case,
  // its slash turned and a backslash added: 3 + 7 + 1 = 11 characters. The folder is made as well.
  EXPECT_EQ(GetTempPathA(sizeof buf, buf), 11u);
  EXPECT_STREQ(buf, "D:\\scratch\\");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/d/scratch"));
  // Variables read as the system expects: TMP holds no Windows path, so it
  // reads as the temporary folder.
  EXPECT_GT(GetEnvironmentVariableA("tmp", buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "D:\\scratch");
  setenv("TEMP", "D:\\..\\..\\escape", 1);  // climbs above its drive: not taken
  GetTempPathA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\TEMP\\");
}

TEST_F(TempEnvTest, TempFileNamesAreUniqueAndCreatedExclusively) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  std::set<std::string> names;
  const std::regex form(R"(C:\\TEMP\\PEL[0-9A-F]{1,4}\.TMP)");
  for (int i = 0; i < 50; ++i) {
    char name[MAX_PATH];
    // Number 0 asks the call to find a free number itself and to create the file. Only the first
    // three letters of the prefix are used, so PELICAN gives PEL.
    UINT n = GetTempFileNameA(dir, "PELICAN", 0, name);
    ASSERT_NE(n, 0u);
    EXPECT_TRUE(std::regex_match(name, form)) << name;
    char hex[8];
    // The returned number is the one in the name, in upper-case hex without leading zeros, which
    // is why the pattern allows one to four digits.
    snprintf(hex, sizeof hex, "%X", n);
    EXPECT_NE(strstr(name, hex), nullptr);
    EXPECT_TRUE(names.insert(name).second) << name;
    DWORD attributes = GetFileAttributesA(name);
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_NORMAL) << name;  // there, empty
  }
  // Exactly one file for each call: no candidate that was tried and dropped stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/c/TEMP"), {}), 50);
  // With a number of its own nothing is created.
  char name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA("C:\\TEMP", "LPR", 0x1A2B, name), 0x1A2Bu);
  EXPECT_STREQ(name, "C:\\TEMP\\LPR1A2B.TMP");
  EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetTempFileNameA("C:\\TEMP\\", "", 0x12345, name), 0x2345u);  // 16 bits of it
  EXPECT_STREQ(name, "C:\\TEMP\\2345.TMP");
  // With number 0 a file must be created, so a missing folder makes the call fail.
  EXPECT_EQ(GetTempFileNameA("C:\\Missing", "PEL", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  // The folder has 253 characters and \PEL1.TMP adds 9. That makes 262, more than the MAX_PATH of
  // 260, and the name left from the call before is cleared.
  std::string deep = "C:\\" + std::string(250, 'd');
  EXPECT_EQ(GetTempFileNameA(deep.c_str(), "PEL", 1, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_STREQ(name, "");
}

TEST_F(TempEnvTest, TempFileNamesNeverTakeAnExistingFile) {
  // Numbers are tried in turn from where the last name was found: the next
  // twenty names are taken already and must be passed over untouched.
  ASSERT_TRUE(CreateDirectoryA("C:\\Full", nullptr));
  char name[MAX_PATH];
  UINT last = GetTempFileNameA("C:\\Full", "PEL", 0, name);
  ASSERT_NE(last, 0u);
  // Only the number is wanted here. Deleting the file keeps the count at the end to the twenty
  // taken names and the new one.
  ASSERT_TRUE(DeleteFileA(name));
  // Gives the k-th number after `last`, going from 0xFFFF back to 1 and never to 0, which would
  // mean failure. With last = 0xFFFF and k = 1: 65535 % 65535 + 1 = 1. With last = 5 it gives 6.
  auto after = [&](UINT k) { return (last + k - 1) % 0xFFFF + 1; };
  const std::string dir = root_ + "/c/Full/";
  for (UINT k = 1; k <= 20; ++k) {
    char taken[32];
    snprintf(taken, sizeof taken, "PEL%X.TMP", after(k));
    int fd = open((dir + taken).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // One byte marks the file, so a call that emptied or replaced it would show up as a size other
    // than 1.
    ASSERT_EQ(write(fd, "k", 1), 1);
    close(fd);
  }
  EXPECT_EQ(GetTempFileNameA("C:\\Full", "PEL", 0, name), after(21));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() == strrchr(name, '\\') + 1) continue;  // the new, empty one
    EXPECT_EQ(entry.file_size(), 1u) << entry.path();
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 21);
}

TEST_F(TempEnvTest, EnvironmentVariables) {
  char buf[64];
  EXPECT_EQ(GetEnvironmentVariableA("MFP_NO_SUCH_VAR", buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  ASSERT_TRUE(SetEnvironmentVariableA("MfpVar", "one"));
  EXPECT_STREQ(getenv("MfpVar"), "one");  // a started program inherits it
  EXPECT_EQ(GetEnvironmentVariableA("MFPVAR", buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "one");
  ASSERT_TRUE(SetEnvironmentVariableA("MFPVAR", "two"));  // same variable, any case
  // Setting the variable under another spelling drops the old entry. Otherwise a started program
  // would inherit both MfpVar and MFPVAR.
  EXPECT_EQ(getenv("MfpVar"), nullptr);
  EXPECT_EQ(GetEnvironmentVariableA("mfpvar", buf, 3), 4u);  // too small: size with the NUL
  // A null value deletes the variable, whichever spelling it was set under.
  ASSERT_TRUE(SetEnvironmentVariableA("mfpVAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("MFPVAR", buf, sizeof buf), 0u);
  EXPECT_FALSE(SetEnvironmentVariableA("A=B", "x"));
  // SetUp unset TEMP, yet it still reads as the default folder, here without the closing backslash
  // that GetTempPathA adds.
  EXPECT_EQ(GetEnvironmentVariableA("TEMP", buf, sizeof buf), 7u);
  EXPECT_STREQ(buf, "C:\\TEMP");
  EXPECT_EQ(GetEnvironmentVariableA("WINDIR", buf, sizeof buf), 10u);
}

TEST_F(TempEnvTest, DosEnvironmentBlock) {
  setenv("TEMP", "/var/tmp", 1);
  setenv("MFP_BLOCK_TEST", "yes", 1);
  const char* block = GetDOSEnvironment();
  ASSERT_NE(block, nullptr);
  std::set<std::string> entries;
  size_t total = 0;
  // The block is a run of NUL-terminated strings closed by an empty one, so each step goes past
  // one string and its NUL. The limit on the total stops the walk if the closing empty string
  // isn't there.
  for (const char* p = block; *p; p += strlen(p) + 1) {
    entries.insert(p);
    total += strlen(p) + 1;
    ASSERT_LT(total, 32u * 1024);
  }
  EXPECT_TRUE(entries.count("TEMP=C:\\TEMP"));
  EXPECT_TRUE(entries.count("TMP=C:\\TEMP"));
  EXPECT_TRUE(entries.count("windir=C:\\WINDOWS"));
  EXPECT_TRUE(entries.count("MFP_BLOCK_TEST=yes"));
  EXPECT_FALSE(entries.count("TEMP=/var/tmp"));
  EXPECT_EQ(GetDOSEnvironment(), block);  // one fixed place
  // The lookup the printer driver does on it: case-sensitive, name then '='.
  EXPECT_EQ(std::string(block, 5), "TEMP=");
}

TEST_F(TempEnvTest, FullPathNamesAndTheCurrentFolder) {
  char buf[MAX_PATH];
  char* part = nullptr;
  ASSERT_TRUE(CreateDirectoryA("C:\\Work", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\work"));
  // The folder was created as Work and entered as c:\work: it is found in any case, the drive
  // letter is raised, and the rest stays as the caller wrote it.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 7u);
  EXPECT_STREQ(buf, "C:\\work");
  // The path is worked out as text: no folder named sub exists, and sub\.. still cancels out.
  EXPECT_EQ(GetFullPathNameA("sub\\..\\file.txt", sizeof buf, buf, &part), 16u);
  EXPECT_STREQ(buf, "C:\\work\\file.txt");
  EXPECT_STREQ(part, "file.txt");
  EXPECT_EQ(GetFullPathNameA("D:/x/", sizeof buf, buf, &part), 5u);
  EXPECT_STREQ(buf, "D:\\x\\");
  // A path that ends in a slash has no file part, so the pointer is set back to null.
  EXPECT_EQ(part, nullptr);
  char small[4];
  EXPECT_EQ(GetFullPathNameA("file.txt", sizeof small, small, &part), 17u);
  EXPECT_STREQ(small, "");
  // More steps up than there are folders is an error here, not a stop at the root.
  EXPECT_EQ(GetFullPathNameA("..\\..\\..", sizeof buf, buf, &part), 0u);
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\NoSuch"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The refused change left the folder as it was: C:\work needs 7 characters and the NUL.
  EXPECT_EQ(GetCurrentDirectoryA(3, buf), 8u);
}

TEST_F(TempEnvTest, DiskFreeSpaceMatchesStatvfs) {
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
  EXPECT_EQ(bytesPerSector, 512u);
  EXPECT_GT(sectorsPerCluster, 0u);
  EXPECT_GT(totalClusters, 0u);
  EXPECT_LE(freeClusters, totalClusters);
  const std::filesystem::space_info space = std::filesystem::space(root_);
  double total = static_cast<double>(totalClusters) * sectorsPerCluster * bytesPerSector;
  // The disk size is divided into whole clusters, so up to one cluster may be lost. The product is
  // formed in double because it can exceed 32 bits.
  EXPECT_NEAR(total, static_cast<double>(space.capacity), static_cast<double>(sectorsPerCluster) * 512);
  EXPECT_TRUE(GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
  EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\NoSuch\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
}

}  // namespace
}  // namespace mfp::test
