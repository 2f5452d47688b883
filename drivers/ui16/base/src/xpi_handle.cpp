// The reader's operations on an open model file.
#include "ui16/filewrap.h"
#include "win/windowsx.h"
#include "ui16/trace.h"
#include "ui16/xpi_source.h"

namespace {

// An open model file, read at given positions through the file wrappers.
class XpiHandle : public XpiSource {
 public:
  // Only stores the handle: it is not closed here and must stay open while this object is used.
  explicit XpiHandle(HFILE file) : file_(file) {}
  bool ReadAt(DWORD pos, void* buffer, DWORD count, DWORD* actual) override {
    *actual = 0;
    // Every read seeks first, so reads may come in any order, but the file's position moves. After
    // a failed seek `*actual` is still 0, which callers take as nothing read.
    if (ui16::SeekFile16(file_, LONG(pos), nullptr, 0) != pos) return false;
    return ui16::ReadFile16(file_, buffer, count, actual, nullptr);
  }
  DWORD Length() override {
    const DWORD n = ui16::FileSize16(file_, nullptr);
    // A failed size query becomes length 0, which makes the area checks refuse every positive
    // position.
    return n == DWORD(-1) ? 0 : n;
  }

 private:
  HFILE file_;
};

}  // namespace

// The caller owns the result and frees it with one GlobalFreePtr, which also releases its tables.
LPPRNINFO GetXPIinfo(HFILE file) {
  if (file == HFILE_ERROR) {
    Tracef(0, "ERROR: Invalid XPI file handle.\n");
    return nullptr;
  }
  XpiHandle src(file);
  return XpiLoadInfo(src);
}

// Like the other wrappers here, this builds a source on the stack for one call and keeps nothing
// afterwards.
void GetXPIidString(HFILE file, int language, int id, LPSTR buffer, int size) {
  XpiHandle src(file);
  XpiIdString(src, language, id, buffer, size);
}

void GetXPIpjlString(HFILE file, int id, LPSTR buffer, int size) {
  XpiHandle src(file);
  XpiPjlString(src, id, buffer, size);
}

// The caller frees the picture with GlobalFreePtr.
LPVOID GetXPIdib(HFILE file, int id) {
  XpiHandle src(file);
  return XpiDib(src, id);
}

WORD GetXPIFontMetric(HFILE file, LPVOID buffer, DWORD size, LONG font) {
  XpiHandle src(file);
  return XpiFontMetric(src, buffer, size, font);
}

int GetXPIFontList(HFILE file, LONG* groups, int capacity) {
  XpiHandle src(file);
  return XpiFontList(src, groups, capacity);
}

LONG GetXPIColorCommands(HFILE file, LPVOID buffer, DWORD size) {
  XpiHandle src(file);
  return XpiColorCommands(src, buffer, size);
}


// Returns the header as stored, without the version check that XpiLoadInfo makes. The caller frees
// it with GlobalFreePtr.
XPIHEADER* GetXPIheader(HFILE file) {
  XpiHandle src(file);
  auto* header = static_cast<XPIHEADER*>(GlobalAllocPtr(GHND, sizeof(XPIHEADER)));
  if (header == nullptr) {
    Tracef(0, "ERROR: MALLOC(xpi_header) failed.\n");
    return nullptr;
  }
  DWORD actual = 0;
  if (!src.ReadAt(0, header, sizeof(XPIHEADER), &actual)) {
    Tracef(1, "ERROR: ReadFile(xpi_header) failed.  actual=%lu\n", actual);
    GlobalFreePtr(header);
    return nullptr;
  }
  return header;
}

// Returns the item's offset in the data area, or -1.
LONG GetXPIdata(HFILE file, int id, LPVOID buffer, LONG size) {
  XpiHandle src(file);
  return XpiData(src, id, buffer, size);
}
