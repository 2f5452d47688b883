// File mappings: views of memory and of files, offsets, access, lifetime
// and names.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "test_support.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/thread.h"

namespace {

// Stands in for a file handle of the files family: a kernel object that
// gives its descriptor.
class TestFile : public mfp::KernelObject {
 public:
  explicit TestFile(int fd) : fd_(fd) {}
  // The object owns the descriptor. It closes when the last holder lets go, which need not be when
  // the handle is closed, since a mapping may still hold the object.
  ~TestFile() override { close(fd_); }
  const char* Kind() const override { return "file"; }
  int NativeFd() const override { return fd_; }

 private:
  int fd_;
};

class FileMappingTest : public mfp::test::RootFixture {
 protected:
  // The file has to exist already: callers pass no O_CREAT, so the mode has no effect.
  HANDLE OpenFile(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path;
    return mfp::NewHandle(std::make_shared<TestFile>(fd));
  }
  // Reads through a separate open of the file, so it shows what the file holds without using the
  // view.
  static std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(FileMappingTest, TwoViewsOfMemoryShareTheirBytes) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 3 * 65536, nullptr);
  ASSERT_NE(mapping, nullptr);
  char* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // Offset 65546 is not on a page boundary, yet the view must begin at exactly that byte.
  char* part = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536 + 10, 100));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(part, nullptr);
  strcpy(whole + 65536 + 10, "through the whole view");
  EXPECT_STREQ(part, "through the whole view");
  strcpy(part + 50, "back");
  // The part begins at 65536 + 10, so its byte 50 is byte 65536 + 60 of the whole.
  EXPECT_STREQ(whole + 65536 + 60, "back");

  // A copy-on-write view sees the bytes but keeps its changes.
  char* copy = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy + 65536 + 10, "through the whole view");
  copy[65536 + 10] = 'X';
  EXPECT_EQ(whole[65536 + 10], 't');

  // The views keep the mapping after its handle is closed.
  CloseHandle(mapping);
  // This write would fault if closing the handle had taken the memory away.
  whole[0] = 'A';
  EXPECT_TRUE(FlushViewOfFile(part, 0));
  for (void* v : {static_cast<void*>(whole), static_cast<void*>(part), static_cast<void*>(copy)})
    EXPECT_TRUE(UnmapViewOfFile(v));
  // The address stopped being a view with the first unmap, so a second one is an error.
  EXPECT_FALSE(UnmapViewOfFile(whole));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST_F(FileMappingTest, ViewsStayInsideTheMappingAndItsAccess) {
  HANDLE rw = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, nullptr);
  HANDLE ro = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 8192, nullptr);
  ASSERT_NE(rw, nullptr);
  ASSERT_NE(ro, nullptr);
  struct Case {
    const char* what;
    HANDLE mapping;
    DWORD access;
    DWORD offset;
    // Zero means up to the end of the mapping. Otherwise offset and length must fit in 8192 bytes:
    // 8191 + 1 just does, while 4096 + 4097 is one byte too many.
    SIZE_T bytes;
    DWORD error;  // 0: the view is made
  };
  const Case cases[] = {
      {"whole", rw, FILE_MAP_READ, 0, 0, 0},
      {"to the last byte", rw, FILE_MAP_WRITE, 8191, 1, 0},
      {"offset at the end", rw, FILE_MAP_READ, 8192, 0, ERROR_INVALID_PARAMETER},
      {"past the end", rw, FILE_MAP_READ, 4096, 4097, ERROR_ACCESS_DENIED},
      {"read of read-only", ro, FILE_MAP_READ, 0, 0, 0},
      {"copy of read-only", ro, FILE_MAP_COPY, 0, 0, 0},
      {"write of read-only", ro, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {"all access of read-only", ro, FILE_MAP_ALL_ACCESS, 0, 0, ERROR_ACCESS_DENIED},
      {"no mapping", nullptr, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    void* view = MapViewOfFile(c.mapping, c.access, 0, c.offset, c.bytes);
    if (c.error == 0) {
      EXPECT_NE(view, nullptr) << c.what;
      if (view) UnmapViewOfFile(view);
    } else {
      EXPECT_EQ(view, nullptr) << c.what;
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
  // Memory has no file to take a size from, so zero is refused here.
  EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // INVALID_HANDLE_VALUE asks for plain memory; a null handle does not, and counts as a bad
  // handle.
  EXPECT_EQ(CreateFileMappingA(nullptr, nullptr, PAGE_READWRITE, 0, 10, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(rw);
  CloseHandle(ro);
}

TEST_F(FileMappingTest, AFileViewWritesTheFileAndGrowsIt) {
  std::string path = root_ + "/raw.bin";
  // The temporary stream closes at the end of the statement, so the ten bytes are in the file
  // before it is opened below.
  std::ofstream(path, std::ios::binary) << "0123456789";
  HANDLE file = OpenFile(path, O_RDWR);
  // A mapping larger than the file grows the file to the full size.
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 10000, nullptr);
  ASSERT_NE(mapping, nullptr);
  CloseHandle(file);  // the mapping keeps the file open
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 10), "0123456789");
  // Bytes 9990 to 9999 are the last ten of the grown file.
  memcpy(view + 9990, "END-MARKER", 10);
  memcpy(view + 2, "ab", 2);
  // A flush may start in the middle of a view; the length 0 in the next call means up to its end.
  EXPECT_TRUE(FlushViewOfFile(view + 9990, 10));
  EXPECT_TRUE(FlushViewOfFile(view, 0));
  std::string onDisk = ReadBack(path);
  ASSERT_EQ(onDisk.size(), 10000u);
  EXPECT_EQ(onDisk.substr(0, 10), "01ab456789");
  EXPECT_EQ(onDisk.substr(9990), "END-MARKER");
  // A view at an offset of the same file.
  char* tail = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 9990, 10));
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(std::string(tail, 10), "END-MARKER");
  UnmapViewOfFile(tail);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

TEST_F(FileMappingTest, FileMappingsRespectTheFile) {
  std::string path = root_ + "/data.bin";
  std::ofstream(path, std::ios::binary) << "contents";
  std::string empty = root_ + "/empty.bin";
  // Opening the stream already creates the file, which stays empty.
  std::ofstream(empty, std::ios::binary).flush();
  HANDLE readOnly = OpenFile(path, O_RDONLY);
  HANDLE emptyFile = OpenFile(empty, O_RDWR);
  struct Case {
    const char* what;
    HANDLE file;
    DWORD protect;
    // Zero takes the length of the file, which is why the empty file cannot be mapped that way.
    // The size 100 exceeds the 8 bytes of "contents", so it would need a file that can be written.
    DWORD size;
    DWORD error;
  };
  const Case cases[] = {
      {"read-only file, read-only mapping", readOnly, PAGE_READONLY, 0, 0},
      {"read-only file, read-write mapping", readOnly, PAGE_READWRITE, 0, ERROR_ACCESS_DENIED},
      {"read-only file cannot grow", readOnly, PAGE_READONLY, 100, ERROR_ACCESS_DENIED},
      {"empty file, whole size", emptyFile, PAGE_READWRITE, 0, ERROR_FILE_INVALID},
      {"bad protection", emptyFile, 0x40, 10, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    HANDLE mapping = CreateFileMappingA(c.file, nullptr, c.protect, 0, c.size, nullptr);
    if (c.error == 0) {
      EXPECT_NE(mapping, nullptr) << c.what;
      CloseHandle(mapping);
    } else {
      EXPECT_EQ(mapping, nullptr) << c.what;
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
  // The refused rows must not have grown or changed the file.
  EXPECT_EQ(ReadBack(path), "contents");
  CloseHandle(readOnly);
  CloseHandle(emptyFile);
}

TEST_F(FileMappingTest, NamedMappingsAreOneObject) {
  HANDLE a = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "map-test");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // The second call returns another handle to the same object and succeeds; the last error is what
  // tells the caller that it was there before.
  HANDLE b = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "map-test");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE c = OpenFileMappingA(FILE_MAP_READ, FALSE, "map-test");
  ASSERT_NE(c, nullptr);
  char* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_WRITE, 0, 0, 0));
  char* vc = static_cast<char*>(MapViewOfFile(c, FILE_MAP_READ, 0, 0, 0));
  strcpy(va, "named");
  EXPECT_STREQ(vc, "named");
  UnmapViewOfFile(va);
  UnmapViewOfFile(vc);
  // Names are shared by all kinds of kernel objects, so an event cannot take the name of a
  // mapping.
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, "map-test");
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The name lives as long as something holds the mapping. The views are already gone, so closing
  // these three handles frees it and the open below finds nothing.
  for (HANDLE h : {a, b, c}) CloseHandle(h);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "map-test"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileMappingTest, AViewAtAChosenAddress) {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, nullptr);
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Mapping and at once releasing a range is a way to learn an address with 65536 free bytes. It
  // must be released first, because a view is not placed over an existing mapping.
  void* spot = mmap(nullptr, 65536, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(spot, MAP_FAILED);
  munmap(spot, 65536);
  void* view = MapViewOfFileEx(mapping, FILE_MAP_WRITE, 0, 0, 0, spot);
  EXPECT_EQ(view, spot);
  EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_WRITE, 0, 0, 0, spot), nullptr);  // taken now
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // A chosen address needs an offset the system can map directly, and half a page is not one, for
  // example 2048 with pages of 4096. The address is still taken as well, so the expected code
  // shows that alignment is judged first.
  EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_WRITE, 0, static_cast<DWORD>(page / 2), 0, spot), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

}  // namespace
