// Opening, creating and sharing the registry database.
#include "regstore.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "win/errors.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root_files.h"

namespace mfp::reg {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x4D465052;  // "MFPR"
constexpr int kBusyTimeoutMs = 10000;

// The write-ahead log's bounds. SQLite copies the log back into the
// database after commits that leave kWalCheckpointPages pages (4 KB each) in
// it, but only what no reader still needs, and a writer starts the log from
// its beginning only while nobody reads an older part of it: with busy
// readers, or writers that follow each other without a pause, that moment
// never comes and the log grows for as long as they run. So a commit past
// the bound waits (up to kWalRestartWaitMs) for the writer lock and the
// readers of older pages, copies the log back whole and has it started
// afresh: writers pause for that moment, readers never do. A log that grew
// further meanwhile is cut back to kWalKeptBytes when it starts again. A
// wait that ends first (a reader holds on) is tried again kWalRetryPages
// later.
constexpr int kWalCheckpointPages = 1000;
constexpr int kWalRetryPages = 256;
constexpr int kWalRestartWaitMs = 1000;
constexpr long long kWalKeptBytes = 5 << 20;

const char* const kStatements[] = {
    /* kFindKey */ "SELECT id, path FROM keys WHERE folded = ?1",
    /* kKeyById */ "SELECT path, class FROM keys WHERE id = ?1",
    /* kInsertKey */ "INSERT INTO keys(parent, path, folded, class) VALUES(?1, ?2, ?3, ?4)",
    /* kChildAt */
    "SELECT id, path, folded, class FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    /* kChildAfter */
    "SELECT id, path, folded, class FROM keys WHERE parent = ?1 AND folded > ?2 "
    "ORDER BY folded LIMIT 1",
    /* kDeleteTreeValues */
    "DELETE FROM vals WHERE key IN "
    "(SELECT id FROM keys WHERE folded = ?1 OR (folded >= ?2 AND folded < ?3))",
    /* kDeleteTree */ "DELETE FROM keys WHERE folded = ?1 OR (folded >= ?2 AND folded < ?3)",
    /* kChildInfo */
    "SELECT count(*), ifnull(max(length(path)), 0), ifnull(max(length(class)), 0) "
    "FROM keys WHERE parent = ?1",
    /* kValueInfo */
    "SELECT count(*), ifnull(max(length(name)), 0), ifnull(max(length(data)), 0) "
    "FROM vals WHERE key = ?1",
    /* kUpsertValue */
    "INSERT INTO vals(key, name, folded, type, data) "
    "SELECT ?1, ?2, ?3, ?4, ?5 WHERE EXISTS (SELECT 1 FROM keys WHERE id = ?1) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    /* kGetValue */ "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2",
    /* kDeleteValue */ "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    /* kValueAt */
    "SELECT id, name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    /* kValueAfter */
    "SELECT id, name, type, data FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id LIMIT 1",
    /* kBeginRead */ "BEGIN",
    /* kBeginWrite */ "BEGIN IMMEDIATE",
    /* kCommit */ "COMMIT",
    /* kRollback */ "ROLLBACK",
};
static_assert(sizeof(kStatements) / sizeof(kStatements[0]) == static_cast<size_t>(Sql::kCount));

const char kSchema[] =
    "CREATE TABLE keys("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER,"
    "  path BLOB NOT NULL,"
    "  folded BLOB NOT NULL UNIQUE,"
    "  class BLOB);"
    "CREATE INDEX keys_by_parent ON keys(parent, folded);"
    "CREATE TABLE vals("
    "  id INTEGER PRIMARY KEY,"
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  folded BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded));"
    "CREATE INDEX vals_by_key ON vals(key);";

