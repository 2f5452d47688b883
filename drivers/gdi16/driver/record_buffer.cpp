// The record buffer and its two targets.
#include <cstring>

#include "record_stream.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

// Writes straight to the job's target: the metafile (all bytes or failure)
// or the spool job.
// A failure marks the job's stream as incomplete (it is then not printed).
BOOL WriteTarget(PDEVICE* dev, const BYTE* data, DWORD count) {
  if (!dev->bToMetafile) {
    if (WriteSpoolChunks(dev, data, count)) return TRUE;
    dev->bStreamFailed = 1;
    return FALSE;
  }
  DWORD written = 0;
  if (!WriteFile(dev->hMetafile, data, count, &written, nullptr) || written != count) {
    Tracef(2, "ERROR: metafile write of %lu bytes failed (%lu)\n", count, GetLastError());
    dev->bStreamFailed = 1;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL AllocRecordBuffer(PDEVICE* dev) {
  dev->lpRecBuf = static_cast<LPBYTE>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, RECORD_BUFFER_SIZE));
  if (dev->lpRecBuf == nullptr) {
    Tracef(1, "ERROR: record buffer not allocated (%lu)\n", GetLastError());
    return FALSE;
  }
  dev->lpRecPos = dev->lpRecBuf;
  dev->lpRecEnd = dev->lpRecBuf + RECORD_BUFFER_SIZE;
  return TRUE;
}

void FreeRecordBuffer(PDEVICE* dev) {
  if (dev->lpRecBuf) GlobalFreePtr(dev->lpRecBuf);
  dev->lpRecBuf = dev->lpRecPos = dev->lpRecEnd = nullptr;
}

BOOL WriteSpoolChunks(PDEVICE* dev, const BYTE* data, DWORD count) {
  while (count > 0) {
    const DWORD chunk = count < SP_MAXCHUNK ? count : SP_MAXCHUNK;
    const int written = WriteSpool(dev->hJob, reinterpret_cast<LPSTR>(const_cast<BYTE*>(data)), int(chunk));
    if (written < 0) {
      Tracef(2, "ERROR: WriteSpool failed (%d, %lu)\n", written, GetLastError());
      return FALSE;
    }
    data += chunk;
    count -= chunk;
  }
  return TRUE;
}

BOOL FlushRecordBuffer(PDEVICE* dev) {
  if (dev->lpRecBuf == nullptr || dev->lpRecPos == dev->lpRecBuf) return TRUE;
  const DWORD used = DWORD(dev->lpRecPos - dev->lpRecBuf);
  dev->lpRecPos = dev->lpRecBuf;  // emptied whether or not the write succeeds
  return WriteTarget(dev, dev->lpRecBuf, used);
}

BOOL WriteRecordData(PDEVICE* dev, const void* data, DWORD count) {
  if (dev->lpRecBuf == nullptr) {
    Tracef(0, "ERROR: record written without a record buffer\n");
    dev->bStreamFailed = 1;
    return FALSE;
  }
  const BYTE* from = static_cast<const BYTE*>(data);
  DWORD rest = count;
  const DWORD room = DWORD(dev->lpRecEnd - dev->lpRecPos);
  const DWORD first = rest < room ? rest : room;
  std::memcpy(dev->lpRecPos, from, first);
  dev->lpRecPos += first;
  from += first;
  rest -= first;
  if (rest > 0) {  // a record of exactly the room left fills the buffer without a flush
    if (!FlushRecordBuffer(dev)) return FALSE;
    if (rest > RECORD_BUFFER_SIZE) {
      if (!WriteTarget(dev, from, rest)) return FALSE;
    } else if (rest > 0) {
      std::memcpy(dev->lpRecPos, from, rest);
      dev->lpRecPos += rest;
    }
  }
  dev->ulRecordBytes += count;
  return TRUE;
}

BOOL WriteRecord(PDEVICE* dev, void* record, DWORD size) {
  auto* header = static_cast<metstream::MetRecordHeader*>(record);
  header->length = size;
  return WriteRecordData(dev, record, size);
}

BOOL WriteRecordHeader(PDEVICE* dev, WORD type, WORD subtype, DWORD length) {
  metstream::MetRecordHeader header{type, subtype, length};
  return WriteRecordData(dev, &header, sizeof header);
}

void BeginPageBand(PDEVICE* dev) {
  // What came before the page (job header, embedded recordings) goes out
  // first, so that the spooler's page begins with the page's first record.
  FlushRecordBuffer(dev);
  dev->bBandDone = 1;
  if (dev->hJob > 0 && !dev->bSpoolPageOpen) dev->bSpoolPageOpen = StartSpoolPage(dev->hJob) > 0;
}

void EndPageBand(PDEVICE* dev) {
  FlushRecordBuffer(dev);
  dev->bBandDone = 0;
  if (dev->hJob > 0 && dev->bSpoolPageOpen) EndSpoolPage(dev->hJob);
  dev->bSpoolPageOpen = 0;
}

}  // namespace imgdrv
