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
  kFindKey,           // ?1 folded -> id, path
  kKeyById,           // ?1 id -> path, class
  kInsertKey,         // ?1 parent, ?2 path, ?3 folded, ?4 class
  kChildAt,           // ?1 parent, ?2 offset -> id, path, folded, class
  kChildAfter,        // ?1 parent, ?2 folded -> id, path, folded, class
  kDeleteTreeValues,  // ?1 folded, ?2 folded"\", ?3 folded"]"
  kDeleteTree,        // same
  kChildInfo,         // ?1 parent -> count, max(length(path)), max(length(class))
  kValueInfo,         // ?1 key -> count, max(length(name)), max(length(data))
  kUpsertValue,       // ?1 key, ?2 name, ?3 folded, ?4 type, ?5 data
  kGetValue,          // ?1 key, ?2 folded -> type, data
  kDeleteValue,       // ?1 key, ?2 folded
  kValueAt,           // ?1 key, ?2 offset -> id, name, type, data
  kValueAfter,        // ?1 key, ?2 id -> id, name, type, data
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

// One run of a prepared statement; reset when it goes out of scope. A
// statement that could not be prepared answers its error from Step().
class Statement {
 public:
  Statement(Session& s, Sql which) : st_(s.Prepare(which)), failed_(st_ ? SQLITE_OK : sqlite3_errcode(s.Db())) {
    if (!st_ && failed_ == SQLITE_OK) failed_ = SQLITE_ERROR;
  }
  ~Statement() {
    if (st_) sqlite3_reset(st_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Int(int index, int64_t value) {
    if (st_) sqlite3_bind_int64(st_, index, value);
    return *this;
  }
  Statement& Bytes(int index, std::string_view bytes);
  Statement& Null(int index) {
    if (st_) sqlite3_bind_null(st_, index);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or the error.
  int Step() { return st_ ? sqlite3_step(st_) : failed_; }
  int64_t ColumnInt(int column) const { return sqlite3_column_int64(st_, column); }
  std::string ColumnBytes(int column) const;

 private:
  sqlite3_stmt* st_;
  int failed_;
};

// Binds bytes as a BLOB (an empty one too, never NULL).
void BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes);
std::string ColumnBytes(sqlite3_stmt* stmt, int column);

inline Statement& Statement::Bytes(int index, std::string_view bytes) {
  if (st_) BindBytes(st_, index, bytes);
  return *this;
}
inline std::string Statement::ColumnBytes(int column) const { return mfp::reg::ColumnBytes(st_, column); }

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
