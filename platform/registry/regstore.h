// The registry's SQLite store, shared by the key and value calls.
//
// One connection per process, opened on first use and guarded by one lock.
// It is closed before a fork (so no connection ever crosses one) and
// reopened when the root folder changes.
//
// Schema (user_version 1, application_id 'MFPR'):
//   keys(id INTEGER PRIMARY KEY, parent INTEGER, path BLOB, folded BLOB UNIQUE, class BLOB)
//     path   = full path with the case first given ("HKEY_LOCAL_MACHINE\System")
//     folded = the same folded for lookup; subkeys of P have folded > P"\" and < P"]"
//   vals(id INTEGER PRIMARY KEY, key INTEGER, name BLOB, folded BLOB, type INTEGER,
//        data BLOB, UNIQUE(key, folded))
// Names are Windows-1252 bytes, so every name column is a BLOB.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "win/types.h"

namespace mfp::reg {

// Every statement the registry runs; all take bound parameters only.
enum class Sql {
  kFindKey,          // ?1 folded -> id, path
  kKeyById,          // ?1 id -> path, class
  kInsertKey,        // ?1 parent, ?2 path, ?3 folded, ?4 class
  kChildAt,          // ?1 parent, ?2 offset -> id, path, folded, class
  kChildAfter,       // ?1 parent, ?2 folded -> id, path, folded, class
  kDeleteTreeValues, // ?1 folded, ?2 folded"\", ?3 folded"]"
  kDeleteTree,       // same
  kChildInfo,        // ?1 parent -> count, max(length(path)), max(length(class))
  kValueInfo,        // ?1 key -> count, max(length(name)), max(length(data))
  kUpsertValue,      // ?1 key, ?2 name, ?3 folded, ?4 type, ?5 data
  kGetValue,         // ?1 key, ?2 folded -> type, data
  kDeleteValue,      // ?1 key, ?2 folded
  kValueAt,          // ?1 key, ?2 offset -> id, name, type, data
  kValueAfter,       // ?1 key, ?2 id -> id, name, type, data
  kBeginRead,
  kBeginWrite,
  kCommit,
  kRollback,
  kCount
};

// Keys behind the predefined handles, in the order of their numbers.
enum Root { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2, kUsers = 3, kRootCount = 4 };

// Holds the process's registry lock for one call and gives access to the
// open database.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ERROR_SUCCESS, or why the database cannot be used.
  LONG Status() const { return status_; }

  // The prepared statement, reset and with its bindings cleared; null when
  // it cannot be prepared (Error() then tells why).
  sqlite3_stmt* Prepare(Sql which);
  // Runs one statement that answers no rows.
  LONG Exec(Sql which);

  // Maps an SQLite result code to the Windows answer, reporting damage once.
  LONG Error(int rc);

  sqlite3* Db() const;
  // Changes whenever another database file is opened; handles opened on
  // an earlier one are then stale.
  uint64_t Serial() const;
  // The key behind a predefined handle.
  int64_t RootId(Root root) const;
  const std::string& RootPath(Root root) const;

 private:
  LONG status_;
};

// Resets a statement when it goes out of scope.
class StmtScope {
 public:
  explicit StmtScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtScope() {
    if (stmt_) sqlite3_reset(stmt_);
  }
  StmtScope(const StmtScope&) = delete;
  StmtScope& operator=(const StmtScope&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// Binds bytes as a BLOB (an empty one too, never NULL).
void BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes);
std::string ColumnBytes(sqlite3_stmt* stmt, int column);

// A write transaction; rolled back unless committed.
class WriteTransaction {
 public:
  explicit WriteTransaction(Session& s);
  ~WriteTransaction();
  LONG Status() const { return status_; }
  LONG Commit();

 private:
  Session& s_;
  LONG status_;
  bool open_;
};

}  // namespace mfp::reg