// The keys every database starts with: the two real roots and the keys
// that HKEY_CLASSES_ROOT and HKEY_CURRENT_USER stand for.
struct InitialKey {
  const char* parent;  // folded path of the parent, or null
  const char* path;
  const char* folded;
};
const InitialKey kInitialKeys[] = {
    {nullptr, "HKEY_LOCAL_MACHINE", "hkey_local_machine"},
    {nullptr, "HKEY_USERS", "hkey_users"},
    {"hkey_local_machine", "HKEY_LOCAL_MACHINE\\SOFTWARE", "hkey_local_machine\\software"},
    {"hkey_local_machine\\software", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes", "hkey_local_machine\\software\\classes"},
    {"hkey_users", "HKEY_USERS\\.DEFAULT", "hkey_users\\.default"},
};

// Folded paths of the keys behind the predefined handles, by Root.
const char* const kRootFolded[kRootCount] = {
    "hkey_local_machine\\software\\classes",
    "hkey_users\\.default",
    "hkey_local_machine",
    "hkey_users",
};

struct Connection {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string root;  // root folder of the open database
  std::array<sqlite3_stmt*, static_cast<size_t>(Sql::kCount)> stmts{};
  std::array<int64_t, kRootCount> rootIds{};
  std::array<std::string, kRootCount> rootPaths;
  uint64_t serial = 0;
  std::string reportedFor;  // database whose damage was already reported
  int walRestartAt = kWalCheckpointPages;  // log pages at which to wait for readers next
};

Connection& Conn() {
  static Connection* c = new Connection;  // outlives every static destructor
  return *c;
}

void CloseLocked(Connection& c) {
  for (sqlite3_stmt*& st : c.stmts) {
    if (st) sqlite3_finalize(st);
    st = nullptr;
  }
  if (c.db) sqlite3_close_v2(c.db);
  c.db = nullptr;
}

// The registry's files are opened through the default VFS with one change:
// their names are taken as given, never resolved through symbolic links, so
// SQLite opens the database and each side file (-wal, -shm, -journal) with
// O_NOFOLLOW right in the root folder, and a link in the place of one is
// refused instead of followed out of the root.
sqlite3_vfs* BaseVfs() { return static_cast<sqlite3_vfs*>(sqlite3_vfs_find(nullptr)); }

int FullPathAsGiven(sqlite3_vfs*, const char* name, int size, char* out) {
  std::string full = name;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return SQLITE_CANTOPEN;
    full = std::string(cwd) + "/" + full;
  }
  if (full.size() >= static_cast<size_t>(size)) return SQLITE_CANTOPEN;
  memcpy(out, full.c_str(), full.size() + 1);
  return SQLITE_OK;
}

const char* RegistryVfs() {
  static const char* name = [] {
    static sqlite3_vfs vfs = *BaseVfs();
    vfs.zName = "mfp-registry";
    vfs.xFullPathname = FullPathAsGiven;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
  }();
  return name;
}

using Clock = std::chrono::steady_clock;

// The busy handler while the log is started afresh: short looks until the
// deadline, so that the lock is taken as soon as it is free (SQLite's own
// handler waits ever longer between looks).
int UntilDeadline(void* deadline, int) {
  if (Clock::now() >= *static_cast<Clock::time_point*>(deadline)) return 0;
  usleep(100);
  return 1;
}

// Keeps the write-ahead log within its bounds after each commit (in place
// of SQLite's own checkpoint after 1000 pages). Every writer past the bound
// takes part: the one that gets to copy the log back waits for the writer
// lock and for the readers of older pages, the others wait for it to finish
// instead of writing on (else it would seldom get the writer lock).
int AfterCommit(void* state, sqlite3* db, const char* schema, int pages) {
  int& restartAt = *static_cast<int*>(state);
  if (pages < kWalCheckpointPages) {
    restartAt = kWalCheckpointPages;  // started afresh meanwhile
    return SQLITE_OK;
  }
  if (pages < restartAt) {
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWalRestartWaitMs);
  sqlite3_busy_handler(db, UntilDeadline, &deadline);
  int rc;
  do rc = sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  while (rc == SQLITE_BUSY && UntilDeadline(&deadline, 0));  // another writer is copying the log back
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  restartAt = rc == SQLITE_OK ? kWalCheckpointPages : pages + kWalRetryPages;
  return SQLITE_OK;  // the commit itself stands whatever the checkpoint did
}

// The database or one of its side files is a symbolic link: it is not
// followed, and the registry cannot be used until it is moved away.
const char* LinkedFile(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st;
    if (StatBeneath(path + suffix, st) == 0 && S_ISLNK(st.st_mode)) return suffix;
  }
  return nullptr;
}

// A fork must never copy an open connection: SQLite's locks are per process,
// so a copy would read and write without them.
void BeforeFork() {
  Connection& c = Conn();
  c.mutex.lock();
  CloseLocked(c);
}
void AfterFork() { Conn().mutex.unlock(); }

