// Regions of applications and the clip of a device context.
#include <algorithm>

#include "dc.h"

using namespace mfp::gdi::host;

namespace {

HRGN NewRegion(Region region) {
  auto r = std::make_shared<RegionObj>();
  r->region = std::move(region);
  return reinterpret_cast<HRGN>(NewHandle(r));
}

std::shared_ptr<RegionObj> RegionOf(HRGN h) { return LookupAs<RegionObj>(h, ObjKind::kRegion); }

RECT Ordered(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

RECT DeviceRect(const DcState& s, int l, int t, int r, int b) {
  POINT p = ToDevice(s, l, t), q = ToDevice(s, r, b);
  return Ordered(p.x, p.y, q.x, q.y);
}

int SetClip(DcObj& dc, Region region) {
  int kind = region.Kind();
  dc.state.clip = std::make_shared<Region>(std::move(region));
  return kind;
}

Region CurrentClip(const DcObj& dc) { return dc.state.clip ? *dc.state.clip : Region(DeviceBounds(dc)); }

}  // namespace

extern "C" {

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0 || count > 0x100000) return nullptr;
  return NewRegion(Region::FromPolygon(points, count, fillMode));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  auto d = RegionOf(dst), ra = RegionOf(a);
  auto rb = mode == RGN_COPY ? ra : RegionOf(b);
  if (!d || !ra || !rb) return RGN_ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region.Intersect(rb->region); break;
    case RGN_OR: d->region = ra->region.Union(rb->region); break;
    case RGN_XOR: d->region = ra->region.Xor(rb->region); break;
    case RGN_DIFF: d->region = ra->region.Subtract(rb->region); break;
    case RGN_COPY: d->region = ra->region; break;
    default: return RGN_ERROR;
  }
  return d->region.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  auto r = RegionOf(region);
  if (!r) return RGN_ERROR;
  r->region = r->region.Offset(dx, dy);
  return r->region.Kind();
}

int GetRgnBox(HRGN region, LPRECT box) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  auto r = RegionOf(region);
  if (!r || !box) return RGN_ERROR;
  *box = r->region.Bounds();
  return r->region.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  auto r = RegionOf(region);
  return r && r->region.Contains(x, y);
}

int SelectClipRgn(HDC hdc, HRGN region) {
  return WithDc(hdc, RGN_ERROR, [&](DcObj& dc) {
    if (!region) {
      dc.state.clip.reset();
      return SIMPLEREGION;
    }
    auto r = RegionOf(region);
    if (!r) return RGN_ERROR;
    std::unique_lock<std::mutex> guard(ObjectLock());
    Region copy = r->region;
    guard.unlock();
    return SetClip(dc, std::move(copy));
  });
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return WithDc(hdc, RGN_ERROR, [&](DcObj& dc) {
    return SetClip(dc, CurrentClip(dc).Intersect(Region(DeviceRect(dc.state, left, top, right, bottom))));
  });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return WithDc(hdc, RGN_ERROR, [&](DcObj& dc) {
    return SetClip(dc, CurrentClip(dc).Subtract(Region(DeviceRect(dc.state, left, top, right, bottom))));
  });
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  return WithDc(hdc, RGN_ERROR, [&](DcObj& dc) {
    if (!dc.state.clip) return SIMPLEREGION;
    POINT o = ToDevice(dc.state, 0, 0), d = ToDevice(dc.state, dx, dy);
    return SetClip(dc, dc.state.clip->Offset(d.x - o.x, d.y - o.y));
  });
}

int GetClipBox(HDC hdc, LPRECT box) {
  if (!box) return RGN_ERROR;
  return WithDc(hdc, RGN_ERROR, [&](DcObj& dc) {
    Region clip = EffectiveClip(dc);
    RECT b = clip.Bounds();
    // The device box's corners in logical units (top above bottom on the
    // page, as GDI answers for a mapping whose y axis points up).
    POINT p = ToLogical(dc.state, b.left, b.top), q = ToLogical(dc.state, b.right, b.bottom);
    *box = RECT{p.x, p.y, q.x, q.y};
    return clip.Kind();
  });
}

}  // extern "C"
