// Byte-range locks: between handles of the process, against another
// process, and their end with the handle or the process.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::test {
namespace {

class FileLockTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    WriteLinuxFile(LinuxPath(), "twelve bytes");
  }
  std::string LinuxPath() const { return root_ + "/c/locked.dat"; }
  static HANDLE Open(DWORD access = GENERIC_READ | GENERIC_WRITE) {
    return CreateFileA("C:\\locked.dat", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  }
  // Tries a lock of `length` bytes at `offset` without waiting; answers 0 or the error.
  static DWORD TryLock(HANDLE h, bool exclusive, DWORD offset = 0, DWORD length = 1) {
    OVERLAPPED at{};
    at.Offset = offset;
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(h, flags, 0, length, 0, &at) ? 0 : GetLastError();
  }
  static bool Unlock(HANDLE h, DWORD offset = 0, DWORD length = 1) {
    OVERLAPPED at{};
    at.Offset = offset;
    return UnlockFileEx(h, 0, length, 0, &at);
  }
  // A second process that takes an exclusive lock on the first byte (the
  // way any Linux program would) and keeps it until it is killed; its pid.
  pid_t HoldInAnotherProcess() {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    std::string path = LinuxPath();
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(path.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_len = 1;
      char answer = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    EXPECT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
    return pid;
  }
};

TEST_F(FileLockTest, HandlesOfOneProcessKeepEachOtherOut) {
  HANDLE a = Open(), b = Open();
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  EXPECT_EQ(TryLock(a, true, 0, 4), 0u);
  EXPECT_EQ(TryLock(b, true, 2, 1), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(TryLock(b, false, 3, 10), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(TryLock(b, true, 4, 100), 0u) << "the bytes after the range are free, also past the end";
  // Reads and writes are not kept out: the locks are advisory.
  char byte = 0;
  DWORD done = 0;
  EXPECT_TRUE(ReadFile(b, &byte, 1, &done, nullptr));
  EXPECT_TRUE(Unlock(a, 0, 4));
  EXPECT_EQ(TryLock(b, true, 0, 4), 0u);
  CloseHandle(b);  // its locks end with it
  EXPECT_EQ(TryLock(a, true, 0, 4), 0u);
  CloseHandle(a);
}

TEST_F(FileLockTest, SharedLocksGoTogether) {
  HANDLE a = Open(), b = Open(GENERIC_READ);
  EXPECT_EQ(TryLock(a, false), 0u);
  EXPECT_EQ(TryLock(b, false), 0u);
  EXPECT_EQ(TryLock(a, true), static_cast<DWORD>(ERROR_LOCK_VIOLATION)) << "b still shares the byte";
  EXPECT_EQ(TryLock(b, true, 5), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "an exclusive lock needs write access";
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(FileLockTest, ALockOfAnotherProcessEndsWithIt) {
  HANDLE h = Open();
  pid_t holder = HoldInAnotherProcess();
  EXPECT_EQ(TryLock(h, false), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(TryLock(h, true, 1), 0u);
  Unlock(h, 1);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(TryLock(h, true), 0u);
  CloseHandle(h);
}

TEST_F(FileLockTest, AWaitingLockIsTakenOnceTheRangeIsFree) {
  HANDLE h = Open();
  pid_t holder = HoldInAnotherProcess();
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(holder, SIGKILL);
  });
  OVERLAPPED at{};
  EXPECT_TRUE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  release.join();
  waitpid(holder, nullptr, 0);
  CloseHandle(h);
}

TEST_F(FileLockTest, BadArgumentsAreRefused) {
  HANDLE h = Open();
  OVERLAPPED at{};
  EXPECT_FALSE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 1, 1, 0, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 0, 0, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(LockFileEx(reinterpret_cast<HANDLE>(0x1234), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The whole range there is: from the start to the largest offset.
  EXPECT_TRUE(LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 0xFFFFFFFF, 0xFFFFFFFF, &at));
  EXPECT_TRUE(UnlockFileEx(h, 0, 0xFFFFFFFF, 0xFFFFFFFF, &at));
  CloseHandle(h);
}

}  // namespace
}  // namespace mfp::test