void InstallForkHandlers() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(BeforeFork, AfterFork, AfterFork); });
}

LONG MapResult(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

void Report(Connection& c, const std::string& path, const char* what) {
  if (c.reportedFor == path) return;
  c.reportedFor = path;
  fprintf(stderr,
          "mfp registry: %s: %s; registry calls fail until the file is repaired or moved "
          "away (it was left unchanged)\n",
          path.c_str(), what);
}

LONG ReportResult(Connection& c, const std::string& path, int rc, const char* detail) {
  LONG code = MapResult(rc);
  if (code == ERROR_REGISTRY_CORRUPT || code == ERROR_REGISTRY_IO_FAILED) {
    std::string what =
        std::string(code == ERROR_REGISTRY_CORRUPT ? "the database is damaged" : "the database cannot be used") + " (" +
        (detail ? detail : sqlite3_errstr(rc)) + ")";
    Report(c, path, what.c_str());
  }
  return code;
}

// What the file holds, read in one statement so that the three answers
// come from one moment even while another process creates the schema.
struct FileState {
  int version = 0;
  int appId = 0;
  int tables = 0;
};

int QueryState(sqlite3* db, FileState& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT (SELECT user_version FROM pragma_user_version), "
                              "(SELECT application_id FROM pragma_application_id), "
                              "(SELECT count(*) FROM sqlite_master)",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    out.version = sqlite3_column_int(st, 0);
    out.appId = sqlite3_column_int(st, 1);
    out.tables = sqlite3_column_int(st, 2);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

int SetWal(sqlite3* db) {
  // Switching a new file to WAL needs a moment alone with it; the busy
  // handler covers most of the race between processes starting together.
  for (int attempt = 0;; ++attempt) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(st, 0);
        rc = (mode && std::string_view(reinterpret_cast<const char*>(mode)) == "wal") ? SQLITE_OK : SQLITE_CANTOPEN;
      }
      sqlite3_finalize(st);
    }
    if ((rc & 0xFF) != SQLITE_BUSY || attempt >= 50) return rc;
    usleep(20000);
  }
}

int CreateSchema(sqlite3* db) {
  int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  for (const InitialKey& k : kInitialKeys) {
    if (rc != SQLITE_OK) break;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO keys(parent, path, folded) "
                            "VALUES((SELECT id FROM keys WHERE folded = ?1), ?2, ?3)",
                            -1, &st, nullptr);
    if (rc != SQLITE_OK) break;
    if (k.parent)
      BindBytes(st, 1, k.parent);
    else
      sqlite3_bind_null(st, 1);
    BindBytes(st, 2, k.path);
    BindBytes(st, 3, k.folded);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(st);
  }
  if (rc == SQLITE_OK) {
    std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                          "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
  }
  return rc;
}

// Makes sure the file holds this system's schema, creating it in a new
// file, and switches it to WAL. Another program's database or a newer
// format answers ERROR_BADDB before anything is written to it.
LONG PrepareFile(Connection& c, const std::string& path) {
  sqlite3* db = c.db;
  FileState state;
  int rc = QueryState(db, state);
  if (rc != SQLITE_OK) return ReportResult(c, path, rc, sqlite3_errmsg(db));
  bool fresh = state.version == 0 && state.tables == 0;
  if (!fresh && (state.version != kSchemaVersion || state.appId != kApplicationId)) {
    Report(c, path,
           state.version > kSchemaVersion && state.appId == kApplicationId
               ? "the registry database has a newer format"
               : "the file is not a registry database of this system");
    return ERROR_BADDB;
  }
  rc = SetWal(db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalKeptBytes);
    rc = sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
    c.walRestartAt = kWalCheckpointPages;
    sqlite3_wal_hook(db, AfterCommit, &c.walRestartAt);
  }
  if (rc == SQLITE_OK && fresh) {
    // Several processes may find the file new at once: the first to get
    // the write lock creates the schema, the others see it done.
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = QueryState(db, state);
    bool stillFresh = state.version == 0 && state.tables == 0;
    if (rc == SQLITE_OK && stillFresh) rc = CreateSchema(db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      LONG code = ReportResult(c, path, rc, sqlite3_errmsg(db));
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return code;
    }
    if (!stillFresh) return PrepareFile(c, path);  // made by another process meanwhile
  }
  return rc == SQLITE_OK ? ERROR_SUCCESS : ReportResult(c, path, rc, sqlite3_errmsg(db));
}

