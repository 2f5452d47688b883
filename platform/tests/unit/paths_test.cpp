/*
 * Turns Windows path strings into Linux paths below the fixture's root directory and checks each
 * stage of that translation. NormalizeWindowsPath works out the absolute Windows form, MapPath
 * goes on to a path under root_, and MapFilePath returns both forms after checking the names.
 * Refusals return false and leave a last error.
 */
#include <sys/stat.h>

#include <fstream>

#include "test_support.h"
#include "win/errors.h"

namespace mfp::test {
namespace {

class PathsTest : public RootFixture {};

TEST_F(PathsTest, NormalisesWindowsForms) {
  // The drive letter is raised to upper case and a missing drive becomes C:, while names keep
  // their case. In a UNC path server and share act as the root, so dir\..\f leaves
  // \\server\share\f.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\coverpage.WM", "C:\\WINDOWS\\SYSTEM\\coverpage.WM"},
      {"c:/windows/system", "C:\\windows\\system"},
      {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"C:\\A\\\\B\\", "C:\\A\\B"},
      {"\\TEMP\\x", "C:\\TEMP\\x"},
      {"rel\\x.txt", "C:\\rel\\x.txt"},
      {"C:", "C:\\"},
      {"d:\\", "D:\\"},
      {"\\\\server\\share\\dir\\..\\f", "\\\\server\\share\\f"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(NormalizeWindowsPath(c.in, out)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST_F(PathsTest, RefusesPathsThatClimbAboveTheirDrive) {
  // In C:\A\..\..\x the first .. reaches the drive's root and the second would leave it.
  const char* bad[] = {"..\\..\\etc\\passwd", "C:\\..\\x", "C:\\A\\..\\..\\x",
                       "\\\\server\\share\\..\\..\\x", "\\\\.\\Usbscan0", "", "C:\\a:b"};
  for (const char* p : bad) {
    std::string out;
    // Cleared first, so a nonzero value afterwards was set by this call.
    SetLastError(0);
    EXPECT_FALSE(MapPath(p, out)) << p;
    EXPECT_NE(GetLastError(), 0u) << p;
  }
}

TEST_F(PathsTest, MapsBelowTheRootFindingComponentsWithoutCase) {
  ASSERT_TRUE(MakeDirs(root_ + "/c/Windows/System"));
  std::ofstream(root_ + "/c/Windows/System/QL.ini") << "x";
  std::string out;
  ASSERT_TRUE(MapPath("C:\\WINDOWS\\SYSTEM\\ql.INI", out));
  EXPECT_EQ(out, root_ + "/c/Windows/System/QL.ini");
  // New.Txt does not exist: the folders take their case from disk, the last name keeps the
  // caller's spelling.
  ASSERT_TRUE(MapPath("C:\\WINDOWS\\SYSTEM\\New.Txt", out));
  EXPECT_EQ(out, root_ + "/c/Windows/System/New.Txt");
  ASSERT_TRUE(MapPath("\\\\srv\\share\\f", out));
  EXPECT_EQ(out, root_ + "/unc/srv/share/f");
}

TEST_F(PathsTest, FileNamesAreCheckedBeforeTheyAreUsed) {
  struct Case {
    const char* path;
    DWORD error;
  } bad[] = {
      {"C:\\a*b.txt", ERROR_INVALID_NAME},  {"C:\\dir?\\x", ERROR_INVALID_NAME},
      {"C:\\a<b", ERROR_INVALID_NAME},      {"C:\\a|b", ERROR_INVALID_NAME},
      {"C:\\tab\there", ERROR_INVALID_NAME}, {"C:\\..\\x", ERROR_BAD_PATHNAME},
  };
  std::string windowsPath, linuxPath;
  for (const Case& c : bad) {
    EXPECT_FALSE(MapFilePath(c.path, windowsPath, linuxPath)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  // The limit includes the terminating zero, so one more letter is too many.
  std::string longest = "C:\\" + std::string(MAX_PATH - 4, 'n');  // 259 characters
  EXPECT_TRUE(MapFilePath(longest.c_str(), windowsPath, linuxPath));
  std::string tooLong = longest + "n";
  EXPECT_FALSE(MapFilePath(tooLong.c_str(), windowsPath, linuxPath));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  ASSERT_TRUE(MapFilePath("c:/Dir/../\xC9t\xE9.txt", windowsPath, linuxPath));
  EXPECT_EQ(windowsPath, "C:\\\xC9t\xE9.txt");
  EXPECT_EQ(linuxPath, root_ + "/c/\xC3\x89t\xC3\xA9.txt");  // UTF-8 on disk
}

TEST_F(PathsTest, RootIsPrivate) {
  struct stat st;
  ASSERT_EQ(stat(RootDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace mfp::test
