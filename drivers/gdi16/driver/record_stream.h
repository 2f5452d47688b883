// The record stream of a job: the 32 KB record buffer every record passes
// through, its two targets (the spool job, or the temporary metafile of a
// locally rendered job), the metafile itself, and embedding a recorded file
// (overlay, cover page) into the stream.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"

namespace imgdrv {

// The buffer of the job: allocated when its first output is prepared,
// freed (pointers cleared) when it ends.
BOOL AllocRecordBuffer(PDEVICE* dev);
void FreeRecordBuffer(PDEVICE* dev);

// Appends bytes to the stream (through the buffer; a block larger than the
// buffer goes straight to the target after a flush, keeping the order) and
// counts them in ulRecordBytes. 1, or 0 when a write failed.
BOOL WriteRecordData(PDEVICE* dev, const void* data, DWORD count);

// A whole record whose header is at the start of `record` (length filled
// in here from `size`).
BOOL WriteRecord(PDEVICE* dev, void* record, DWORD size);

// A record's header alone, for records whose body follows in pieces.
BOOL WriteRecordHeader(PDEVICE* dev, WORD type, WORD subtype, DWORD length);

// Writes the buffered bytes to the job's target and empties the buffer
// (also when the write failed: the stream is then incomplete).
BOOL FlushRecordBuffer(PDEVICE* dev);

// WriteSpool into hJob in chunks of at most 32767 bytes.
BOOL WriteSpoolChunks(PDEVICE* dev, const BYTE* data, DWORD count);

// Creates the temporary metafile "QLIMG<n>.MET" in `dir` (which ends in a
// backslash), exclusively: the first n from 0 whose file does not exist,
// after the metafiles nobody holds were swept from `dir`. Answers the open
// file and sets *number and *hold (the file held as a working file), or
// INVALID_HANDLE_VALUE: after a failure other than an existing file, or
// after kMetafileAttempts names.
HANDLE CreateTempMetafile(const char* dir, DWORD* number, HANDLE* hold);
constexpr DWORD kMetafileAttempts = 10000;

// The metafile's full path (the temporary directory and its name); false
// when it does not fit PATH_SIZE.
bool MetafilePath(const PDEVICE* dev, char (&path)[PATH_SIZE]);

// Closes (when still open) and deletes the job's metafile, then lets go of
// its hold.
void DeleteTempMetafile(PDEVICE* dev);

// Embeds a recorded file: its records up to its page size record are
// copied one by one (labels skipped), the page size record gets `id`, and
// the rest of the file follows unparsed. 1, or 0 when the file cannot be
// read, holds a damaged record or has no page size record; when records
// of it were copied before that, the job's stream is marked incomplete.
BOOL CopyRecordFile(PDEVICE* dev, const char* path, DWORD id);

// Whether a recorded file can be embedded whole: it opens, every record's
// length covers its header and stays inside the file, a page size record
// comes before any drawing, and an end record closes the file exactly.
// Null when it can; else why not (for the trace).
const char* RecordFileFault(const char* path);

// Copies up to `count` bytes of an open file into the stream (through
// lpWork1): the bytes copied, or -1 after a read or write error.
LONG CopyFileData(PDEVICE* dev, HFILE file, LONG count);

// Page framing of the spool job: BeginPageBand flushes what came before
// the page and calls StartSpoolPage, EndPageBand flushes the page's records
// and calls EndSpoolPage, so that the spooler's page holds exactly the
// page's records. Failures of the page calls are ignored.
void BeginPageBand(PDEVICE* dev);
void EndPageBand(PDEVICE* dev);

}  // namespace imgdrv
