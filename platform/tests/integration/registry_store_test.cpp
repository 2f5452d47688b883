// The registry database shared by processes, and what a damaged file does.
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/errors.h"
#include "win/printerdata.h"
#include "win/registry.h"

// Exercises the registry calls against a real SQLite file, registry.db, under the fixture's root
// folder, and checks the outcome through the API and from outside it. One group of tests starts or
// forks processes that use the file at once, then counts what arrived and watches the size of the
// write-ahead log. The other puts garbage, a half-overwritten database or another program's
// database in place first, and expects a specific error code with the file's bytes unchanged.
// Tests that look at or replace the file's bytes do so while the registry has no connection open.
extern char** environ;

namespace mfp::test {
namespace {

class RegistryStoreTest : public RootFixture {
 protected:
  std::string DbPath() const { return root_ + "/registry.db"; }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out << bytes;
  }
  // Repeatable noise: the generator starts from a fixed seed and wraps at 32 bits, and each byte
  // is bits 16 to 23 of its state. The first state is 3554416254, which shifted right by 16 is
  // 54236, so the first byte is 0xDC. A failing run can therefore be repeated with the same bytes.
  static std::string Garbage(size_t n) {
    std::string g(n, '\0');
    unsigned x = 12345;
    for (char& c : g) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    return g;
  }

