// The reading loop and the writer thread of the raw file.
#include "raw_scan.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "error_boxes.h"
#include "progress.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "source_strings.h"
#include "source_trace.h"
#include "temp_path.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/memory.h"
#include "win/thread.h"

namespace {

constexpr int kRingBuffers = 8;
constexpr DWORD kRingBufferBytes = 131072;
// The file system keeps a file written in whole pieces of 2 MB at 2 MB
// offsets in pages of that size, which it writes and frees fastest and
// which the view maps whole (the turn reads the raw lines through far
// fewer page table entries): the writer gathers the buffers into a piece
// of that size and writes it whole (but at the end).
constexpr DWORD kFilePiece = 2097152;
constexpr const char* kRawFileName = "XXZRBXX0.tmp";

// Waits are taken in slices of this length, each followed by a look at
// whether the other side has stopped.
constexpr DWORD kWaitSliceMs = 100;
// The longest the writer may take to end once the reader is done; it only
// copies memory, so this is never reached by a working writer.
constexpr DWORD kJoinMs = 60000;

// The stop flag both threads share: 0 running, 1 stop requested, 2 the
// writer has finished.
enum : int { kRunning = 0, kStopRequested = 1, kWriterDone = 2 };

struct Ring {
  HGLOBAL blocks[kRingBuffers] = {};
  BYTE* buffers[kRingBuffers] = {};
  DWORD counts[kRingBuffers] = {};
  HANDLE free[kRingBuffers] = {};  // the writer has emptied it
  HANDLE full[kRingBuffers] = {};  // the reader has filled it
  HGLOBAL pieceBlock = nullptr;     // the writer's piece of the file
  BYTE* piece = nullptr;
  std::atomic<int> stop{kRunning};
  std::atomic<bool> writerFailed{false};  // set by the writer before it stops
  DWORD lineBytes = 0;
  DWORD rawLines = 0;

  ~Ring() {
    for (int i = 0; i < kRingBuffers; ++i) {
      if (blocks[i]) {
        GlobalUnlock(blocks[i]);
        GlobalFree(blocks[i]);
      }
      if (free[i]) CloseHandle(free[i]);
      if (full[i]) CloseHandle(full[i]);
    }
    if (pieceBlock) {
      GlobalUnlock(pieceBlock);
      GlobalFree(pieceBlock);
    }
  }

