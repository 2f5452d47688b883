// Reading and writing the fax records: whole REG_BINARY values, whole
// files, record files whose counts are never trusted beyond their data,
// and deleting files by pattern.
//
// Blocks answered here are zero-filled global memory blocks, locked; the
// caller frees them with GlobalFreePtr (win/windowsx.h).
#pragma once

#include "win/registry.h"
#include "win/types.h"

// Writes `size` bytes as the REG_BINARY value `name` of `subkey` under
// `root`, creating the key when missing. Answers 1, or 0 on failure.
BOOL SetRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, LPCVOID data, DWORD size);

// A new zero-filled block of `size` bytes holding the first `size` bytes of
// the value (a shorter value leaves the rest zero; a missing key or value
// leaves the whole block zero). Null only when no block can be had.
LPVOID GetRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, DWORD size);

// Writes `size` zero bytes as the value. Answers 1, or 0 on failure.
BOOL ClearRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, DWORD size);

// The whole file in a new block of its length, or, for a missing, empty or
// unreadable file, a zero-filled block of 32 bytes. *length (when given)
// receives the bytes of the file that the block holds (0 for the 32-byte
// stand-in), which is what a reader of records may rely on.
LPVOID GETFileContent(LPCSTR path, LPDWORD length = nullptr);

// Deletes every file of `folder` that matches the DOS pattern (after
// setting it to normal attributes). An empty pattern deletes nothing; no
// error is reported.
void ZRBDelFile(LPCSTR folder, LPCSTR pattern);

// The records of a file of `recordSize`-byte records: as many as the file
// holds whole, at most `claimed` (a negative count reads as 0) and at most
// `limit`. Answers that count; *records receives a new block of them (null
// for none), which the caller frees.
int ReadRecordFile(LPCSTR path, DWORD recordSize, int claimed, int limit, LPVOID* records);

// Writes exactly `count` records as the whole file: into a new file beside
// it, which then replaces it, so a reader sees the old file or the new one,
// never a mixture or stale records behind the new ones. On failure the old
// file stays as it was and the answer is 0.
BOOL WriteRecordFile(LPCSTR path, LPCVOID records, DWORD recordSize, int count);

// The two halves of WriteRecordFile, for files that are replaced together:
// StageRecordFile writes the records into a new file beside `path` and puts
// its name into `staged` (MAX_PATH bytes); CommitRecordFile renames it over
// `path` (or removes it when that fails). Answer 1, or 0 on failure.
BOOL StageRecordFile(LPCSTR path, LPCVOID records, DWORD recordSize, int count, LPSTR staged);
BOOL CommitRecordFile(LPCSTR staged, LPCSTR path);