LONG LoadRoots(Connection& c, const std::string& path) {
  for (int r = 0; r < kRootCount; ++r) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.db, "SELECT id, path FROM keys WHERE folded = ?1", -1, &st, nullptr);
    if (rc != SQLITE_OK) return ReportResult(c, path, rc, sqlite3_errmsg(c.db));
    BindBytes(st, 1, kRootFolded[r]);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      c.rootIds[r] = sqlite3_column_int64(st, 0);
      c.rootPaths[r] = ColumnBytes(st, 1);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) {
      if (rc == SQLITE_DONE) {
        Report(c, path, "the registry database lacks its root keys");
        return ERROR_REGISTRY_CORRUPT;
      }
      return ReportResult(c, path, rc, sqlite3_errmsg(c.db));
    }
  }
  return ERROR_SUCCESS;
}

LONG OpenLocked(Connection& c, const std::string& root) {
  std::string path = root + "/registry.db";
  if (const char* suffix = LinkedFile(path)) {
    std::string what = std::string("registry.db") + suffix + " is a symbolic link, which is not followed";
    Report(c, path, what.c_str());
    return ERROR_REGISTRY_IO_FAILED;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           RegistryVfs());
  if (rc != SQLITE_OK) {
    LONG code = ReportResult(c, path, rc, db ? sqlite3_errmsg(db) : nullptr);
    if (db) sqlite3_close_v2(db);
    return code;
  }
  c.db = db;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  LONG code = PrepareFile(c, path);
  if (code == ERROR_SUCCESS) code = LoadRoots(c, path);
  if (code != ERROR_SUCCESS) {
    CloseLocked(c);
    return code;
  }
  if (c.root != root) ++c.serial;
  c.root = root;
  c.reportedFor.clear();
  return ERROR_SUCCESS;
}

}  // namespace

Session::Session() {
  InstallForkHandlers();
  Connection& c = Conn();
  c.mutex.lock();
  const std::string& root = RootDir();
  if (c.db && c.root != root) CloseLocked(c);
  status_ = c.db ? ERROR_SUCCESS : OpenLocked(c, root);
}

Session::~Session() { Conn().mutex.unlock(); }

sqlite3_stmt* Session::Prepare(Sql which) {
  Connection& c = Conn();
  sqlite3_stmt*& st = c.stmts[static_cast<size_t>(which)];
  if (!st) {
    if (sqlite3_prepare_v3(c.db, kStatements[static_cast<size_t>(which)], -1, SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK) {
      st = nullptr;
      return nullptr;
    }
  } else {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  return st;
}

LONG Session::Exec(Sql which) {
  int rc = Statement(*this, which).Step();
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? ERROR_SUCCESS : Error(rc);
}

LONG Session::Error(int rc) {
  Connection& c = Conn();
  return ReportResult(c, c.root + "/registry.db", rc, c.db ? sqlite3_errmsg(c.db) : nullptr);
}

sqlite3* Session::Db() const { return Conn().db; }
uint64_t Session::Serial() const { return Conn().serial; }
int64_t Session::RootId(Root root) const { return Conn().rootIds[root]; }
const std::string& Session::RootPath(Root root) const { return Conn().rootPaths[root]; }

void BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
  if (bytes.empty())
    sqlite3_bind_zeroblob(stmt, index, 0);
  else
    sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const void* p = sqlite3_column_blob(stmt, column);
  int n = sqlite3_column_bytes(stmt, column);
  return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

WriteTransaction::WriteTransaction(Session& s) : s_(s), status_(s.Exec(Sql::kBeginWrite)) {
  open_ = status_ == ERROR_SUCCESS;
}

WriteTransaction::~WriteTransaction() {
  if (open_) s_.Exec(Sql::kRollback);
}

LONG WriteTransaction::Commit() {
  LONG rc = s_.Exec(Sql::kCommit);
  if (rc == ERROR_SUCCESS) open_ = false;
  return rc;
}

}  // namespace mfp::reg

void mfp::CloseRegistryDatabase() {
  reg::Connection& c = reg::Conn();
  std::lock_guard<std::mutex> lock(c.mutex);
  reg::CloseLocked(c);
  c.root.clear();  // the file may be replaced: handles opened so far go stale
}