  // Every buffer and event, or nothing usable.
  bool Create() {
    for (int i = 0; i < kRingBuffers; ++i) {
      free[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
      full[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
      blocks[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kRingBufferBytes);
      buffers[i] = blocks[i] ? static_cast<BYTE*>(GlobalLock(blocks[i])) : nullptr;
      if (!free[i] || !full[i] || !buffers[i]) return false;
    }
    pieceBlock = GlobalAlloc(GMEM_MOVEABLE, kFilePiece);
    piece = pieceBlock ? static_cast<BYTE*>(GlobalLock(pieceBlock)) : nullptr;
    return piece != nullptr;
  }
};

// The raw file and its view while the writer fills it.
HANDLE g_rawFile = INVALID_HANDLE_VALUE;
HANDLE g_mapping = nullptr;
BYTE* g_view = nullptr;
// After a complete reading the view stays, and the raw lines are read back
// through it: its size and the next byte to read.
unsigned long long g_viewSize = 0, g_viewRead = 0;
// The raw file's name is removed as soon as the file is made, so that
// nothing of it outlives the scan; false while the name is still there.
bool g_nameRemoved = false;

// Freeing the raw file's pages (its view unmapped, its handles closed)
// takes as long as a fifth of the processing: it is done on a thread of its
// own once the processing is over, which the next scan, the free-disk check
// and the end of the session wait for.
struct RawRelease {
  BYTE* view = nullptr;
  HANDLE mapping = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool nameRemoved = false;
};
HANDLE g_releaser = nullptr;

// Process-wide count of device reads; every 50th is followed by a status.
unsigned g_dataReads = 0;

std::string RawPath() { return MakeTempPath() + kRawFileName; }

// Waits for `event` in slices until it is signalled (true) or `stopped`
// says the other side is gone (false).
template <class Stopped>
bool WaitFor(HANDLE event, Stopped stopped) {
  for (;;) {
    if (WaitForSingleObject(event, kWaitSliceMs) == WAIT_OBJECT_0) return true;
    if (stopped()) return false;
  }
}

void StopWriter(Ring& ring, bool failed) {
  ring.writerFailed = failed;
  ring.stop = failed ? kStopRequested : kWriterDone;
  SetEvent(ring.free[0]);
}

DWORD WINAPI ScanWriterThread(LPVOID parameter) {
  Ring& ring = *static_cast<Ring*>(parameter);
  const unsigned long long size = static_cast<unsigned long long>(ring.rawLines) * ring.lineBytes;
  const std::string path = RawPath();
  g_rawFile = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_rawFile == INVALID_HANDLE_VALUE) {
    SourceTrace("raw file not created (error %u)", GetLastError());
    StopWriter(ring, true);
    return 0;
  }
  // Open, the file lives on without its name; should the name not go, it
  // is deleted by name once closed.
  g_nameRemoved = DeleteFileA(path.c_str()) != FALSE;
  // The mapping reserves the file's whole size on the disk first, so a full
  // disk fails here rather than in the middle of a copy.
  g_mapping = CreateFileMappingA(g_rawFile, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                 static_cast<DWORD>(size), nullptr);
  g_view = g_mapping ? static_cast<BYTE*>(MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, size)) : nullptr;
  g_viewSize = g_view ? size : 0;
  g_viewRead = 0;
  if (!g_view) {
    SourceTrace("raw file of %llu bytes not mapped (error %u)", size, GetLastError());
    StopWriter(ring, true);
    return 0;
  }
  for (int i = 0; i < kRingBuffers; ++i) SetEvent(ring.free[i]);
  // The buffers are written to the file rather than copied into the view:
  // a page first touched through the view is read in (cleared) before it
  // is written, a page written whole is not. The view maps the same pages,
  // so the raw lines are read back through it without a flush.
  unsigned long long stored = 0;
  DWORD gathered = 0;  // bytes in the piece
  for (int j = 0;; j = (j + 1) % kRingBuffers) {
    if (!WaitFor(ring.full[j], [&] { return ring.stop.load() != kRunning; }) || ring.stop.load() != kRunning) break;
    const BYTE* from = ring.buffers[j];
    DWORD bytes = ring.counts[j] * ring.lineBytes;
    stored += ring.counts[j];
    const bool last = stored >= ring.rawLines;
    // The piece is written when it is full, and at the end.
    bool written = true;
    auto writePiece = [&] {
      DWORD done = 0;
      written = WriteFile(g_rawFile, ring.piece, gathered, &done, nullptr) && done == gathered;
      if (!written) SourceTrace("raw file write failed (error %u)", GetLastError());
      gathered = 0;
    };
    for (;;) {
      const DWORD n = std::min(bytes, kFilePiece - gathered);
      std::memcpy(ring.piece + gathered, from, n);
      gathered += n;
      from += n;
      bytes -= n;
      if (bytes == 0 || !written) break;
      writePiece();
    }
    // The buffer is the reader's again once its bytes are in the piece.
    if (!last && written) SetEvent(ring.free[j]);
    if (written && (gathered == kFilePiece || last)) writePiece();
    if (!written) {
      StopWriter(ring, true);
      return 0;
    }
    if (last) break;
  }
  ring.stop = kWriterDone;
  return 0;
}

void ReleaseView() {
  if (g_view) UnmapViewOfFile(g_view);
  if (g_mapping) CloseHandle(g_mapping);
  g_view = nullptr;
  g_mapping = nullptr;
  g_viewSize = g_viewRead = 0;
}

void Release(const RawRelease& raw) {
  if (raw.view) UnmapViewOfFile(raw.view);
  if (raw.mapping) CloseHandle(raw.mapping);
  if (raw.file != INVALID_HANDLE_VALUE) CloseHandle(raw.file);
  if (!raw.nameRemoved) DeleteFileA(RawPath().c_str());
}

DWORD WINAPI RawReleaseThread(LPVOID parameter) {
  std::unique_ptr<RawRelease> raw(static_cast<RawRelease*>(parameter));
  Release(*raw);
  return 0;
}

std::string ReadingCaption(int kind) {
  if (Session().feeder) return SourceString(kStrFeederScanning, 64);
  if (kind == kScanPrescan) return SourceString(kStrPrescanning, 64);
  const int mode = Settings().mode;
  return SourceString(mode == 5 ? kStrScanningBlackWhite : kStrScanningBase + mode % 3, 64);
}

}  // namespace

bool ReadLines(BYTE* buffer, DWORD count) {
  const DWORD lineBytes = Geometry().rawLineBytes;
  if (lineBytes == 0 || lineBytes > kMaxDataRead) return false;
  const DWORD block = kMaxDataRead / lineBytes;
  for (DWORD done = 0; done < count;) {
    const DWORD n = count - done < block ? count - done : block;
    const long bytes = static_cast<long>(n * lineBytes);
    if (ReadScanData(buffer + static_cast<size_t>(done) * lineBytes, bytes) != bytes) {
      ScanErrorBox(ActiveWindow(), kMsgReadDataError, nullptr);
      return false;
    }
    done += n;
    if (++g_dataReads % 50 == 0) {
      BYTE status;
      if (!GetScanStatus(&status) || status != kStatusReady) return false;
    }
  }
  return true;
}