  // Runs a helper program from the build's bin folder, or from ./bin when MFP_BUILD_DIR is unset.
  // The argv pointers refer to the strings in args, which outlive the call. A failed start is
  // reported without ending the test.
  pid_t Spawn(const std::vector<std::string>& args) {
    const char* build = getenv("MFP_BUILD_DIR");
    std::string program = std::string(build ? build : ".") + "/bin/" + args[0];
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0) << program;
    return pid;
  }
  // Waits for the processes (each exits 0, and is set to -1), answering the
  // largest size the write-ahead log had meanwhile.
  off_t WatchLogUntilEnd(std::vector<pid_t>& pids) {
    off_t largest = 0;
    for (size_t ended = 0; ended < pids.size(); usleep(5000)) {
      struct stat st;
      if (stat((DbPath() + "-wal").c_str(), &st) == 0 && st.st_size > largest) largest = st.st_size;
      for (pid_t& pid : pids) {
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          pid = -1;
          ++ended;
        }
      }
    }
    return largest;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A signal is told apart from an exit code as in a shell: a child ended by SIGKILL (9) gives
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(RegistryStoreTest, FourWritersAtOnceLoseNothing) {
  constexpr int kWriters = 4;
  constexpr DWORD kCount = 2000;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) pids.push_back(Spawn({"reg_writer", std::to_string(w), std::to_string(kCount)}));
  off_t largestLog = WatchLogUntilEnd(pids);
  for (pid_t pid : pids) EXPECT_EQ(pid, -1);
  EXPECT_LE(largestLog, 8 << 20) << "the write-ahead log grew to " << (largestLog >> 20) << " MB";

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Concurrent", &key), ERROR_SUCCESS);
  DWORD values = 0, subkeys = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  // 4 × 2000 numbered values and one more make 8001.
  EXPECT_EQ(values, kWriters * kCount + 1);
  EXPECT_EQ(subkeys, static_cast<DWORD>(kWriters));
  int wrong = 0;
  for (int w = 0; w < kWriters; ++w) {
    for (DWORD n = 0; n < kCount; ++n) {
      std::string name = "w" + std::to_string(w) + "-" + std::to_string(n);
      DWORD v = 0, cb = sizeof v;
      // Each value encodes its writer and number: "w3-1999" must hold 3001999. As numbers stay
      // below 1000000, a value that landed under another writer's name is noticed too. Mismatches
      // are counted, so a bad run gives one failure instead of thousands.
      if (RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb) != ERROR_SUCCESS ||
          v != w * 1000000u + n)
        ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  RegCloseKey(key);

  // Read back by SQLite itself: every row is there and the file is sound.
  CloseRegistryDatabase();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Type 4 is REG_DWORD. A sound file makes integrity_check answer the single row "ok"; used as a
  // scalar, the subquery yields just the first row, so a damaged file gives its first problem
  // here.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT (SELECT count(*) FROM vals WHERE type = 4), "
                               "(SELECT integrity_check FROM pragma_integrity_check)",
                               -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), static_cast<int>(kWriters * kCount + 1));
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "ok");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(RegistryStoreTest, ForkedChildWritesThroughItsOwnConnection) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fork", &key), ERROR_SUCCESS);
  DWORD v = 1;
  ASSERT_EQ(RegSetValueEx(key, "parent", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DWORD c = 2;
    // The child uses the handle its parent opened before the fork.
    LONG rc = RegSetValueEx(key, "child", 0, REG_DWORD, reinterpret_cast<BYTE*>(&c), 4);
    // _exit leaves out the test framework's teardown and the exit handlers, which belong to the
    // parent.
    _exit(rc == ERROR_SUCCESS ? 0 : 1);
  }
  ASSERT_EQ(Wait(pid), 0);
  DWORD c = 0, cb = 4;
  ASSERT_EQ(RegQueryValueEx(key, "child", nullptr, nullptr, reinterpret_cast<BYTE*>(&c), &cb), ERROR_SUCCESS);
  EXPECT_EQ(c, 2u);
  // The parent writes once more after the child has ended, which shows that its own connection
  // survived the child's use of the database.
  v = 3;
  EXPECT_EQ(RegSetValueEx(key, "parent", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  RegCloseKey(key);
}

// Two processes rewriting values while two reader processes keep the
// write-ahead log in use without a pause (each read lasts 30 ms and the two
// overlap, as busy readers do): the log stays within a few MB of the 1 MB
// database instead of growing with every write for as long as they read.
TEST_F(RegistryStoreTest, WriteAheadLogStaysSmallWhileReadersKeepItInUse) {
  constexpr int kValues = 64;
  constexpr int kWrites = 2500;  // each writer's, 16 KB each
  // The two writers together rewrite up to 5000 × 16 KB, about 78 MB, so a log that is never
  // reused passes 8 MB long before they finish.
  constexpr off_t kBound = 8 << 20;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Busy", &key), ERROR_SUCCESS);
  std::string data(16384, 'v');
  auto write = [&](int n) {
    std::string name = "v" + std::to_string(n % kValues);
    // The first byte changes between successive writes of the same value: v1 is written with n =
    // 1, 65, 129 and so on, so a rewrite always carries new content.
    data[0] = static_cast<char>(n);
    return RegSetValueEx(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                         static_cast<DWORD>(data.size()));
  };
  for (int n = 0; n < kValues; ++n) ASSERT_EQ(write(n), ERROR_SUCCESS);

  // Readers read until the pipe is closed.
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  std::vector<pid_t> readers, writers;
  for (int r = 0; r < 2; ++r) {
    pid_t pid = fork();
    if (pid == 0) {
      // The reader must give up its copy of the write end, or the pipe would stay open after the
      // parent closes its own and the loop below would never end.
      close(stop[1]);
      sqlite3* db = nullptr;
      sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
      sqlite3_busy_timeout(db, 10000);
      // The second reader starts 15 ms late, half of a 30 ms read, so that one transaction tends
      // to be open while the other restarts.
      usleep(r * 15000);
      struct pollfd done = {stop[0], POLLIN, 0};
      // With a timeout of 0, poll answers 0 while the pipe is open and empty; the hang-up after
      // the last write end closes makes it answer 1.
      while (poll(&done, 1, 0) == 0) {
        // BEGIN alone takes no snapshot; the SELECT does, and it is held until COMMIT, which keeps
        // the log in use during the sleep.
        sqlite3_exec(db, "BEGIN; SELECT sum(length(data)) FROM vals", nullptr, nullptr, nullptr);
        usleep(30000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      }
      sqlite3_close(db);
      _exit(0);
    }
    readers.push_back(pid);
  }
  close(stop[0]);
  usleep(50000);
  // Both writers share this deadline, so a slow machine writes less instead of running longer.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (int w = 0; w < 2; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      LONG rc = ERROR_SUCCESS;
      // Writer 0 takes the even numbers and writer 1 the odd ones. As 64 is even, they never
      // rewrite the same value: 66 goes to v2 and 67 to v3.
      for (int n = w; rc == ERROR_SUCCESS && n < 2 * kWrites && std::chrono::steady_clock::now() < until; n += 2)
        rc = write(n);
      _exit(rc == ERROR_SUCCESS ? 0 : 1);
    }
    writers.push_back(pid);
  }
  const off_t largest = WatchLogUntilEnd(writers);
  // The writers inherited this end as well, but they have been reaped by now, so this close is the
  // one that stops the readers. Closing it earlier would let the log be measured without readers.
  close(stop[1]);
  for (pid_t pid : readers) EXPECT_EQ(Wait(pid), 0);
  EXPECT_LE(largest, kBound) << "the log grew to " << (largest >> 20) << " MB";
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, GarbageFileAnswersCorruptAndStaysUntouched) {
  const std::string garbage = Garbage(8192);
  WriteFile(DbPath(), garbage, std::ios::trunc);
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\x", &key), ERROR_REGISTRY_CORRUPT);
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &cb), ERROR_REGISTRY_CORRUPT);
  // Starts at 9 so that the 0 expected below proves the call stored it.
  DWORD needed = 9;
  EXPECT_EQ(DrvGetPrinterData(const_cast<LPSTR>("QL Fax"), INT_PD_PRINTER_MODEL, nullptr, nullptr, 0, &needed),
            static_cast<DWORD>(ERROR_REGISTRY_CORRUPT));
  EXPECT_EQ(needed, 0u);
  std::string err = testing::internal::GetCapturedStderr();
  size_t first = err.find("registry.db");
  ASSERT_NE(first, std::string::npos) << err;
  // Three calls failed above, yet the file may be named just once in the output.
  EXPECT_EQ(err.find("registry.db", first + 1), std::string::npos) << "reported once: " << err;
  EXPECT_NE(err.find("damaged"), std::string::npos) << err;
  EXPECT_TRUE(ReadFile(DbPath()) == garbage) << "the file is left as it was";
}

