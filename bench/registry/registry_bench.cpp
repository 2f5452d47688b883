// Registry writes per second against plain SQLite doing the same upserts.
//
//   registry_bench [--writes N] [--names M] [--pairs P] [--smoke]
//
// Each run writes N REG_DWORD values per process, cycling over M names of its
// own (so most writes update a value), from 1 and from 4 processes at once.
// The baseline is a loop of one prepared upsert per write on a database of the
// registry's own schema, opened with the registry's settings (WAL,
// synchronous=NORMAL, the same busy time-out). Every process starts at one
// agreed moment; the rate is all writes over the time until the last ends.
// The registry and the baseline run in P pairs (5), one right after the
// other, each in a fresh root; the ratio is the median of the pairs' ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "paired.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/registry.h"

extern char** environ;

namespace {

constexpr const char* kKey = "SOFTWARE\\Bench";

int64_t Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void WaitUntil(int64_t t) {
  while (Now() < t) usleep(200);
}

void Name(char* buf, size_t size, int writer, long i, long names) {
  snprintf(buf, size, "w%d-value%ld", writer, i % names);
}

// One writer through the registry calls. Answers false on any failure.
bool RegistryWriter(int writer, long writes, long names, int64_t start) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  WaitUntil(start);
  char name[64];
  for (long i = 0; i < writes; ++i) {
    Name(name, sizeof name, writer, i, names);
    DWORD v = static_cast<DWORD>(i);
    if (RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v) != ERROR_SUCCESS) return false;
  }
  RegCloseKey(key);
  return true;
}

// The same writes straight to SQLite.
bool RawWriter(const std::string& db, int writer, long writes, long names, int64_t start) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(h, 10000);
  if (sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(h, "SELECT id FROM keys WHERE folded = ?1", -1, &find, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, 4, ?4) "
                     "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
                     -1, &upsert, nullptr);
  if (!find || !upsert) return false;
  const char folded[] = "hkey_local_machine\\software\\bench";
  sqlite3_bind_blob(find, 1, folded, sizeof folded - 1, SQLITE_STATIC);
  if (sqlite3_step(find) != SQLITE_ROW) return false;
  sqlite3_int64 key = sqlite3_column_int64(find, 0);
  sqlite3_finalize(find);
  WaitUntil(start);
  char name[64];
  bool ok = true;
  for (long i = 0; ok && i < writes; ++i) {
    Name(name, sizeof name, writer, i, names);
    DWORD v = static_cast<DWORD>(i);
    int n = static_cast<int>(strlen(name));
    sqlite3_bind_int64(upsert, 1, key);
    sqlite3_bind_blob(upsert, 2, name, n, SQLITE_STATIC);
    sqlite3_bind_blob(upsert, 3, name, n, SQLITE_STATIC);
    sqlite3_bind_blob(upsert, 4, &v, sizeof v, SQLITE_STATIC);
    ok = sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(h);
  return ok;
}

std::string SelfPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  return buf;
}

// Runs `procs` writers of one kind in a fresh root; answers writes per
// second, or a negative number on failure.
double Measure(bool raw, int procs, long writes, long names, const std::string& base, int run) {
  std::string root = base + (raw ? "/raw-" : "/registry-") + std::to_string(procs) + "-" + std::to_string(run);
  std::filesystem::create_directories(root);
  setenv("MFP_ROOT", root.c_str(), 1);
  mfp::ResetRootForTests();
  HKEY key = nullptr;  // the database and the key, made by the registry for both kinds
  if (RegCreateKey(HKEY_LOCAL_MACHINE, kKey, &key) != ERROR_SUCCESS) return -1;
  RegCloseKey(key);
  mfp::CloseRegistryDatabase();

  const std::string self = SelfPath();
  const int64_t start = Now() + 300000000;  // time for every process to get ready
  std::vector<pid_t> pids;
  std::vector<int> pipes;
  for (int w = 0; w < procs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {self,
                                     "--worker",
                                     raw ? "raw" : "registry",
                                     root + "/registry.db",
                                     std::to_string(w),
                                     std::to_string(writes),
                                     std::to_string(names),
                                     std::to_string(start)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) return -1;
    pids.push_back(pid);
    pipes.push_back(fds[0]);
  }
  int64_t end = start;
  bool ok = true;
  for (size_t i = 0; i < pids.size(); ++i) {
    char buf[64] = {};
    ssize_t n = read(pipes[i], buf, sizeof buf - 1);
    close(pipes[i]);
    int status = 0;
    waitpid(pids[i], &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    end = std::max<int64_t>(end, atoll(buf));
  }
  if (!ok || end <= start) return -1;
  return static_cast<double>(writes) * procs / (static_cast<double>(end - start) / 1e9);
}

int Worker(char** argv) {
  bool raw = strcmp(argv[2], "raw") == 0;
  int writer = atoi(argv[4]);
  long writes = atol(argv[5]);
  long names = atol(argv[6]);
  int64_t start = atoll(argv[7]);
  bool ok = raw ? RawWriter(argv[3], writer, writes, names, start) : RegistryWriter(writer, writes, names, start);
  printf("%lld\n", static_cast<long long>(Now()));
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && strcmp(argv[1], "--worker") == 0) return Worker(argv);
  long writes = 20000;
  long names = 1000;
  int pairs = 5;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--smoke") == 0) {
      writes = 200;
      names = 50;
      pairs = 1;
    } else if (strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
      pairs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--writes") == 0 && i + 1 < argc) {
      writes = atol(argv[++i]);
    } else if (strcmp(argv[i], "--names") == 0 && i + 1 < argc) {
      names = atol(argv[++i]);
    } else {
      fprintf(stderr, "usage: registry_bench [--writes N] [--names M] [--pairs P] [--smoke]\n");
      return 2;
    }
  }
  if (writes <= 0 || names <= 0 || pairs <= 0) {
    fprintf(stderr, "registry_bench: N, M and P must be positive\n");
    return 2;
  }
  char tmpl[] = "/tmp/registry-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    perror("registry_bench: mkdtemp");
    return 1;
  }
  const std::string base = tmpl;
  printf(
      "registry writes per second: RegSetValueEx of REG_DWORD values, %ld writes per process\n"
      "upserting %ld names per writer, against plain SQLite doing the same upserts;\n"
      "medians of %d pairs\n\n",
      writes, names, pairs);
  printf("%-12s %14s %14s %14s\n", "", "plain SQLite", "registry", "SQLite/reg.");
  bool failed = false;
  double worst = 0;
  for (int procs : {1, 4}) {
    int registryRuns = 0, rawRuns = 0;  // each run in a root of its own
    const bench::Paired p = bench::MeasureInPairs(
        pairs, [&] { return Measure(false, procs, writes, names, base, registryRuns++); },
        [&] { return Measure(true, procs, writes, names, base, rawRuns++); },
        [](double registry, double raw) { return raw / registry; });
    if (p.failed) {
      fprintf(stderr, "registry_bench: a run with %d process(es) failed\n", procs);
      failed = true;
      continue;
    }
    const double raw = p.Baseline(), reg = p.System(), ratio = p.Ratio();
    worst = std::max(worst, ratio);
    printf("%d %-10s %14.0f %14.0f %14.2f\n", procs, procs == 1 ? "process" : "processes", raw, reg, ratio);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  if (failed) return 1;
  printf("\ngoal: registry within 1.5x of plain SQLite: %s (worst %.2fx)\n", worst <= 1.5 ? "met" : "missed", worst);
  return 0;
}
