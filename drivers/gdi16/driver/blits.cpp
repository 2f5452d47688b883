// Blit, stretch, DIB and pixel recording on the device.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bitmap_records.h"
#include "blits.h"
#include "clip_records.h"
#include "device.h"
#include "dib_rows.h"
#include "output.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

constexpr WORD kSolidRopWord = 0xF0F0;
constexpr DWORD kPixelFailed = 0x80000000u;

DWORD BlitOptions(BYTE r) { return kBlitOptions | (r == 0x88 || r == 0xB8 ? kBitmapOptionMono : 0); }

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Range(LONG x, LONG y, LONG w, LONG h) {
  return RECT{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

bool Opposite(LONG a, LONG b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

RealizedBrush Solid(DWORD colour) {
  RealizedBrush brush{};
  brush.style = BS_SOLID;
  brush.colour = colour & 0x00FFFFFF;
  return brush;
}

// A transfer without a source: a rectangle with the operation's binary
// form. An operation that needs no brush still needs a record to act.
BOOL FillForRop(PDEVICE* dev, BYTE r, RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip,
                const RECT& d) {
  DRAWMODE mode{};
  if (drawMode) mode = *drawMode;
  mode.Rop2 = SHORT(Rop3ToRop2(r, RawOperation(drawMode)));
  RealizedBrush none = Solid(0);
  return RecordFillRect(dev, nullptr, brush ? brush : &none, &mode, clip, d.left, d.top, d.right, d.bottom);
}

void SetDest(int32_t (&dest)[4], const RECT& d) { dest[0] = d.left, dest[1] = d.top, dest[2] = d.right, dest[3] = d.bottom; }

// A single colour as a solid MetBitBlt; a simple clip is folded into the
// destination.
BOOL WriteSolidBlit(PDEVICE* dev, DWORD colour, RECT d, const void* clip) {
  if (clip && !IsComplexRegion(clip)) {
    RECT bounds;
    GetClipRect(dev, clip, &bounds);
    d = Intersect(d, bounds);
    clip = nullptr;
    if (Empty(d)) return TRUE;
  }
  MetBitBlt b{};
  b.hdr = {kMetBitBlt, 0, kBitBltSize};
  SetDest(b.dest, d);
  b.brush = colour;
  b.rop = kSolidRopWord;
  if (!RecordClip(dev, clip, &b.clip)) return FALSE;
  return WriteRecordData(dev, &b, sizeof b);
}

// Destination edges exchanged where the transfer mirrors.
void SetMirroredDest(int32_t (&dest)[4], const RECT& d, bool mirrorX, bool mirrorY) {
  SetDest(dest, d);
  if (mirrorX) std::swap(dest[0], dest[2]);
  if (mirrorY) std::swap(dest[1], dest[3]);
}

}  // namespace

BYTE Rop2ToRop3(int rop2) { return rop2 >= 1 && rop2 <= 16 ? BYTE((rop2 - 1) * 0x11) : 0xCC; }

int Rop3ToRop2(BYTE r, int rop2) {
  static const BYTE kPatternOnly[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                                        0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
  for (int i = 0; i < 16; ++i)
    if (kPatternOnly[i] == r) return i + 1;
  return rop2;
}

const void* ClipBltRects(const PDEVICE* dev, const void* clip, RECT* src, RECT* dst, bool sameDirection) {
  if (!clip || IsPageCovering(dev, clip)) return nullptr;
  RECT bounds;
  GetClipRect(dev, clip, &bounds);
  const RECT c = Intersect(bounds, *dst);
  const void* remaining = IsComplexRegion(clip) ? clip : nullptr;
  if (Empty(c)) {
    *dst = RECT{0, 0, 0, 0};
    return remaining;
  }
  const LONG d = src->left - dst->left;
  src->right = d + c.right, src->left = d + c.left;
  if (sameDirection) {
    const LONG e = src->top - dst->top;
    src->bottom = e + c.bottom, src->top = e + c.top;
  } else {
    const LONG s = dst->top + src->bottom;
    src->top = s - c.bottom, src->bottom = s - c.top;
  }
  *dst = c;
  return remaining;
}

const void* ClipStretchRects(const PDEVICE* dev, const void* clip, RECT* src, RECT* dst) {
  if (!clip || IsPageCovering(dev, clip)) return nullptr;
  RECT bounds;
  GetClipRect(dev, clip, &bounds);
  const RECT c = Intersect(bounds, *dst);
  const void* remaining = IsComplexRegion(clip) ? clip : nullptr;
  const int64_t dw = dst->right - dst->left, dh = dst->bottom - dst->top;
  if (Empty(c) || dw <= 0 || dh <= 0) {
    *dst = RECT{0, 0, 0, 0};
    return remaining;
  }
  const int64_t sw = src->right - src->left, sh = src->bottom - src->top;
  const LONG right = LONG(src->left + (dw + sw * (c.right - dst->left) - 1) / dw);
  if (right < src->right) src->right = right;
  src->left = LONG(src->left + sw * (c.left - dst->left) / dw);
  const LONG bottom = LONG(src->top + (dh + sh * (c.bottom - dst->top) - 1) / dh);
  if (bottom < src->bottom) src->bottom = bottom;
  src->top = LONG(src->top + sh * (c.top - dst->top) / dh);
  *dst = c;
  return remaining;
}

int RecordBitBlt(PDEVICE* dev, LONG x, LONG y, const GDIBITMAP* src, LONG srcX, LONG srcY, LONG width, LONG height,
                 DWORD rop, RealizedBrush* brush, const DRAWMODE* drawMode) {
  const BYTE r = RopIndex(rop);
  if (r == 0xAA) return 1;
  if (src && src->bmType != 0) return 0;  // a device as source
  switch (AdmitOutput(dev)) {
    case kFailOutput: return 0;
    case kSkipOutput: return 1;
    default: break;
  }
  if (!RopUsesPattern(r)) brush = nullptr;
  RECT s{srcX, srcY, srcX + width, srcY + height}, d{x, y, x + width, y + height};
  if (!src || !RopUsesSource(r)) return FillForRop(dev, r, brush, drawMode, nullptr, d) ? 1 : 0;
  // Only what the source holds is recorded; the destination shrinks with it.
  const RECT within = Intersect(s, RECT{0, 0, src->bmWidth, src->bmHeight});
  d = RECT{d.left + within.left - s.left, d.top + within.top - s.top, d.right + within.right - s.right,
           d.bottom + within.bottom - s.bottom};
  s = within;
  if (Empty(s)) return 1;
  MetBitBlt b{};
  b.hdr = {kMetBitBlt, 0, kBitBltSize};
  SetDest(b.dest, d);
  b.rop = RopWord(r);
  if (brush) {
    POINT origin;
    if (!RecordBrush(dev, brush, drawMode, &origin, &b.brush)) return 0;
    b.brushOrgX = origin.x, b.brushOrgY = origin.y;
  }
  DWORD colour;
  if (r == 0xCC && FindSolidBitmapColour(src, s, &colour)) {
    b.brush = colour;
    b.rop = kSolidRopWord;
  } else if (!RecordSourceBitmap(dev, src, drawMode, nullptr, &s, &b.bitmap, BlitOptions(r))) {
    return 0;
  }
  return WriteRecordData(dev, &b, sizeof b) ? 1 : 0;
}

int RecordStretchBlt(PDEVICE* dev, LONG x, LONG y, LONG width, LONG height, const GDIBITMAP* src, LONG srcX, LONG srcY,
                     LONG srcW, LONG srcH, DWORD rop, RealizedBrush* brush, const DRAWMODE* drawMode,
                     const void* clip) {
  if (src && src->bmType != 0) return -1;  // GDI carries it out
  const BYTE r = RopIndex(rop);
  if (!RopUsesPattern(r)) brush = nullptr;
  RECT s = Range(srcX, srcY, srcW, srcH), d = Range(x, y, width, height);
  const bool mirrorX = Opposite(srcW, width), mirrorY = Opposite(srcH, height);
  if (!mirrorX && !mirrorY) clip = ClipStretchRects(dev, clip, &s, &d);
  switch (AdmitOutput(dev)) {
    case kFailOutput: return 0;
    case kSkipOutput: return 1;
    default: break;
  }
  if (r == 0xAA || Empty(s) || Empty(d)) return 1;
  if (!src || !RopUsesSource(r)) return FillForRop(dev, r, brush, drawMode, clip, d) ? 1 : 0;
  s = Intersect(s, RECT{0, 0, src->bmWidth, src->bmHeight});
  if (Empty(s)) return 1;
  DWORD colour;
  if (r == 0xCC && FindSolidBitmapColour(src, s, &colour)) return WriteSolidBlit(dev, colour, d, clip) ? 1 : 0;
  MetStretchBlt b{};
  b.hdr = {kMetStretchBlt, 0, kStretchBltSize};
  b.mode = 3;
  b.rop = RopWord(r);
  SetMirroredDest(b.dest, d, mirrorX, mirrorY);
  b.src[2] = s.right - s.left, b.src[3] = s.bottom - s.top;
  POINT origin;
  if ((brush && !RecordBrush(dev, brush, drawMode, &origin, &b.brush)) || !RecordClip(dev, clip, &b.clip) ||
      !RecordSourceBitmap(dev, src, drawMode, nullptr, &s, &b.bitmap, BlitOptions(r)))
    return 0;
  return WriteRecordData(dev, &b, sizeof b) ? 1 : 0;
}

int RecordSetDibits(PDEVICE* dev, LONG x, LONG y, UINT firstScan, UINT scans, const RECTS* clip,
                    const DRAWMODE* drawMode, const void* bits, const BITMAPINFO* info) {
  switch (AdmitOutput(dev)) {
    case kFailOutput: return 0;
    case kSkipOutput: return int(scans);
    default: break;
  }
  const BYTE rop2 = RawOperation(drawMode);
  if (rop2 == kRopNop) return int(scans);
  DibSource dib;
  if (!OpenDib(info, bits, &dib) || scans > 0x7FFFFFFF || firstScan > 0x7FFFFFFF) return 0;
  const BYTE r = Rop2ToRop3(rop2);
  RECT s{0, LONG(firstScan), dib.width, LONG(firstScan + std::min<UINT>(scans, UINT(dib.height)))};
  RECT d{x, y, x + dib.width, y + (s.bottom - s.top)};
  const void* remaining = clip;
  if (dib.runLength()) {
    if (IsPageCovering(dev, clip)) remaining = nullptr;
  } else {
    remaining = ClipBltRects(dev, clip, &s, &d, !dib.bottomUp);
  }
  if (Empty(s) || Empty(d)) return int(scans);
  MetBitBlt b{};
  b.hdr = {kMetBitBlt, 0, kBitBltSize};
  SetDest(b.dest, d);
  b.rop = RopWord(r);
  if (dib.runLength()) b.srcLeft = s.left, b.srcTop = s.top;
  if (!RecordClip(dev, remaining, &b.clip)) return 0;
  DWORD colour;
  if (r == 0xCC && !dib.runLength() && FindSolidDibColour(info, bits, s, &colour)) {
    b.brush = colour;
    b.rop = kSolidRopWord;
  } else if (!RecordDibBitmap(dev, info, bits, dib.runLength() ? nullptr : &s, d, &b.bitmap, BlitOptions(r))) {
    return 0;
  }
  return WriteRecordData(dev, &b, sizeof b) ? int(scans) : 0;
}

int RecordStretchDibits(PDEVICE* dev, LONG x, LONG y, LONG width, LONG height, LONG srcX, LONG srcY, LONG srcW,
                        LONG srcH, const void* bits, const BITMAPINFO* info, DWORD rop, RealizedBrush* brush,
                        const DRAWMODE* drawMode, const void* clip) {
  const BYTE r = RopIndex(rop);
  const int done = std::abs(srcH);
  if (!RopUsesPattern(r)) brush = nullptr;
  switch (AdmitOutput(dev)) {
    case kFailOutput: return 0;
    case kSkipOutput: return done;
    default: break;
  }
  if (r == 0xAA) return done;
  RECT s = Range(srcX, srcY, srcW, srcH), d = Range(x, y, width, height);
  const RECT ordered = d;
  const bool mirrorX = Opposite(srcW, width), mirrorY = Opposite(srcH, height);
  DibSource dib;
  if (!OpenDib(info, bits, &dib)) return 0;
  const void* remaining = clip;
  if (!dib.runLength() && srcW == width && srcH == height) {
    remaining = ClipBltRects(dev, clip, &s, &d, !dib.bottomUp);
  } else if (IsPageCovering(dev, clip)) {
    remaining = nullptr;
  } else if (!IsRegionClip(clip)) {
    const RECTS c = RectOf(clip);
    if (c.left == ordered.left && c.top == ordered.top && c.right == ordered.right && c.bottom == ordered.bottom)
      remaining = nullptr;
  }
  if (!dib.runLength()) s = Intersect(s, RECT{0, 0, dib.width, dib.height});
  if (Empty(s) || Empty(d)) return done;
  if (!RopUsesSource(r)) return FillForRop(dev, r, brush, drawMode, remaining, d) ? done : 0;
  DWORD colour;
  if (r == 0xCC && !dib.runLength() && FindSolidDibColour(info, bits, s, &colour))
    return WriteSolidBlit(dev, colour, d, remaining) ? done : 0;
  MetStretchBlt b{};
  b.hdr = {kMetStretchBlt, 0, kStretchBltSize};
  b.mode = 3;
  b.rop = RopWord(r);
  SetMirroredDest(b.dest, d, mirrorX, mirrorY);
  if (dib.runLength()) {
    b.src[0] = s.left, b.src[1] = s.top, b.src[2] = s.right, b.src[3] = s.bottom;
  } else {
    b.src[2] = s.right - s.left, b.src[3] = s.bottom - s.top;
  }
  POINT origin;
  if ((brush && !RecordBrush(dev, brush, drawMode, &origin, &b.brush)) || !RecordClip(dev, remaining, &b.clip) ||
      !RecordDibBitmap(dev, info, bits, dib.runLength() ? nullptr : &s, ordered, &b.bitmap, BlitOptions(r)))
    return 0;
  return WriteRecordData(dev, &b, sizeof b) ? done : 0;
}

DWORD RecordPixel(PDEVICE* dev, LONG x, LONG y, DWORD physColor, const DRAWMODE* drawMode) {
  if (!drawMode) return kPixelFailed;  // a printed page is not read back
  switch (AdmitOutput(dev)) {
    case kFailOutput: return kPixelFailed;
    case kSkipOutput: return 1;
    default: break;
  }
  if (RawOperation(drawMode) == kRopNop) return 1;
  RealizedBrush brush = Solid(physColor);
  return RecordFillRect(dev, nullptr, &brush, drawMode, nullptr, x, y, x + 1, y + 1) ? 1 : kPixelFailed;
}

DWORD DeviceColorInfo(const PDEVICE* dev, DWORD color, LPDWORD physColor) {
  if (!physColor) return color;
  DWORD answer = color & 0x00FFFFFF;
  if (dev->lpDevMode && dev->lpDevMode->dmColor != DMCOLOR_COLOR) {
    const BYTE g = GrayOf(BYTE(color >> 16), BYTE(color >> 8), BYTE(color));
    answer = DWORD(g) | DWORD(g) << 8 | DWORD(g) << 16;
  }
  *physColor = answer;
  return answer;
}

}  // namespace imgdrv
