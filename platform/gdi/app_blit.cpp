// Transfers between device contexts, DIBs onto devices, and pixels.
#include <algorithm>
#include <cstdlib>

#include "dc.h"

using namespace mfp::gdi;
using namespace mfp::gdi::host;

namespace {

// The bitmap a source device context reads from; printers cannot be read.
std::shared_ptr<BitmapObj> SourceOf(HDC src) {
  auto dc = LookupDc(src);
  // A missing device context and one of an unreadable kind give the same null answer.
  if (!dc || (dc->dcKind != DcKind::kMemory && dc->dcKind != DcKind::kDisplay)) return nullptr;
  std::lock_guard<std::mutex> selection(ObjectLock());  // another thread may select into it
  // The returned shared pointer keeps the bitmap alive after the lock is released, even if another
  // one is then selected.
  return dc->state.bitmap;
}

BOOL Transfer(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop, bool stretch) {
  return WithDc(dst, FALSE, [&](DcObj& dc) {
    BltArgs a{};
    // Both corners are mapped and the extents taken as differences, so neighbouring transfers meet
    // without gaps from rounding. An axis that the mapping flips gives a negative extent.
    POINT p = ToDevice(dc.state, x, y), q = ToDevice(dc.state, x + w, y + h);
    a.x = p.x, a.y = p.y, a.width = q.x - p.x, a.height = q.y - p.y;
    a.rop = rop;
    // Operations that ignore the source work with a null source handle.
    if (Rop3UsesSource(ROP3_INDEX(rop))) {
      auto srcDc = LookupDc(src);
      a.src = srcDc ? SourceOf(src) : nullptr;
      if (!a.src) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      }
      // The source rectangle goes through the source's own mapping, which may scale differently
      // from the destination's.
      POINT s = ToDevice(srcDc->state, sx, sy), t = ToDevice(srcDc->state, sx + sw, sy + sh);
      a.srcX = s.x, a.srcY = s.y, a.srcW = t.x - s.x, a.srcH = t.y - s.y;
    } else {
      // Matching extents keep a sourceless operation from looking like a stretch in the test
      // below.
      a.srcW = a.width, a.srcH = a.height;
    }
    // Equal positive extents copy pixel for pixel; anything else stretches.
    a.stretch = stretch && !(a.width == a.srcW && a.height == a.srcH && a.width > 0 && a.height > 0);
    // Even a plain BitBlt becomes a stretch when the mappings disagree: 10 logical units that
    // cover 20 destination pixels but 10 source pixels cannot be copied one for one. Mirrored
    // extents go the same way.
    if (!a.stretch && (a.width < 0 || a.height < 0 || a.srcW != a.width || a.srcH != a.height)) a.stretch = true;
    return dc.device->Blt(dc, a) ? TRUE : FALSE;
  });
}

}  // namespace

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return Transfer(dst, x, y, width, height, src, srcX, srcY, width, height, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcW, int srcH,
                DWORD rop) {
  return Transfer(dst, x, y, width, height, src, srcX, srcY, srcW, srcH, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  // There is no source to read here, so an operation that needs one is refused.
  if (Rop3UsesSource(ROP3_INDEX(rop))) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    POINT p = ToDevice(dc.state, x, y), q = ToDevice(dc.state, x + width, y + height);
    // The corners are put in order because a negative size or a flipped axis swaps them: x = 10
    // with width -5 covers 5 to 10 under an unscaled mapping.
    RECT r{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    return dc.device->PatBlt(dc, r, rop, nullptr) ? TRUE : FALSE;
  });
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcW, int srcH,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!bits || !info) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    POINT p = ToDevice(dc.state, x, y), q = ToDevice(dc.state, x + width, y + height);
    DibArgs a{};
    a.x = p.x, a.y = p.y, a.width = q.x - p.x, a.height = q.y - p.y;
    // The source rectangle is in the DIB's own pixels and is not mapped. Just the destination goes
    // through the device context.
    a.srcX = srcX, a.srcY = srcY, a.srcW = srcW, a.srcH = srcH;
    a.bits = bits;
    a.info = info;
    a.rop = rop;
    return dc.device->DibBlt(dc, a);
  });
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!bits || !info || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    bool bottomUp = h.biHeight > 0;
    long imageHeight = std::labs(h.biHeight);
    bool encoded = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    // Run-length data cannot be cut into bands: it comes whole.
    if (encoded && (start != 0 || lines < UINT(imageHeight))) return 0;
    if (start >= UINT(imageHeight) || lines == 0) return 0;
    // The start was checked against the height first, so this difference is at least one and
    // cannot wrap.
    lines = std::min<UINT>(lines, UINT(imageHeight - long(start)));
    POINT p = ToDevice(dc.state, x, y);
    // The band's header must outlive the DibBlt call, since `a.info` points into this vector.
    auto band = DibBand(info, LONG(lines));
    DibArgs a{};
    // The band's top row lands where the image row it holds belongs.
    a.x = p.x - srcX;
    // In a bottom-up image scan 0 is the last row. With 100 rows, height 100, srcY 0, start 0 and
    // 20 lines, the band lands 100 - 0 - 20 = 80 pixels below the origin.
    a.y = bottomUp ? p.y + srcY + int(height) - int(start) - int(lines) : p.y + int(start) - srcY;
    // The band is passed at its full width and unscaled. The limit rectangle below cuts it to the
    // part asked for.
    a.width = a.srcW = h.biWidth;
    a.height = a.srcH = int(lines);
    a.bits = bits;
    a.info = reinterpret_cast<const BITMAPINFO*>(band.data());
    a.rop = SRCCOPY;
    a.setBits = true;
    a.scans = lines;
    // Width and height are device pixels, so they are added after the origin has been mapped.
    a.limit = RECT{p.x, p.y, p.x + LONG(width), p.y + LONG(height)};
    return dc.device->DibBlt(dc, a);
  });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return WithDc(hdc, CLR_INVALID, [&](DcObj& dc) {
    POINT p = ToDevice(dc.state, x, y);
    return dc.device->SetPixel(dc, p.x, p.y, color);
  });
}

// Success is read from the colour SetPixel answers, where CLR_INVALID means that no pixel was set.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  return WithDc(hdc, CLR_INVALID, [&](DcObj& dc) {
    POINT p = ToDevice(dc.state, x, y);
    return dc.device->GetPixel(dc, p.x, p.y);
  });
}

}  // extern "C"
