// Embedding a recorded file (an overlay, a watermark or a cover page) into
// the job's stream. The file's record lengths are checked before they are
// used: a length below the header, or a page size record without room for
// its id, makes the file damaged.
#include <cstring>

#include "record_stream.h"
#include "ui16/trace.h"
#include "win/files.h"

namespace imgdrv {
namespace {

constexpr LONG kCopyPiece = WORK_BUFFER_SIZE;  // read at most this much at once
constexpr LONG kCopyAll = 0x7FFFFFFF;

BOOL Fail(HFILE file, const char* path, const char* why) {
  Tracef(2, "ERROR: recorded file %s: %s\n", path, why);
  _lclose(file);
  return FALSE;
}

}  // namespace

LONG CopyFileData(PDEVICE* dev, HFILE file, LONG count) {
  LONG copied = 0;
  while (copied < count) {
    const LONG want = count - copied < kCopyPiece ? count - copied : kCopyPiece;
    const LONG got = _hread(file, dev->lpWork1, want);
    if (got < 0) return -1;
    if (got == 0) break;
    if (!WriteRecordData(dev, dev->lpWork1, DWORD(got))) return -1;
    copied += got;
  }
  return copied;
}

namespace {

BOOL CopyRecords(PDEVICE* dev, HFILE file, const char* path, DWORD id) {
  for (;;) {
    metstream::MetRecordHeader header;
    if (_hread(file, &header, sizeof header) != LONG(sizeof header)) return Fail(file, path, "no page size record");
    if (header.length < metstream::kHeaderSize) return Fail(file, path, "record shorter than its header");
    const LONG body = LONG(header.length - metstream::kHeaderSize);
    if (header.type == metstream::kMetLabel) {
      if (_llseek(file, body, FILE_CURRENT) < 0) return Fail(file, path, "label cannot be skipped");
      continue;
    }
    if (header.type == metstream::kMetPageSize) {
      if (header.length < 12 || header.length > metstream::kPageSizeSize) return Fail(file, path, "damaged page size record");
      metstream::MetPageSize size{};
      size.hdr = header;
      if (_hread(file, reinterpret_cast<BYTE*>(&size) + sizeof header, body) != body)
        return Fail(file, path, "page size record cut short");
      size.id = id;
      if (!WriteRecordData(dev, &size, header.length)) return Fail(file, path, "stream write failed");
      if (CopyFileData(dev, file, kCopyAll) < 0) return Fail(file, path, "copy failed");
      _lclose(file);
      return TRUE;
    }
    if (!WriteRecordData(dev, &header, sizeof header)) return Fail(file, path, "stream write failed");
    if (CopyFileData(dev, file, body) != body) return Fail(file, path, "record cut short");
  }
}

}  // namespace

const char* RecordFileFault(const char* path) {
  HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return "it cannot be opened";
  const LONG size = _llseek(file, 0, FILE_END);
  const char* fault = size < 0 || _llseek(file, 0, FILE_BEGIN) != 0 ? "it cannot be read" : nullptr;
  bool sized = false;
  for (LONG at = 0; fault == nullptr;) {
    metstream::MetRecordHeader header;
    if (size - at < LONG(sizeof header) || _hread(file, &header, sizeof header) != LONG(sizeof header)) {
      fault = "it ends without its end record";
    } else if (header.length < metstream::kHeaderSize || header.length > DWORD(size - at)) {
      fault = "a record's length runs outside it";
    } else if (header.type == metstream::kMetEnd) {
      if (!sized) fault = "it has no page size record";
      else if (at + LONG(header.length) != size) fault = "data follow its end record";
      break;
    } else if (header.type == metstream::kMetPageSize) {
      sized = true;
    } else if (!sized && header.type != metstream::kMetLabel) {
      fault = "it draws before its page size record";
    }
    at += LONG(header.length);
    if (fault == nullptr && _llseek(file, at, FILE_BEGIN) != at) fault = "it cannot be read";
  }
  _lclose(file);
  return fault;
}

BOOL CopyRecordFile(PDEVICE* dev, const char* path, DWORD id) {
  HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) {
    Tracef(1, "ERROR: recorded file %s cannot be opened\n", path);
    return FALSE;
  }
  const DWORD before = dev->ulRecordBytes;
  if (CopyRecords(dev, file, path, id)) return TRUE;
  // The records copied before the damage stay in the stream, which is
  // then no whole job any more: it is not printed.
  if (dev->ulRecordBytes != before) dev->bStreamFailed = 1;
  return FALSE;
}

}  // namespace imgdrv
