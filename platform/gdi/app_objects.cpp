// Pens, brushes and fonts of applications, selecting objects into device
// contexts, deleting them and reading them back.
#include <cstring>

#include "dc.h"

using namespace mfp::gdi;
using namespace mfp::gdi::host;

namespace {

template <class T>
HGDIOBJ Register(std::shared_ptr<T> object) {
  return NewHandle(std::move(object));
}

int CopyOut(const void* record, int size, int capacity, LPVOID buffer) {
  if (!buffer) return size;
  int n = capacity < size ? capacity : size;
  if (n <= 0) return 0;
  std::memcpy(buffer, record, size_t(n));
  return n;
}

HGDIOBJ SelectIntoDc(DcObj& dc, const std::shared_ptr<GdiObject>& object) {
  DcState& s = dc.state;
  HGDIOBJ old = nullptr;
  switch (object->kind()) {
    case ObjKind::kPen:
      old = HandleOf(s.pen.get());
      s.pen = std::static_pointer_cast<PenObj>(object);
      break;
    case ObjKind::kBrush:
      old = HandleOf(s.brush.get());
      s.brush = std::static_pointer_cast<BrushObj>(object);
      break;
    case ObjKind::kFont:
      old = HandleOf(s.font.get());
      s.font = std::static_pointer_cast<FontObj>(object);
      break;
    case ObjKind::kBitmap: {
      auto bitmap = std::static_pointer_cast<BitmapObj>(object);
      if (dc.dcKind != DcKind::kMemory) return nullptr;
      old = HandleOf(s.bitmap.get());
      std::lock_guard<std::mutex> selection(ObjectLock());
      if (bitmap->selectedIn && bitmap->selectedIn != &dc) return nullptr;  // one device context at a time
      if (s.bitmap) s.bitmap->selectedIn = nullptr;
      bitmap->selectedIn = &dc;
      s.bitmap = bitmap;
      break;
    }
    case ObjKind::kRegion: {
      auto region = std::static_pointer_cast<RegionObj>(object);
      std::lock_guard<std::mutex> guard(ObjectLock());
      s.clip = std::make_shared<Region>(region->region);
      return reinterpret_cast<HGDIOBJ>(uintptr_t(s.clip->Kind()));
    }
    default: return nullptr;
  }
  dc.device->ObjectChanged(dc);
  return old;
}

}  // namespace

extern "C" {

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN pen{UINT(style), POINT{width, 0}, color};
  return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<PenObj>();
  p->pen = *pen;
  if (p->pen.lopnWidth.x < 0) p->pen.lopnWidth.x = 0;
  return reinterpret_cast<HPEN>(Register(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH b{BS_SOLID, color, 0};
  return CreateBrushIndirect(&b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  LOGBRUSH b{BS_HATCHED, color, ULONG_PTR(hatch)};
  return CreateBrushIndirect(&b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  LOGBRUSH b{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  return CreateBrushIndirect(&b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = int(brush->lbStyle);
  b->color = brush->lbColor;
  switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_HOLLOW: break;
    case BS_HATCHED:
      if (brush->lbHatch > HS_DIAGCROSS) return nullptr;
      b->hatch = int(brush->lbHatch);
      break;
    case BS_PATTERN: {
      auto bitmap = LookupAs<BitmapObj>(reinterpret_cast<HGDIOBJ>(brush->lbHatch), ObjKind::kBitmap);
      if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      const Surface& s = bitmap->surface;
      b->pattern = Bitmap::CopyOf(s, RECT{0, 0, s.width, s.height});
      if (!b->pattern) return nullptr;
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  return reinterpret_cast<HBRUSH>(Register(b));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

HFONT CreateFontIndirectA(const LOGFONT* font) {
  if (!font) return nullptr;
  auto f = std::make_shared<FontObj>();
  f->font = *font;
  f->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(Register(f));
}

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  return WithDc(hdc, HGDIOBJ(nullptr), [&](DcObj& dc) -> HGDIOBJ {
    auto o = LookupObject(object);
    if (!o || o->kind() == ObjKind::kDc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    return SelectIntoDc(dc, o);
  });
}

BOOL DeleteObject(HGDIOBJ object) {
  auto o = LookupObject(object);
  if (!o || o->kind() == ObjKind::kDc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  // The handle goes now; a device context that still holds the object
  // keeps it until it is deselected.
  return ReleaseHandle(object) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  auto o = LookupObject(object);
  if (!o) return 0;
  switch (o->kind()) {
    case ObjKind::kPen: return CopyOut(&static_cast<PenObj&>(*o).pen, sizeof(LOGPEN), size, buffer);
    case ObjKind::kBrush: {
      auto& b = static_cast<BrushObj&>(*o);
      LOGBRUSH lb{UINT(b.style), b.color, ULONG_PTR(b.hatch)};
      return CopyOut(&lb, sizeof lb, size, buffer);
    }
    case ObjKind::kFont: return CopyOut(&static_cast<FontObj&>(*o).font, sizeof(LOGFONT), size, buffer);
    case ObjKind::kBitmap: {
      auto& b = static_cast<BitmapObj&>(*o);
      const Surface& s = b.surface;
      BITMAP bm{};
      bm.bmWidth = s.width;
      bm.bmHeight = s.height;
      bm.bmWidthBytes = LONG(s.stride < 0 ? -s.stride : s.stride);
      bm.bmPlanes = 1;
      bm.bmBitsPixel = WORD(s.bpp);
      bm.bmBits = b.dibSection ? b.rows.data() : nullptr;
      return CopyOut(&bm, sizeof bm, size, buffer);
    }
    default: return 0;
  }
}

int EnumObjects(HDC hdc, int style, GOBJENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    int answer = 0;
    return dc.device->EnumObjects(dc, style, proc, data, &answer) ? answer : 0;
  });
}

}  // extern "C"
