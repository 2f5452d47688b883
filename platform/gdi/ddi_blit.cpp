// Transfers, DIBs and pixels on a printer: BITBLT once per clip rectangle,
// STRETCHBLT, STRETCHDIBITS, SETDIBITSTODEVICE and PIXEL; where the device
// lacks them or answers -1, GDI stretches or converts itself and sends the
// result through BITBLT.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ddi_paint.h"

namespace mfp::gdi::host {
namespace {

RECT Ordered(int x, int y, int w, int h) {
  return RECT{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// A source as the driver reads it: the bitmap itself, or a copy of an area
// of it (dx, dy: where the copy starts in the original).
struct DriverSource {
  std::shared_ptr<BitmapObj> bitmap;
  int dx = 0, dy = 0;
  GDIBITMAP header{};
};

// Copies when the bitmap may change before a banded page is played, or
// when the driver cannot read its format.
bool SourceFor(const std::shared_ptr<BitmapObj>& src, const RECT& area, bool recording, DriverSource* out) {
  out->bitmap = src;
  if (recording || !src->DescribeForDriver(nullptr, &out->header)) {
    out->bitmap = DeviceCopy(src->surface, area, src->IsMonochrome() ? 1 : 24);
    out->dx = area.left;
    out->dy = area.top;
    if (!out->bitmap || !out->bitmap->DescribeForDriver(nullptr, &out->header)) return false;
  }
  return true;
}

size_t DibBitsSize(const BITMAPINFOHEADER& h) {
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) return h.biSizeImage;
  return DibRowBytes(h.biWidth, h.biBitCount) * size_t(std::labs(h.biHeight));
}

// A DIB kept for a call: its header always, its bits when a banded page
// will play the call after the application's memory may have changed.
struct DibCopy {
  std::shared_ptr<std::vector<uint8_t>> info, bits;
  const void* rawBits = nullptr;
  LPBITMAPINFO Info() const { return reinterpret_cast<LPBITMAPINFO>(info->data()); }
  LPVOID Bits() const { return bits ? bits->data() : const_cast<void*>(rawBits); }
};

DibCopy KeepDib(const BITMAPINFO* info, const void* bits, bool recording) {
  DibCopy c;
  size_t n = DibInfoSize(info);
  c.info = std::make_shared<std::vector<uint8_t>>(n + sizeof(RGBQUAD));
  std::memcpy(c.info->data(), info, n);
  if (recording) {
    size_t size = DibBitsSize(info->bmiHeader);
    c.bits = std::make_shared<std::vector<uint8_t>>(static_cast<const uint8_t*>(bits),
                                                    static_cast<const uint8_t*>(bits) + size);
  } else {
    c.rawBits = bits;
  }
  return c;
}

// BITBLT of a source bitmap onto dst, once per clip rectangle. Only what
// the source holds is sent: the driver never reads outside the bitmap.
bool BlitPieces(PrinterDevice& dev, const Region& clip, RECT dst, const GDIBITMAP* src, int srcX, int srcY,
                DWORD rop, void* brush, DRAWMODE dm) {
  bool ok = true;
  RECT target = dst;
  if (src)
    target = IntersectRect(dst, RECT{dst.left - srcX, dst.top - srcY, dst.left - srcX + src->bmWidth,
                                     dst.top - srcY + src->bmHeight});
  for (const RECT& c : clip.rects()) {
    RECT r = IntersectRect(c, target);
    if (RectEmpty(r)) continue;
    DRAWMODE m = dm;
    ok = dev.fn().bitBlt(dev.pdev(), r.left, r.top, const_cast<GDIBITMAP*>(src), srcX + r.left - dst.left,
                         srcY + r.top - dst.top, r.right - r.left, r.bottom - r.top, rop, brush, &m) &&
         ok;
  }
  return ok;
}

}  // namespace

bool PrinterDevice::Recording() const { return banding_ && inDoc_ && !appBanding_; }

bool PrinterDevice::PatBlt(DcObj& dc, const RECT& rect, DWORD rop, const BrushObj* brush) {
  if (RectEmpty(rect)) return true;
  std::shared_ptr<Realized> realized = brush ? RealizeBrush(*brush, dc.state.brushOrg, dc.state.bkColor) : BrushOf(dc);
  DRAWMODE dm = DrawMode(dc);
  return Submit(dc, [this, realized, rect, rop, dm](const Region& clip) {
    return BlitPieces(*this, clip, rect, nullptr, 0, 0, rop, Raw(realized), dm);
  });
}

bool PrinterDevice::Blt(DcObj& dc, const BltArgs& a) {
  uint8_t index = ROP3_INDEX(a.rop);
  auto brush = Rop3UsesPattern(index) ? BrushOf(dc) : nullptr;
  DRAWMODE dm = DrawMode(dc);
  RECT dst = Ordered(a.x, a.y, a.width, a.height);
  if (RectEmpty(dst)) return true;
  if (!a.src) {
    return Submit(dc, [this, brush, dst, a, dm](const Region& clip) {
      return BlitPieces(*this, clip, dst, nullptr, 0, 0, a.rop, Raw(brush), dm);
    });
  }
  DriverSource src;
  RECT area = Ordered(a.srcX, a.srcY, a.srcW, a.srcH);
  if (RectEmpty(area) || !SourceFor(a.src, area, Recording(), &src)) return false;
  if (!a.stretch) {
    return Submit(dc, [this, brush, dst, a, dm, src](const Region& clip) {
      return BlitPieces(*this, clip, dst, &src.header, a.srcX - src.dx, a.srcY - src.dy, a.rop, Raw(brush), dm);
    });
  }
  int stretchMode = dc.state.stretchMode;
  // A source rectangle reaching outside the bitmap is stretched by GDI,
  // which reads only what is there.
  const Surface& s = src.bitmap->surface;
  RECT inCopy = Ordered(a.srcX - src.dx, a.srcY - src.dy, a.srcW, a.srcH);
  bool inside = inCopy.left >= 0 && inCopy.top >= 0 && inCopy.right <= s.width && inCopy.bottom <= s.height;
  return Submit(dc, [this, brush, dst, a, dm, src, stretchMode, inside](const Region& clip) {
    if (inside && (info_.dpRaster & RC_STRETCHBLT) && fn().stretchBlt) {
      ClipArg arg(clip);
      DRAWMODE m = dm;
      int answer = fn().stretchBlt(pdev(), a.x, a.y, a.width, a.height, const_cast<GDIBITMAP*>(&src.header),
                                   a.srcX - src.dx, a.srcY - src.dy, a.srcW, a.srcH, a.rop, Raw(brush), &m, arg.get());
      if (answer != -1) return answer > 0;
    }
    // GDI stretches the source itself and sends the result as it is.
    auto stretched = BitmapObj::CreateDevice(dst.right - dst.left, dst.bottom - dst.top,
                                             src.bitmap->IsMonochrome() ? 1 : 24);
    GDIBITMAP header;
    if (!stretched || !stretched->DescribeForDriver(nullptr, &header)) return false;
    DrawState state;
    state.stretchMode = stretchMode;
    gdi::StretchBlt(stretched->surface, a.x - dst.left, a.y - dst.top, a.width, a.height, &src.bitmap->surface,
                    a.srcX - src.dx, a.srcY - src.dy, a.srcW, a.srcH, SRCCOPY, nullptr, state);
    return BlitPieces(*this, clip, dst, &header, 0, 0, a.rop, Raw(brush), dm);
  });
}

int PrinterDevice::DibBlt(DcObj& dc, const DibArgs& a) {
  DibCopy dib = KeepDib(a.info, a.bits, Recording());
  DRAWMODE dm = DrawMode(dc);
  int stretchMode = dc.state.stretchMode;
  // The DIB turned into a device bitmap of the destination's size: what
  // GDI sends when the driver does not take the DIB.
  auto convert = [dib, a, stretchMode](RECT dst) -> std::shared_ptr<BitmapObj> {
    DibImage image;
    if (!image.Open(dib.Info(), dib.Bits(), SIZE_MAX, false)) return nullptr;
    Surface& s = image.surface();
    int topY = image.bottomUp() ? s.height - a.srcY - a.srcH : a.srcY;
    auto out = BitmapObj::CreateDevice(dst.right - dst.left, dst.bottom - dst.top, 24);
    if (!out) return nullptr;
    DrawState state;
    state.stretchMode = stretchMode;
    gdi::StretchBlt(out->surface, a.x - dst.left, a.y - dst.top, a.width, a.height, &s, a.srcX, topY, a.srcW, a.srcH,
                    SRCCOPY, nullptr, state);
    return out;
  };
  RECT dst = Ordered(a.x, a.y, a.width, a.height);
  if (RectEmpty(dst)) return a.setBits ? int(a.scans) : std::abs(a.srcH);

  if (a.setBits) {
    // The draw mode's binary operation with the source in the pen's place.
    DWORD rop = DWORD((dc.state.rop2 - 1) * 0x11) << 16;
    bool ok = Submit(dc, [this, dib, a, dm, dst, convert, rop](const Region& clip) {
      Region area = clip.Intersect(Region(a.limit));
      bool good = true;
      std::shared_ptr<BitmapObj> own;
      for (const RECT& r : area.rects()) {
        if ((info_.dpRaster & RC_DIBTODEV) && fn().setDIBitsToDevice) {
          RECTS piece = ToRects(r);
          DRAWMODE m = dm;
          if (fn().setDIBitsToDevice(pdev(), a.x, a.y, 0, a.scans, &piece, &m, dib.Bits(), dib.Info(), nullptr) > 0)
            continue;
        }
        if (!own) own = convert(dst);
        GDIBITMAP header;
        if (!own || !own->DescribeForDriver(nullptr, &header)) return false;
        good = BlitPieces(*this, Region(r), dst, &header, 0, 0, rop, nullptr, dm) && good;
      }
      return good;
    });
    return ok ? int(a.scans) : 0;
  }

  uint8_t index = ROP3_INDEX(a.rop);
  auto brush = Rop3UsesPattern(index) ? BrushOf(dc) : nullptr;
  const BITMAPINFOHEADER& h = a.info->bmiHeader;
  RECT source = Ordered(a.srcX, a.srcY, a.srcW, a.srcH);
  bool inside = source.left >= 0 && source.top >= 0 && source.right <= h.biWidth && source.bottom <= std::labs(h.biHeight);
  bool ok = Submit(dc, [this, dib, a, dm, dst, convert, brush, inside](const Region& clip) {
    if (inside && (info_.dpRaster & RC_STRETCHDIB) && fn().stretchDIBits) {
      ClipArg arg(clip);
      DRAWMODE m = dm;
      int answer = fn().stretchDIBits(pdev(), 0, a.x, a.y, a.width, a.height, a.srcX, a.srcY, a.srcW, a.srcH,
                                      dib.Bits(), dib.Info(), nullptr, a.rop, Raw(brush), &m, arg.get());
      if (answer != -1) return answer > 0;
    }
    auto own = convert(dst);
    GDIBITMAP header;
    if (!own || !own->DescribeForDriver(nullptr, &header)) return false;
    return BlitPieces(*this, clip, dst, &header, 0, 0, a.rop, Raw(brush), dm);
  });
  return ok ? std::abs(a.srcH) : 0;
}

COLORREF PrinterDevice::SetPixel(DcObj& dc, int x, int y, COLORREF color) {
  DWORD phys = Physical(color);
  DRAWMODE dm = DrawMode(dc);
  dm.Rop2 = R2_COPYPEN;
  BrushObj solid;
  solid.color = color;
  bool ok = Submit(dc, [this, x, y, phys, dm, solid](const Region& clip) {
    if (!clip.Contains(x, y)) return true;
    DRAWMODE m = dm;
    if (fn().pixel) return fn().pixel(pdev(), x, y, phys, &m) != DDI_PIXEL_FAILED;
    auto brush = RealizeBrush(solid, POINT{0, 0}, solid.color);
    return fn().bitBlt(pdev(), x, y, nullptr, 0, 0, 1, 1, PATCOPY, Raw(brush), &m) != 0;
  });
  return ok ? NearestColor(dc, color) : CLR_INVALID;
}

COLORREF PrinterDevice::GetPixel(DcObj& dc, int x, int y) {
  if (!fn().pixel || !record_->enabled || !EffectiveClip(dc).Contains(x, y)) return CLR_INVALID;
  DWORD phys = fn().pixel(pdev(), x, y, 0, nullptr);
  if (phys == DDI_PIXEL_FAILED) return CLR_INVALID;
  return fn().colorInfo(pdev(), phys, nullptr);
}

}  // namespace mfp::gdi::host
