// Symbolic links inside the root: every path the platform opens, creates,
// renames or deletes is resolved beneath the root, so a link that leads out
// of it is refused wherever it stands on the way, and one that stays inside
// is followed. Each test runs with the kernel's openat2 and with the
// component walk that stands in for it.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "spool_test_support.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/root_files.h"
#include "win/thread.h"
#include "win/user.h"

namespace mfp::test {
namespace {

namespace fs = std::filesystem;

// Every entry beneath a folder, with its kind, mode and (for files) size and
// a hash of its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> all;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      const std::string bytes = ReadLinuxFile(path);
      what += ":" + std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>()(bytes));
    }
    all[path.substr(dir.size())] = what;
  }
  return all;
}

class RootLinksTest : public SpoolFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    UseComponentWalkForTests(GetParam());
    outside_ = root_ + "-outside";
    WriteLinuxFile(outside_ + "/x", "outside");
    WriteLinuxFile(outside_ + "/x.ini", "[S]\r\nk=outside\r\n");
    fs::create_directories(outside_ + "/sub");
    WriteLinuxFile(root_ + "/c/inside.txt", "inside");
  }
  void TearDown() override {
    CloseRegistryDatabase();
    UseComponentWalkForTests(false);
    std::error_code ec;
    fs::remove_all(outside_, ec);
    SpoolFixture::TearDown();
  }

  // A link at `at` (a path under the root) to `target`.
  static void Link(const std::string& target, const std::string& at) {
    fs::create_directories(fs::path(at).parent_path());
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
  }
  // The relative target that climbs from the folder of `at` (under the root)
  // out of the root to the outside folder.
  std::string ClimbingOut(const std::string& at) const {
    std::string target;
    for (char c : at.substr(root_.size())) if (c == '/') target += "../";
    return target + fs::path(outside_).filename().string();
  }

  std::string outside_;
};

// A call on a name in the folder a link leads through; true when it did
// what it was asked.
using NameCall = std::function<bool(const std::string& folder)>;

bool Created(HANDLE h, const char* bytes = "new") {
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  WriteFile(h, bytes, static_cast<DWORD>(strlen(bytes)), &done, nullptr);
  CloseHandle(h);
  return true;
}

