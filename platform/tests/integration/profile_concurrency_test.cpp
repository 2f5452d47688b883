/*
 * Checks that writers working at the same time on one ini file lose no key, first as two
 * profile_writer processes and then as three threads. Each writer has its own key prefix in the
 * section Shared, so no write replaces another's. When all have ended, ExpectAllKeys reads every
 * key back.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "profile_support.h"
#include "win/profile.h"

extern char** environ;

namespace mfp::test {
namespace {

constexpr const char* kIni = "C:\\WINDOWS\\shared.ini";
constexpr int kKeysEach = 150;

class ProfileConcurrencyTest : public ProfileFixture {
 protected:
  pid_t StartWriter(const std::string& prefix) {
    std::string program = std::string(getenv("MFP_BUILD_DIR")) + "/bin/profile_writer";
    std::string count = std::to_string(kKeysEach);
    // The writer is given the file, the section, its prefix and the number of keys.
    std::vector<char*> argv = {program.data(), const_cast<char*>(kIni), const_cast<char*>("Shared"),
                               const_cast<char*>(prefix.c_str()), count.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0) << program;
    return pid;
  }

  void ExpectAllKeys(const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes)
      for (int i = 0; i < kKeysEach; ++i) {
        std::string key = prefix + std::to_string(i);
        char buf[32];
        // The default "lost" never equals a written value, so a missing key is noticed.
        GetPrivateProfileString("Shared", key.c_str(), "lost", buf, sizeof buf, kIni);
        ASSERT_EQ(std::string(buf), "value" + std::to_string(i)) << key;
      }
  }
};

// Two processes write different keys of one file at once: every key
// survives, and a reader meanwhile always sees a whole file.
TEST_F(ProfileConcurrencyTest, TwoProcessesLoseNothing) {
  PutFile(kIni, "; shared by two writers\r\n[Other]\r\nkeep=1\r\n");
  pid_t a = StartWriter("a");
  pid_t b = StartWriter("b");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int running = 2;
  int status = 0;
  while (running > 0) {
    ASSERT_EQ(GetPrivateProfileInt("Other", "keep", 0, kIni), 1u);
    for (pid_t* p : {&a, &b}) {
      // WNOHANG keeps the reads going while the writers run. A finished child's pid becomes 0, so
      // it is not waited for twice.
      if (*p > 0 && waitpid(*p, &status, WNOHANG) == *p) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        *p = 0;
        --running;
      }
    }
  }
  ExpectAllKeys({"a", "b"});
  const std::string head = "; shared by two writers\r\n[Other]\r\nkeep=1\r\n\r\n[Shared]\r\n";
  // Only the head is compared, since the order of the keys below it depends on timing.
  EXPECT_EQ(FileBytes(kIni).substr(0, head.size()), head);
}

TEST_F(ProfileConcurrencyTest, ThreadsOfOneProcessLoseNothing) {
  std::vector<std::thread> threads;
  for (const char* prefix : {"t", "u", "v"})
    threads.emplace_back([prefix] {
      for (int i = 0; i < kKeysEach; ++i) {
        std::string key = prefix + std::to_string(i);
        // The value has to match the one ExpectAllKeys builds from the same number.
        WritePrivateProfileString("Shared", key.c_str(), ("value" + std::to_string(i)).c_str(), kIni);
      }
    });
  for (std::thread& t : threads) t.join();
  ExpectAllKeys({"t", "u", "v"});
}

}  // namespace
}  // namespace mfp::test
