/*
 * Checks the search calls: which names a pattern matches, in what order, and what each result
 * record holds, including the short 8.3 names. Tests lay out entries through the Linux path below
 * root_, then search with Windows paths. FindFirstFileA already delivers the first match,
 * FindNextFileA the following ones until ERROR_NO_MORE_FILES, and FindClose ends the search. The
 * later tests cover names that need translation between Windows-1252 and UTF-8, and links that are
 * listed but not followed.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::test {
namespace {

// Put writes straight to disk below root_, so a test can create entries that the Windows calls
// could not name.
class FindTest : public RootFixture {
 protected:
  void Put(const std::string& below, const std::string& content = "x") { WriteLinuxFile(root_ + below, content); }
  // Every name a search answers, in order.
  std::vector<std::string> Names(const char* pattern) {
    // The list stays empty both when nothing matches and when the search fails, so tests that care
    // about the error code call FindFirstFileA themselves.
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    // The record is already filled when the loop starts, so the name is taken before the first
    // FindNextFileA; a plain while loop would lose the first match.
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    // The loop ends on any failure; this check makes sure it was the end of the list. It has to
    // come before FindClose, which could change the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }
};

TEST_F(FindTest, ListsMatchesInOrderWithoutDots) {
  for (const char* n : {"FAX", "FAX1", "fax2.dat", "AFAX.DAT", "FAX.1.DAT", "Notes.txt"}) Put(std::string("/c/Spool/") + n);
  std::filesystem::create_directories(root_ + "/c/Spool/Sub");
  using V = std::vector<std::string>;
  // The pattern *.* also accepts names without a dot, such as FAX. Sorting ignores case and puts
  // the dot before digits, so FAX.1.DAT precedes FAX1, and fax2.dat is not pushed behind the
  // capitals.
  EXPECT_EQ(Names("C:\\SPOOL\\FAX*.*"), (V{"FAX", "FAX.1.DAT", "FAX1", "fax2.dat"}));
  EXPECT_EQ(Names("C:\\Spool\\*.*"), (V{"AFAX.DAT", "FAX", "FAX.1.DAT", "FAX1", "fax2.dat", "Notes.txt", "Sub"}));
  EXPECT_EQ(Names("C:\\Spool\\*"), Names("C:\\Spool\\*.*"));
  // A pattern ending in a dot selects names without an extension, folders included. Forward
  // slashes work as separators.
  EXPECT_EQ(Names("c:/spool/*."), (V{"FAX", "FAX1", "Sub"}));
  // The star may span dots, so FAX.1.DAT matches.
  EXPECT_EQ(Names("C:\\Spool\\*.DAT"), (V{"AFAX.DAT", "FAX.1.DAT", "fax2.dat"}));
  // The answer carries the spelling on disk, not that of the pattern.
  EXPECT_EQ(Names("C:\\Spool\\notes.TXT"), (V{"Notes.txt"}));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Spool"));
  EXPECT_EQ(Names("*.txt"), (V{"Notes.txt"}));
  EXPECT_EQ(Names("C:\\*.*"), (V{"Spool"}));
}

TEST_F(FindTest, FillsAttributesAndSizes) {
  Put("/c/D/data.bin", std::string(1234, 'd'));
  std::filesystem::create_directories(root_ + "/c/D/Folder");
  ASSERT_TRUE(SetFileAttributesA("C:\\D\\data.bin", FILE_ATTRIBUTE_READONLY));
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\D\\*.*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Reading data.bin first and Folder second relies on the sorted order.
  EXPECT_STREQ(fd.cFileName, "data.bin");
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(fd.nFileSizeLow, 1234u);
  EXPECT_EQ(fd.nFileSizeHigh, 0u);
  EXPECT_STREQ(fd.cAlternateFileName, "");  // already an 8.3 name
  // A FILETIME counts 100 ns steps from 1601, so its high half goes up by one about every seven
  // minutes and is nonzero for any present-day date.
  EXPECT_NE(fd.ftLastWriteTime.dwHighDateTime, 0u);
  ASSERT_TRUE(FindNextFileA(h, &fd));
  EXPECT_STREQ(fd.cFileName, "Folder");
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  // Folders report size 0, whatever the Linux file system says about them.
  EXPECT_EQ(fd.nFileSizeLow, 0u);
  EXPECT_FALSE(FindNextFileA(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  // The first FindClose ends the handle's life, so a second one must be refused.
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(FindTest, ErrorsAndEmptyResults) {
  WIN32_FIND_DATAA fd;
  EXPECT_EQ(FindFirstFileA("C:\\Nowhere\\*.*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  std::filesystem::create_directories(root_ + "/c/Empty");
  // The folder exists but has no entries. With the dot entries left out there is no first match,
  // so the search fails at once.
  EXPECT_EQ(FindFirstFileA("C:\\Empty\\*.*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A trailing backslash leaves no name to look for.
  EXPECT_EQ(FindFirstFileA("C:\\Empty\\", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("..\\..\\*.*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_FALSE(FindNextFileA(reinterpret_cast<HANDLE>(0x4242), &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FindTest, DeletingWhileSearchingAsTheFaxCleanupDoes) {
  for (int i = 0; i < 5; ++i) Put("/c/Out/FAX" + std::to_string(i) + ".TIF");
  Put("/c/Out/keep.txt");
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\Out\\FAX*.*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  int deleted = 0;
  do {
    std::string path = std::string("C:\\Out\\") + fd.cFileName;
    // A read-only file would refuse deletion, so the attribute is cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The entry just answered disappears while the search is still open. The search must neither
    // skip nor repeat names because of it: FAX0.TIF to FAX4.TIF make five deletions.
    if (DeleteFileA(path.c_str())) ++deleted;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(Names("C:\\Out\\*.*"), (std::vector<std::string>{"keep.txt"}));
}

TEST_F(FindTest, LongNamesHaveShortNamesThatOpen) {
  Put("/c/Program Files/Velloran Imaging/Watermark Text.WM", "wm");
  Put("/c/Program Files/Velloran Imaging/short.wm", "s");
  // Each component's short name, as the path shortener builds it.
  std::string shortPath = "C:";
  std::string longPath = "C:";
  for (const char* component : {"Program Files", "Velloran Imaging", "Watermark Text.WM"}) {
    // The search path grows by long names while shortPath collects the alternates, so each
    // component is looked up in its real parent.
    longPath += std::string("\\") + component;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(longPath.c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << longPath;
    FindClose(h);
    EXPECT_STREQ(fd.cFileName, component);
    std::string alt = fd.cAlternateFileName;
    ASSERT_FALSE(alt.empty()) << component;
    EXPECT_TRUE(IsShortName(alt)) << alt;
    EXPECT_NE(alt.find('~'), std::string::npos);
    shortPath += "\\" + alt;
  }
  // Two characters for the drive, then for each of three components a backslash and at most 8 + 1
  // + 3 characters: 2 + 3 * 13 = 41.
  EXPECT_LE(shortPath.size(), 2u + 3 * 13);
  EXPECT_EQ(shortPath.substr(shortPath.size() - 3), ".WM");
  HANDLE h = CreateFileA(shortPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << shortPath;
  char buf[4] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
  // The other file in the folder holds s, so reading wm proves that the short path led to the
  // right one.
  EXPECT_EQ(std::string(buf, got), "wm");
  CloseHandle(h);
  // Folders of a short path: lower case finds them too.
  std::string lower = shortPath.substr(0, shortPath.rfind('\\')) + "\\short.wm";
  // The path now mixes short folder names with an ordinary file name, all in lower case.
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(GetFileAttributesA(lower.c_str()), INVALID_FILE_ATTRIBUTES) << lower;
}

TEST_F(FindTest, ShortNamesAreStableAndNeverAmbiguous) {
  std::string a1, a2;
  ASSERT_TRUE(ShortNameFor("Program Files", a1));
  ASSERT_TRUE(ShortNameFor("Program Files", a2));
  EXPECT_EQ(a1, a2);
  // False means that the name already fits 8.3 and needs no alternate.
  EXPECT_FALSE(ShortNameFor("README.TXT", a1));
  EXPECT_FALSE(ShortNameFor("readme.txt", a1));  // valid 8.3 in either case
  // Two dots do not fit 8.3; the part after the last one becomes the extension, in capitals.
  ASSERT_TRUE(ShortNameFor("archive.tar.gz", a1));
  EXPECT_EQ(a1.substr(a1.size() - 3), ".GZ");
  // A real entry named like another entry's short name takes that name away:
  // neither answers it, and the name opens the real entry.
  std::string alt;
  // The short name is worked out first so that a real file can be given exactly that name.
  ASSERT_TRUE(ShortNameFor("Long Name.txt", alt));
  Put("/c/S/Long Name.txt", "long");
  Put("/c/S/" + alt, "real");
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\S\\Long Name.txt", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  EXPECT_STREQ(fd.cAlternateFileName, "");
  std::string linuxPath;
  ASSERT_TRUE(MapPath(("C:\\S\\" + alt).c_str(), linuxPath));
  EXPECT_EQ(linuxPath, root_ + "/c/S/" + alt);
}

TEST_F(FindTest, NamesAreWindows1252InsideAndUtf8OnDisk) {
  // In Windows-1252 the byte E9 is an accented e; on disk it must become the UTF-8 pair C3 A9.
  HANDLE h = CreateFileA("C:\\R\xE9sum\xE9.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/R\xC3\xA9sum\xC3\xA9.txt"));
  EXPECT_NE(GetFileAttributesA("c:\\R\xC9SUM\xC9.TXT"), INVALID_FILE_ATTRIBUTES);  // accented capitals
  Put("/c/\xE6\x97\xA5\xE6\x9C\xAC.txt");  // a name Windows-1252 cannot write: left out
  Put("/c/bad\xE9.txt");                          // not UTF-8: left out
  EXPECT_EQ(Names("C:\\*.TXT"), (std::vector<std::string>{"R\xE9sum\xE9.txt"}));
}

TEST_F(FindTest, OtherEntriesAreListedButNeverOpened) {
  Put("/c/L/file.txt");
  // The target lies outside root_, so following the link would reach a file that is not on the
  // drive.
  ASSERT_EQ(symlink("/etc/hostname", (root_ + "/c/L/link").c_str()), 0);
  std::vector<std::string> names = Names("C:\\L\\*.*");
  EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "link"}));
  // SYSTEM marks an entry that is neither a regular file nor a folder of the drive.
  EXPECT_EQ(GetFileAttributesA("C:\\L\\link"), FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(CreateFileA("C:\\L\\link", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // Searching a linked folder is refused too.
  ASSERT_EQ(symlink("/etc", (root_ + "/c/L/etc").c_str()), 0);
  WIN32_FIND_DATAA fd;
  EXPECT_EQ(FindFirstFileA("C:\\L\\etc\\*.*", &fd), INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace mfp::test