TEST_F(RegistryStoreTest, DamagedPagesAnswerCorruptWithoutCrashing) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velloran Imaging", &key), ERROR_SUCCESS);
  for (int i = 0; i < 200; ++i) {
    std::string name = "value" + std::to_string(i);
    // The size counts the terminating null: eight characters and one more make 9.
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("c:\\Temp\\"), 9),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
  // The close must come before the read and the overwrite, so that the file is complete by itself
  // and no open connection answers from pages it has cached.
  CloseRegistryDatabase();
  std::string bytes = ReadFile(DbPath());
  ASSERT_GT(bytes.size(), 8192u);
  // With its first page intact the file still looks like a SQLite database, so the damage shows
  // when other pages are read, unlike in the garbage test.
  bytes.replace(4096, bytes.size() - 4096, Garbage(bytes.size() - 4096));  // all but the header page
  WriteFile(DbPath(), bytes, std::ios::trunc);

  testing::internal::CaptureStderr();
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velloran Imaging", &key), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", &key), ERROR_REGISTRY_CORRUPT);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("damaged"), std::string::npos) << err;
  EXPECT_TRUE(ReadFile(DbPath()) == bytes) << "the file is left as it was";
}

// A sound SQLite file with foreign tables gets ERROR_BADDB, distinct from the code for damage, and
// no registry tables may be added to it.
TEST_F(RegistryStoreTest, AnotherProgramsDatabaseIsNotTaken) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep me');", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const std::string before = ReadFile(DbPath());
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\x", &key), ERROR_BADDB);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a registry database"), std::string::npos) << err;
  EXPECT_TRUE(ReadFile(DbPath()) == before) << "the file is left as it was";
}

TEST_F(RegistryStoreTest, HandlesOfAnotherRootGoStale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\First", &key), ERROR_SUCCESS);
  // mkdtemp replaces the X's in place, so this has to be a writable array.
  char other[] = "/tmp/mfp-test-XXXXXX";
  ASSERT_NE(mkdtemp(other), nullptr);
  setenv("MFP_ROOT", other, 1);
  // Must follow setenv: the calls below are expected to work under the new folder.
  ResetRootForTests();
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &cb), ERROR_INVALID_HANDLE);
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\First", &none), ERROR_FILE_NOT_FOUND);
  // Closing a stale handle still succeeds, so callers can clean up after a change of root.
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  CloseRegistryDatabase();
  // With an error code, remove_all does not throw if the folder cannot be removed.
  std::error_code ec;
  std::filesystem::remove_all(other, ec);
}

}  // namespace
}  // namespace mfp::test