const std::vector<std::pair<const char*, NameCall>>& NameCalls() {
  static const std::vector<std::pair<const char*, NameCall>> calls = {
      {"CreateFileA new",
       [](const std::string& f) {
         return Created(CreateFileA((f + "\\new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
       }},
      {"CreateFileA over",
       [](const std::string& f) {
         return Created(CreateFileA((f + "\\x").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
       }},
      {"CreateFileA append",
       [](const std::string& f) {
         HANDLE h = CreateFileA((f + "\\x").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
         if (h != INVALID_HANDLE_VALUE) SetFilePointer(h, 0, nullptr, FILE_END);
         return Created(h, "+more");
       }},
      {"CreateFileA read",
       [](const std::string& f) {
         HANDLE h = CreateFileA((f + "\\x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
         return h != INVALID_HANDLE_VALUE;
       }},
      {"_lcreat",
       [](const std::string& f) {
         HFILE h = _lcreat((f + "\\lc").c_str(), 0);
         if (h != HFILE_ERROR) _lclose(h);
         return h != HFILE_ERROR;
       }},
      {"OpenFile OF_CREATE",
       [](const std::string& f) {
         OFSTRUCT of;
         HFILE h = OpenFile((f + "\\of").c_str(), &of, OF_CREATE | OF_WRITE);
         if (h != HFILE_ERROR) _lclose(h);
         return h != HFILE_ERROR;
       }},
      {"WritePrivateProfileString",
       [](const std::string& f) { return WritePrivateProfileString("S", "k", "v", (f + "\\x.ini").c_str()) != 0; }},
      {"WritePrivateProfileString new",
       [](const std::string& f) { return WritePrivateProfileString("S", "k", "v", (f + "\\n.ini").c_str()) != 0; }},
      {"GetPrivateProfileString",
       [](const std::string& f) {
         char buf[32];
         GetPrivateProfileString("S", "k", "", buf, sizeof buf, (f + "\\x.ini").c_str());
         return buf[0] != '\0';
       }},
      {"CreateDirectoryA", [](const std::string& f) { return CreateDirectoryA((f + "\\dir").c_str(), nullptr) != 0; }},
      {"RemoveDirectoryA", [](const std::string& f) { return RemoveDirectoryA((f + "\\sub").c_str()) != 0; }},
      {"MoveFileA out of it", [](const std::string& f) { return MoveFileA((f + "\\x").c_str(), "C:\\moved") != 0; }},
      {"MoveFileA into it",
       [](const std::string& f) { return MoveFileA("C:\\inside.txt", (f + "\\moved").c_str()) != 0; }},
      {"CopyFileA into it",
       [](const std::string& f) { return CopyFileA("C:\\inside.txt", (f + "\\copy").c_str(), FALSE) != 0; }},
      {"DeleteFileA", [](const std::string& f) { return DeleteFileA((f + "\\x").c_str()) != 0; }},
      {"SetFileAttributesA",
       [](const std::string& f) { return SetFileAttributesA((f + "\\x").c_str(), FILE_ATTRIBUTE_READONLY) != 0; }},
      {"GetFileAttributesA",
       [](const std::string& f) { return GetFileAttributesA((f + "\\x").c_str()) != INVALID_FILE_ATTRIBUTES; }},
      {"FindFirstFileA",
       [](const std::string& f) {
         WIN32_FIND_DATAA data;
         HANDLE h = FindFirstFileA((f + "\\*").c_str(), &data);
         if (h != INVALID_HANDLE_VALUE) FindClose(h);
         return h != INVALID_HANDLE_VALUE;
       }},
      {"GetTempFileNameA",
       [](const std::string& f) {
         char name[MAX_PATH];
         return GetTempFileNameA(f.c_str(), "t", 0, name) != 0;
       }},
  };
  return calls;
}

// A link anywhere on the way out of the root: in a folder of a drive, the
// drive's folder itself, a share's folder; absolute or climbing with "..".
TEST_P(RootLinksTest, FileCallsNeverReachOutside) {
  struct Layout {
    const char* link;    // under the root
    const char* folder;  // the Windows folder that leads through it
  } layouts[] = {
      {"/c/LINKDIR", "C:\\LINKDIR"},
      {"/c/deep/er/LINKDIR", "C:\\DEEP\\ER\\linkdir"},
      {"/d", "D:"},
      {"/unc/server/share", "\\\\SERVER\\share"},
  };
  const std::map<std::string, std::string> before = Snapshot(outside_);
  for (const Layout& layout : layouts) {
    for (bool absolute : {true, false}) {
      const std::string at = root_ + layout.link;
      Link(absolute ? outside_ : ClimbingOut(at), at);
      for (const auto& [name, call] : NameCalls()) {
        SetLastError(0);
        EXPECT_FALSE(call(layout.folder)) << name << " through " << layout.link << (absolute ? " (absolute)" : "");
        EXPECT_NE(GetLastError(), 0u) << name << " through " << layout.link;
      }
      EXPECT_EQ(Snapshot(outside_), before) << layout.link << (absolute ? " (absolute)" : "");
      EXPECT_EQ(ReadLinuxFile(root_ + "/c/inside.txt"), "inside");
      fs::remove(at);
    }
  }
}

// Links whose target stays inside the root are followed on the way; an
// absolute one is refused even when it points inside, and a link as the
// last component is never followed.
TEST_P(RootLinksTest, LinksThatStayInsideAreFollowed) {
  fs::create_directories(root_ + "/c/real/sub");
  Link("real", root_ + "/c/IN");
  Link("../IN/sub", root_ + "/c/real/UP");  // back up through another link
  Link("c/real", root_ + "/d");
  EXPECT_TRUE(Created(CreateFileA("C:\\in\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
  EXPECT_EQ(ReadLinuxFile(root_ + "/c/real/f.txt"), "new");
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "C:\\IN\\p.ini"));
  char buf[8];
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, sizeof buf, "D:\\p.ini"), 1u);
  EXPECT_TRUE(CreateDirectoryA("C:\\IN\\UP\\dir", nullptr));
  EXPECT_TRUE(fs::is_directory(root_ + "/c/real/sub/dir"));
  EXPECT_TRUE(MoveFileA("C:\\IN\\f.txt", "D:\\UP\\g.txt"));
  EXPECT_EQ(ReadLinuxFile(root_ + "/c/real/sub/g.txt"), "new");
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("D:\\UP\\g*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "g.txt");
  FindClose(find);
  EXPECT_TRUE(DeleteFileA("C:\\IN\\UP\\g.txt"));
  EXPECT_FALSE(fs::exists(root_ + "/c/real/sub/g.txt"));

  Link(root_ + "/c/real", root_ + "/c/ABS");
  SetLastError(0);
  EXPECT_FALSE(Created(CreateFileA("C:\\ABS\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  Link("real/p.ini", root_ + "/c/last.ini");
  EXPECT_FALSE(Created(CreateFileA("C:\\last.ini", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The resolution itself, for the cases a walk could get wrong.
TEST_P(RootLinksTest, ResolvesEachComponentBeneathTheRoot) {
  fs::create_directories(root_ + "/c/real");
  Link("real", root_ + "/c/in");
  Link("../../c/real", root_ + "/c/real/round");  // climbs to the root and back
  Link("../../x", root_ + "/c/out");
  Link(outside_, root_ + "/c/abs");
  Link("loop", root_ + "/c/loop");
  Link("real", root_ + "/c/lastlink");
  struct Case {
    const char* path;
    int flags;
    int error;  // 0: opens
  } cases[] = {
      {"/c/in/f", O_RDWR | O_CREAT | O_NOFOLLOW, 0},
      {"/c/in/round/round/g", O_RDWR | O_CREAT | O_NOFOLLOW, 0},
      {"/c/in/../in/h", O_RDWR | O_CREAT | O_NOFOLLOW, 0},
      {"/c/in", O_PATH | O_DIRECTORY, 0},
      {"/c/lastlink", O_PATH | O_DIRECTORY | O_NOFOLLOW, ENOTDIR},
      {"/c/out/f", O_RDWR | O_CREAT, EACCES},
      {"/c/abs/x", O_RDONLY, EACCES},
      {"/c/in/../../../x", O_RDONLY, EACCES},
      {"/c/loop/f", O_RDONLY, ELOOP},
      {"/c/real/missing/f", O_RDWR | O_CREAT, ENOENT},
  };
  for (const Case& c : cases) {
    errno = 0;
    UniqueFd fd(OpenBeneath(root_ + c.path, c.flags, 0600));
    EXPECT_EQ(fd ? 0 : errno, c.error) << c.path;
  }
  EXPECT_TRUE(fs::exists(root_ + "/c/real/f"));
  EXPECT_TRUE(fs::exists(root_ + "/c/real/g"));
  EXPECT_TRUE(fs::exists(root_ + "/c/real/h"));
  errno = 0;
  EXPECT_EQ(OpenBeneath(outside_ + "/x", O_RDONLY), -1);  // not a path beneath the root
  EXPECT_EQ(errno, EACCES);
  struct stat st;
  EXPECT_EQ(StatBeneath(root_ + "/c/abs", st), 0);  // the entry itself
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(ChmodBeneath(root_ + "/c/abs", 0400), 0);
  EXPECT_NE(RenameBeneath(root_ + "/c/real/f", root_ + "/c/abs/f", 0), 0);
  EXPECT_EQ(UnlinkBeneath(root_ + "/c/abs"), 0);  // removes the link, not its target
  EXPECT_EQ(ReadLinuxFile(outside_ + "/x"), "outside");
}

// The registry's database and its side files are opened only as what they
// are in the root: a link in the place of one is refused, not followed.
TEST_P(RootLinksTest, RegistryFilesAreNeverFollowed) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Linked", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  CloseRegistryDatabase();
  const std::string db = root_ + "/registry.db";
  fs::rename(db, outside_ + "/registry.db");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::map<std::string, std::string> before = Snapshot(outside_);
    if (*suffix) fs::rename(outside_ + "/registry.db", db);  // the database itself in its place again
    Link(outside_ + "/registry.db" + suffix, db + suffix);
    DWORD v = 1;
    EXPECT_NE(RegSetValueEx(HKEY_LOCAL_MACHINE, "linked", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS)
        << "registry.db" << suffix;
    CloseRegistryDatabase();
    fs::remove(db + suffix);
    if (*suffix) fs::rename(db, outside_ + "/registry.db");
    EXPECT_EQ(Snapshot(outside_), before) << "registry.db" << suffix;
  }
}

// The run folder's lock and state files: a link for the folder, for one of
// its folders or for a lock file is never followed out of the root.
TEST_P(RootLinksTest, LockAndStateFilesStayInside) {
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", "C:\\p.ini"));
  std::vector<fs::path> locks;
  for (const auto& e : fs::directory_iterator(root_ + "/run/profile-locks")) locks.push_back(e.path());
  ASSERT_EQ(locks.size(), 1u);
  fs::remove(locks[0]);
  Link(outside_ + "/lock", locks[0].string());
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", "C:\\p.ini"));
  EXPECT_FALSE(fs::exists(outside_ + "/lock"));
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "C:\\p.ini"), 1u);

  for (const char* link : {"/run/profile-locks", "/run"}) {
    const std::map<std::string, std::string> before = Snapshot(outside_);
    fs::remove_all(root_ + "/run");
    Link(outside_, root_ + link);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "3", "C:\\p.ini")) << link;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "LinkedEvent");
    if (event) CloseHandle(event);
    RegisterWindowMessageA("LinkedMessage");
    MessageBoxA(nullptr, "text", "caption", MB_OK);
    EXPECT_EQ(Snapshot(outside_), before) << link;
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "C:\\p.ini"), 1u);
  }
}

// The spool folder and a port's lock folder led out of the root: no job
// file, port file or lock lands outside.
TEST_P(RootLinksTest, SpoolFilesStayInside) {
  for (const char* link : {"/c/WINDOWS/SPOOL", "/run/spool-ports"}) {
    const std::map<std::string, std::string> before = Snapshot(outside_);
    fs::remove_all(root_ + link);
    Link(outside_, root_ + link);
    AddTestPrinter("Linked", "LPT1:");  // the second time: there already
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Linked"), &printer, nullptr)) << link;
    DOC_INFO_1A doc = {const_cast<LPSTR>("linked"), nullptr, nullptr};
    if (StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc))) {
      DWORD written = 0;
      WritePrinter(printer, const_cast<char*>("job"), 3, &written);
      EndDocPrinter(printer);
    }
    ClosePrinter(printer);
    EXPECT_EQ(Snapshot(outside_), before) << link;
    fs::remove(root_ + link);
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, RootLinksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Walk" : "Openat2"; });

}  // namespace
}  // namespace mfp::test