ScanResult ReadScanLines(int kind) {
  const ScanGeometry& g = Geometry();
  ScanSession& s = Session();
  OpenProgress(kStrProgressText, true, ReadingCaption(kind));
  ScanResult result = UpdateProgress(g.rawLines, 0) ? ScanResult::kCancelled : ScanResult::kDone;
  const DWORD step = g.rawLines / 20 ? g.rawLines / 20 : 1;
  const DWORD linesPerBuffer = g.rawLineBytes ? kRingBufferBytes / g.rawLineBytes : 0;
  DWORD linesRead = 0;

  DeleteRawScan();
  FinishRawScanRelease();
  auto owned = std::make_unique<Ring>();
  Ring& ring = *owned;
  ring.lineBytes = g.rawLineBytes;
  ring.rawLines = g.rawLines;
  HANDLE writer = nullptr;
  if (result == ScanResult::kDone) {
    // Everything the loop needs exists before the writer starts.
    if (linesPerBuffer == 0 || !ring.Create() ||
        !(writer = CreateThread(nullptr, 0, ScanWriterThread, &ring, 0, nullptr))) {
      ScanErrorBox(ActiveWindow(), kMsgMemoryNotEnough, nullptr);
      result = ScanResult::kNoMemory;
    }
  }
  auto writerGone = [&] { return ring.stop.load() != kRunning; };
  DWORD lastShown = 0;
  for (int i = 0; writer && result == ScanResult::kDone; i = (i + 1) % kRingBuffers) {
    if (!WaitFor(ring.free[i], writerGone) || ring.writerFailed) {
      // The writer could not make its file: one line is read and dropped,
      // so the device is not left in the middle of a command.
      ReadLines(ring.buffers[i], 1);
      result = ScanResult::kDiskError;
      break;
    }
    const DWORD n = g.rawLines - linesRead < linesPerBuffer ? g.rawLines - linesRead : linesPerBuffer;
    ring.counts[i] = n;
    if (!ReadLines(ring.buffers[i], n)) {
      result = ScanResult::kDeviceError;
    } else {
      linesRead += n;
      if (linesRead < g.rawLines && linesRead - lastShown >= step) {
        lastShown = linesRead;
        if (UpdateProgress(g.rawLines, linesRead)) result = ScanResult::kCancelled;
      }
    }
    if (result != ScanResult::kDone) ring.stop = kStopRequested;
    SetEvent(ring.full[i]);
    if (linesRead >= g.rawLines) break;
  }
  if (writer) {
    if (WaitForSingleObject(writer, kJoinMs) != WAIT_OBJECT_0) {
      // A writer that does not end keeps the ring and the file it uses:
      // leaving them is safe, freeing them under it is not.
      SourceTrace("the raw file writer did not end; its buffers are left to it");
      owned.release();
      CloseProgress();
      s.rawReadFailed = true;
      return ScanResult::kDeviceError;
    }
    CloseHandle(writer);
  }
  UpdateProgress(g.rawLines, g.rawLines);
  CloseProgress();
  if (result == ScanResult::kDone && ring.writerFailed) result = ScanResult::kDiskError;
  if (result != ScanResult::kDone || linesRead != g.rawLines) {
    ReleaseView();
    s.rawReadFailed = true;
    if (result == ScanResult::kDone) result = ScanResult::kDeviceError;
    return result;
  }
  SetFilePointer(g_rawFile, 0, nullptr, FILE_BEGIN);
  s.rawReadFailed = false;
  return ScanResult::kDone;
}

const BYTE* RawScanLines(DWORD size) {
  if (!g_view || size > g_viewSize - g_viewRead) return nullptr;
  const BYTE* lines = g_view + g_viewRead;
  g_viewRead += size;
  return lines;
}

bool ReadRawScan(BYTE* buffer, DWORD size) {
  if (g_view) {
    const BYTE* lines = RawScanLines(size);
    if (lines) std::memcpy(buffer, lines, size);
    return lines != nullptr;
  }
  DWORD got = 0;
  return g_rawFile != INVALID_HANDLE_VALUE && ReadFile(g_rawFile, buffer, size, &got, nullptr) && got == size;
}

void DeleteRawScan() {
  if (!g_view && !g_mapping && g_rawFile == INVALID_HANDLE_VALUE) return;
  auto raw = std::make_unique<RawRelease>();
  raw->view = g_view;
  raw->mapping = g_mapping;
  raw->file = g_rawFile;
  raw->nameRemoved = g_nameRemoved || g_rawFile == INVALID_HANDLE_VALUE;
  g_view = nullptr;
  g_mapping = nullptr;
  g_viewSize = g_viewRead = 0;
  g_rawFile = INVALID_HANDLE_VALUE;
  g_nameRemoved = false;
  FinishRawScanRelease();
  g_releaser = CreateThread(nullptr, 0, RawReleaseThread, raw.get(), 0, nullptr);
  if (g_releaser)
    raw.release();  // the thread's now
  else
    Release(*raw);
}

void FinishRawScanRelease() {
  if (!g_releaser) return;
  if (WaitForSingleObject(g_releaser, kJoinMs) != WAIT_OBJECT_0) {
    // It only closes handles; one that does not end keeps what it holds.
    SourceTrace("the raw file's release did not end");
  }
  CloseHandle(g_releaser);
  g_releaser = nullptr;
}
