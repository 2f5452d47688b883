/*
 * Runs the Win32 file calls against a temporary root folder and compares the outcome with what the
 * Linux file system shows. A typical test prepares a file from the Linux side, opens it by its
 * Windows name, and then checks the handle, the last error and the bytes on disk. The root folder,
 * the last error, the current folder and the set of open handles are shared state, so handles are
 * closed before the next case and the error is read right after the call it belongs to. The later
 * tests cover what must not happen: reaching outside the root, writing through links, and leaking
 * handles.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/thread.h"

namespace mfp::test {
namespace {

class CreateFileTest : public RootFixture {
 protected:
  static std::string Slurp(const std::string& linuxPath) { return ReadLinuxFile(linuxPath); }
  static void Put(const std::string& linuxPath, const std::string& content) { WriteLinuxFile(linuxPath, content); }
  // True means that the whole string was written; a short write counts as failure even if
  // WriteFile reports success.
  bool Write(HANDLE h, const std::string& s) {
    DWORD done = 0;
    return WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &done, nullptr) && done == s.size();
  }
};

TEST_F(CreateFileTest, DispositionsAndTheirLastErrors) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;  // after the call
    // An empty string means that the file exists with no bytes in it, which differs from "-".
    const char* content;  // of the file afterwards ("-" : no file)
  } cases[] = {
      {CREATE_NEW, false, true, 0, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, 0, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {OPEN_EXISTING, true, true, 0, "old"},
      {OPEN_ALWAYS, false, true, 0, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {TRUNCATE_EXISTING, true, true, 0, ""},
  };
  const std::string linuxPath = root_ + "/c/f.dat";
  for (const Case& c : cases) {
    // Every row starts from a known state, whatever the row before left on disk.
    std::filesystem::remove(linuxPath);
    if (c.exists) Put(linuxPath, "old");
    // A value no row expects. The rows with error 0 thus prove that a successful open clears the
    // last error and does not just leave it alone.
    SetLastError(0xDEAD);
    HANDLE h = CreateFileA("C:\\f.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " exists=" << c.exists;
    // Read before CloseHandle, which could change the last error.
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " exists=" << c.exists;
    // The open shares nothing, so a handle left open here would make the next row's open a sharing
    // conflict.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (std::string(c.content) == "-")
      EXPECT_FALSE(std::filesystem::exists(linuxPath)) << c.disposition;
    else
      EXPECT_EQ(Slurp(linuxPath), c.content) << c.disposition << " exists=" << c.exists;
  }
  // Refused opens must not leave a handle behind either.
  EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(CreateFileTest, MissingFolderAndBadArguments) {
  SetLastError(0);
  EXPECT_EQ(CreateFileA("C:\\NoSuchDir\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // TRUNCATE_EXISTING needs write access. The test has not created f.txt, yet the expected error
  // is about the argument, so the arguments are judged before the file is looked up.
  EXPECT_EQ(CreateFileA("C:\\f.txt", GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The dispositions run from 1 to 5, so 9 is none of them.
  EXPECT_EQ(CreateFileA("C:\\f.txt", GENERIC_READ, 0, nullptr, 9, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateFileA("C:\\a*b.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  // MAX_PATH is 260, so with the drive prefix this name has 263 characters.
  std::string longName = "C:\\" + std::string(MAX_PATH, 'x');
  EXPECT_EQ(CreateFileA(longName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  // A folder is not opened as a file.
  std::filesystem::create_directories(root_ + "/c/Dir");
  EXPECT_EQ(CreateFileA("C:\\Dir", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(CreateFileTest, PathsMapBelowTheRootWithoutRegardToCase) {
  // Each file is created under one spelling, reopened under another and looked up on disk under a
  // third. The disk name keeps the letter case of the creating call, and drives and servers become
  // lower-case folders below the root.
  struct Case {
    const char* create;
    const char* reopen;
    const char* linuxName;  // below the root
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\coverpage.WM", "c:/windows/system/COVERPAGE.wm", "/c/WINDOWS/SYSTEM/coverpage.WM"},
      {"C:\\Temp\\Mixed/Sep.txt", "C:/TEMP\\mixed\\SEP.TXT", "/c/Temp/Mixed/Sep.txt"},
      {"D:\\data\\x.bin", "d:\\DATA\\X.BIN", "/d/data/x.bin"},
      {"\\\\server\\share\\f.prn", "\\\\SERVER\\Share\\F.PRN", "/unc/server/share/f.prn"},
  };
  for (const Case& c : cases) {
    std::string win(c.create);
    // Either separator may come last, as in the second row, where the cut falls at the slash and
    // leaves C:\Temp\Mixed.
    std::string folder = win.substr(0, win.find_last_of("\\/"));
    std::string linuxFolder;
    ASSERT_TRUE(MapPath(folder.c_str(), linuxFolder));
    // CreateFileA makes no folders, so the parent has to exist before the file can be created.
    MakeDirs(linuxFolder);
    HANDLE h = CreateFileA(c.create, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.create;
    // The file holds its own creating name, so reading it back through the other spelling proves
    // that the same file was reached.
    EXPECT_TRUE(Write(h, c.create));
    CloseHandle(h);
    EXPECT_EQ(Slurp(root_ + c.linuxName), c.create);
    h = CreateFileA(c.reopen, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.reopen;
    char buf[128] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), c.create);
    CloseHandle(h);
  }
  // Relative names resolve against the current folder.
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\temp\\MIXED"));
  // This is the file from the second row, C:\Temp\Mixed/Sep.txt, again in a different case.
  HANDLE h = CreateFileA("sep.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST_F(CreateFileTest, ReadWriteSeekSizeAndEnd) {
  HANDLE h = CreateFileA("C:\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "0123456789"));
  // Starts nonzero to prove that the call writes the high word even when it is 0.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  // Ten bytes less 4 puts the position at 6, which leaves "6789" to read.
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buf[16] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(std::string(buf, got), "6789");
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));  // end of file: success, nothing read
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 5u);
  // From position 5 a move of -6 would land at -1. The call fails, and the position has to stay at
  // 5 for the cut below to work.
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);  // not moved by the failure
  // Cuts the file at the current position, 5, so "01234" remains.
  EXPECT_TRUE(SetEndOfFile(h));
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(Slurp(root_ + "/c/rw.bin"), "01234");

  // Beyond 4 GB: the high words of the position and the size.
  h = CreateFileA("C:\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LONG moveHigh = 1;
  // The high word 1 and the low word 16 name position 4294967296 + 16. The low word is returned
  // and the high word comes back through the pointer.
  EXPECT_EQ(SetFilePointer(h, 16, &moveHigh, FILE_BEGIN), 16u);
  EXPECT_EQ(moveHigh, 1);
  // Here the same call grows the file, because the position lies beyond its end.
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, &high), 16u);
  EXPECT_EQ(high, 1u);
  // Without a pointer for the high word, a position above 32 bits cannot be reported, so the move
  // is refused.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);  // too far for 32 bits
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(h);
}

TEST_F(CreateFileTest, AccessIsEnforcedByTheHandle) {
  Put(root_ + "/c/ro.txt", "data");
  HANDLE h = CreateFileA("C:\\ro.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The file itself is writable on disk; it is the access asked for at opening that refuses the
  // write.
  EXPECT_FALSE(Write(h, "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_GE(FileDescriptorOfHandle(h), 0);  // a file mapping may read it
  CloseHandle(h);
  h = CreateFileA("C:\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileDescriptorOfHandle(h), -1);  // nor map a file it may not read
  char c;
  DWORD got;
  EXPECT_FALSE(ReadFile(h, &c, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(h);
  // Access 0 only asks whether the file is there.
  h = CreateFileA("C:\\ro.txt", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // A read-only file is neither written nor emptied.
  ASSERT_TRUE(SetFileAttributesA("C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
  // CREATE_ALWAYS is the risky one: the refusal has to come before the file is emptied, which the
  // content check after the loop confirms.
  for (DWORD disposition : {static_cast<DWORD>(OPEN_EXISTING), static_cast<DWORD>(CREATE_ALWAYS)}) {
    EXPECT_EQ(CreateFileA("C:\\ro.txt", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(Slurp(root_ + "/c/ro.txt"), "data");
}

TEST_F(CreateFileTest, ShareModesOfOpenHandlesConflict) {
  // The check runs both ways: the second access must be allowed by the first share, and the first
  // access by the second share. In the fourth row the first handle shares reading, but it writes
  // itself and the second does not share writing, so the second open fails. Access 0 takes no part
  // in either check.
  struct Case {
    DWORD access1, share1, access2, share2;
    bool second;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // 2nd must share write
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {GENERIC_WRITE, 0, 0, 0, true},  // an attribute query conflicts with nothing
      {0, 0, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE, true},
  };
  Put(root_ + "/c/shared.txt", "keep");
  for (const Case& c : cases) {
    HANDLE a = CreateFileA("C:\\shared.txt", c.access1, c.share1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    SetLastError(0);
    // The other spelling shows that the conflict belongs to the file and not to the name used.
    HANDLE b = CreateFileA("c:\\SHARED.TXT", c.access2, c.share2, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.second) << c.access1 << "/" << c.share1 << " then " << c.access2 << "/"
                                                   << c.share2;
    // Read the error at once: closing a handle first could replace it.
    if (b == INVALID_HANDLE_VALUE)
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    else
      CloseHandle(b);
    // Both handles must be gone before the next row, or their share modes would still count.
    CloseHandle(a);
  }
  // A refused CREATE_ALWAYS does not empty the file, and the share ends with
  // the last handle of the open.
  HANDLE a = CreateFileA("C:\\shared.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CreateFileA("C:\\shared.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(Slurp(root_ + "/c/shared.txt"), "keep");
  // Deleting is also refused while an open handle does not share it.
  EXPECT_FALSE(DeleteFileA("C:\\shared.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // The duplicate refers to the same open. After the original is closed the writer below is still
  // refused, and it gets in once the duplicate is closed too.
  HANDLE dup = DuplicateKernelHandle(a);
  CloseHandle(a);
  EXPECT_EQ(CreateFileA("C:\\shared.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  CloseHandle(dup);
  HANDLE w = CreateFileA("C:\\shared.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(w, INVALID_HANDLE_VALUE);
  CloseHandle(w);
}

TEST_F(CreateFileTest, NothingIsReachedOutsideTheRoot) {
  // A sibling of the root whose path begins with the root's own path, so comparing path prefixes
  // as plain text would take it for something inside.
  const std::string outside = root_ + "-outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/target.txt") << "outside";
  // Climbing above the drive is refused, relative or absolute.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  // The last name goes down one folder and up two, so it ends above the drive although it starts
  // inside it.
  for (const char* bad : {"..\\..\\x.txt", "C:\\..\\x.txt", "\\..\\..\\x.txt", "C:\\a\\..\\..\\x.txt"}) {
    SetLastError(0);
    EXPECT_EQ(CreateFileA(bad, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE) << bad;
    // Any error will do here; the exact code is not fixed by this test.
    EXPECT_NE(GetLastError(), 0u) << bad;
  }
  // The older call has to obey the same limit as CreateFileA.
  HFILE hf = _lcreat("..\\..\\x.txt", 0);
  EXPECT_EQ(hf, HFILE_ERROR);
  // A symbolic link as the last component is neither followed nor replaced.
  std::filesystem::create_directories(root_ + "/c/dir");
  ASSERT_EQ(symlink((outside + "/target.txt").c_str(), (root_ + "/c/dir/link.txt").c_str()), 0);
  // This link points at a file that does not exist. Following it with OPEN_ALWAYS or CREATE_ALWAYS
  // would create new.txt outside the root, which is checked for further down.
  ASSERT_EQ(symlink((outside + "/new.txt").c_str(), (root_ + "/c/dir/dangling.txt").c_str()), 0);
  for (DWORD disposition : {static_cast<DWORD>(OPEN_EXISTING), static_cast<DWORD>(OPEN_ALWAYS),
                            static_cast<DWORD>(CREATE_ALWAYS), static_cast<DWORD>(TRUNCATE_EXISTING)}) {
    for (const char* name : {"C:\\dir\\link.txt", "C:\\dir\\dangling.txt"}) {
      EXPECT_EQ(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr),
                INVALID_HANDLE_VALUE)
          << name << " " << disposition;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name << " " << disposition;
    }
  }
  OFSTRUCT of;
  // The other calls that take a path must refuse the link as well: opening, copying from it and
  // changing attributes. Deleting is the exception, since it acts on the link itself.
  EXPECT_EQ(OpenFile("C:\\dir\\link.txt", &of, OF_READ), HFILE_ERROR);
  EXPECT_FALSE(CopyFileA("C:\\dir\\link.txt", "C:\\copy.txt", FALSE));
  EXPECT_FALSE(SetFileAttributesA("C:\\dir\\link.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(DeleteFileA("C:\\dir\\link.txt"));  // removes the link, not what it points at
  EXPECT_EQ(Slurp(outside + "/target.txt"), "outside");
  EXPECT_FALSE(std::filesystem::exists(outside + "/new.txt"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/x.txt"));
  struct stat st;
  EXPECT_EQ(stat((outside + "/target.txt").c_str(), &st), 0);
  // The mask keeps the three write bits. With a umask such as 022 the file was created as 0644,
  // which leaves 0200; a read-only change that followed the link would have left 0.
  EXPECT_EQ(st.st_mode & 0222, 0200u);  // its mode was not touched
  // The folder lies beside the root and not in it, so it is removed here.
  std::filesystem::remove_all(outside);
}

TEST_F(CreateFileTest, FileHandlesBackFileMappings) {
  // The scanner's raw file: created, grown to its size by the mapping,
  // written through the view, read back from the disk.
  HANDLE h = CreateFileA("C:\\raw.dat", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS left the file empty, so all 10000 bytes come from the size asked for here.
  HANDLE mapping = CreateFileMappingA(h, nullptr, PAGE_READWRITE, 0, 10000, nullptr);
  ASSERT_NE(mapping, nullptr);
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // Close to the end on purpose: bytes 9990 to 9992 exist only if the file really grew.
  memcpy(view + 9990, "end", 3);
  EXPECT_TRUE(FlushViewOfFile(view, 0));
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
  // The size is asked through the first handle, which must see the growth caused by the mapping.
  EXPECT_EQ(GetFileSize(h, nullptr), 10000u);
  CloseHandle(h);
  EXPECT_EQ(Slurp(root_ + "/c/raw.dat").substr(9990, 3), "end");
  // A handle that may only write cannot back a mapping.
  h = CreateFileA("C:\\raw.dat", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(CreateFileMappingA(h, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  CloseHandle(h);
}

// A device registered by another family, reached by name.
class EchoDevice : public IoObject {
 public:
  explicit EchoDevice(std::string name) : name_(std::move(name)) {}
  const char* Kind() const override { return "Device"; }
  // Each write replaces the text kept before it and always reports the full count.
  bool Write(const void* buffer, DWORD count, DWORD* done) override {
    last_.assign(static_cast<const char*>(buffer), count);
    *done = count;
    return true;
  }
  // Reading does not use the text up: a second read returns the same bytes from the start, cut to
  // the size of the buffer.
  bool Read(void* buffer, DWORD count, DWORD* done) override {
    *done = std::min<DWORD>(count, static_cast<DWORD>(last_.size()));
    memcpy(buffer, last_.data(), *done);
    return true;
  }
  // Answers a single code with the device name, without a terminating zero, so the caller must go
  // by the returned length. On refusal the length is left untouched.
  bool IoControl(DWORD code, const void*, DWORD, void* out, DWORD outSize, DWORD* returned) override {
    if (code != 0x80002018 || outSize < name_.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    memcpy(out, name_.data(), name_.size());
    *returned = static_cast<DWORD>(name_.size());
    return true;
  }

 private:
  std::string name_;
  std::string last_;
};

TEST_F(CreateFileTest, DevicesAreOpenedByName) {
  const char* kPipe = "\\\\.\\Usbscan0\\0";
  // Nothing is registered yet, so the name is reported as a missing file.
  EXPECT_EQ(CreateFileA(kPipe, GENERIC_READ | GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 4, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The registration covers the name without its number. The function gets the full name after the
  // prefix and decides which device exists; a null result becomes "file not found".
  RegisterDevice("usbscan", [](const std::string& name, DWORD, DWORD) -> std::shared_ptr<IoObject> {
    if (name.compare(0, 8, "Usbscan0") != 0) return nullptr;  // only device 0 is there
    return std::make_shared<EchoDevice>(name);
  });
  EXPECT_EQ(CreateFileA("\\\\.\\Usbscan1\\0", GENERIC_READ, 3, nullptr, OPEN_EXISTING, 4, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Forward slashes reach the same device, and the name arrives with a backslash, as the 9
  // characters compared below show.
  HANDLE h = CreateFileA("//./Usbscan0/0", GENERIC_READ | GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 4, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char out[16] = {};
  DWORD n = 0;
  ASSERT_TRUE(DeviceIoControl(h, 0x80002018, nullptr, 0, out, sizeof out, &n, nullptr));
  EXPECT_EQ(std::string(out, n), "Usbscan0\\0");
  EXPECT_FALSE(DeviceIoControl(h, 0x1234, nullptr, 0, out, sizeof out, &n, nullptr));
  // The device leaves the count alone when it refuses, so the zero has to come from
  // DeviceIoControl itself; the call before had set it to 9.
  EXPECT_EQ(n, 0u);
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(h, "ping", 4, &done, nullptr));
  EXPECT_TRUE(ReadFile(h, out, sizeof out, &done, nullptr));
  EXPECT_EQ(std::string(out, done), "ping");
  EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);  // a device has no size
  CloseHandle(h);
  // Registered names are compared without regard to case, so this removes "usbscan".
  UnregisterDevice("USBSCAN");
  EXPECT_EQ(CreateFileA(kPipe, GENERIC_READ, 3, nullptr, OPEN_EXISTING, 4, nullptr), INVALID_HANDLE_VALUE);

  // Files answer DeviceIoControl with "not a function of this handle".
  h = CreateFileA("C:\\plain.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  EXPECT_FALSE(DeviceIoControl(h, 0x80002018, nullptr, 0, out, sizeof out, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  CloseHandle(h);

  // NUL is always there, as a name of its own.
  h = CreateFileA("nul", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Nothing is stored, but the full count is reported as written.
  EXPECT_TRUE(WriteFile(h, "gone", 4, &done, nullptr));
  EXPECT_EQ(done, 4u);
  CloseHandle(h);
  EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(CreateFileTest, DeleteOnCloseAndTimes) {
  HANDLE h = CreateFileA("C:\\gone.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/c/gone.tmp"));
  FILETIME when;
  // The high half of a count of 100-nanosecond steps since 1601. The whole value is no round
  // number of seconds, so getting the low half back exactly needs a time stored finer than that.
  when.dwHighDateTime = 0x01D00000;  // some day in 2014
  when.dwLowDateTime = 0;
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
  FILETIME back;
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &back));
  EXPECT_EQ(back.dwHighDateTime, when.dwHighDateTime);
  EXPECT_EQ(back.dwLowDateTime, when.dwLowDateTime);
  struct stat st;
  ASSERT_EQ(stat((root_ + "/c/gone.tmp").c_str(), &st), 0);
  // Ten million steps make a second, and 11644473600 seconds lie between 1601 and 1970. That gives
  // 13060438919 - 11644473600 = 1415965319, with the fraction dropped.
  EXPECT_EQ(static_cast<uint64_t>(st.st_mtime), (0x01D0000000000000ULL / 10000000ULL) - 11644473600ULL);
  // The file was visible while the handle was open; this close is what removes it.
  CloseHandle(h);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/gone.tmp"));
}

}  // namespace
}  // namespace mfp::test
