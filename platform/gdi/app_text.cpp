// Text: the reference point placed by the text alignment, advances mapped
// to device pixels, and the measuring calls in logical units.
#include <cmath>
#include <cstring>

#include "dc.h"

using namespace mfp::gdi;
using namespace mfp::gdi::host;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr UINT kMaxRun = 0xFFFF;

int FontAngle(const DcState& s) { return s.font ? NormalizeAngle(s.font->font.lfEscapement) : 0; }

// The run's advance in device pixels: the font's widths, the character
// extra and the justification spread over the breaks.
bool DeviceExtent(DcObj& dc, const std::string& codes, const TEXTMETRIC& tm, long* extent) {
  *extent = 0;
  if (codes.empty()) return true;
  // A short run (text drawn a character at a time) asks for the widths of
  // its own characters only.
  constexpr size_t kShortRun = 16;
  int widths[256] = {};
  if (codes.size() > kShortRun && !dc.device->CharWidths(dc, 0, 255, widths)) return false;
  long total = 0;
  int breaks = 0;
  for (unsigned char c : codes) {
    if (codes.size() <= kShortRun && !dc.device->CharWidths(dc, c, c, &widths[c])) return false;
    total += widths[c];
    breaks += c == tm.tmBreakChar;
  }
  total += long(codes.size()) * ToDeviceX(dc.state, dc.state.charExtra);
  const DcState& s = dc.state;
  if (s.breakCount > 0 && breaks > 0) total += long(s.breakExtra) * std::min(breaks, s.breakCount) / s.breakCount;
  *extent = total;
  return true;
}

}  // namespace

extern "C" {

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  if ((count && !text) || count > kMaxRun) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (InPath(dc)) return TRUE;  // text adds nothing to a path
    if (count == 0 && !(rect && (options & ETO_OPAQUE))) return TRUE;  // nothing to draw
    DcState& s = dc.state;
    bool updateCp = s.textAlign & TA_UPDATECP;
    POINT ref = updateCp ? s.position : POINT{x, y};
    POINT r = ToDevice(s, ref.x, ref.y);
    TextArgs t{};
    t.codes.assign(text ? text : "", count);
    t.options = options & (ETO_OPAQUE | ETO_CLIPPED);
    t.angle = FontAngle(s);
    if (rect) {
      POINT a = ToDevice(s, rect->left, rect->top), b = ToDevice(s, rect->right, rect->bottom);
      t.rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    } else {
      t.options = 0;
    }
    TEXTMETRIC tm{};
    if (!dc.device->Metrics(dc, &tm)) return FALSE;
    long extent = 0, logicalExtent = 0;
    if (dx && count) {
      long sum = 0;
      for (UINT i = 0; i < count; ++i) {
        long before = ToDevice(s, ref.x + sum, ref.y).x;
        sum += dx[i];
        t.dx.push_back(int(std::labs(ToDevice(s, LONG(ref.x + sum), ref.y).x - before)));
        extent += t.dx.back();
      }
      logicalExtent = sum;
    } else {
      if (!DeviceExtent(dc, t.codes, tm, &extent)) return FALSE;
      logicalExtent = ToLogicalX(s, extent);
    }
    // From the reference point to the top left of the first cell, along
    // the baseline (h) and down from it (d).
    UINT horizontal = s.textAlign & TA_CENTER, vertical = s.textAlign & TA_BASELINE;
    double h = horizontal == TA_RIGHT ? extent : horizontal == TA_CENTER ? extent / 2.0 : 0;
    double d = vertical == TA_BASELINE ? tm.tmAscent : vertical == TA_BOTTOM ? tm.tmHeight : 0;
    double a = t.angle * kPi / 1800.0, c = std::cos(a), sn = std::sin(a);
    t.x = int(std::lround(r.x - h * c - d * sn));
    t.y = int(std::lround(r.y + h * sn - d * c));
    bool ok = dc.device->Text(dc, t);
    if (updateCp) {
      if (horizontal == TA_LEFT) s.position.x += logicalExtent;
      if (horizontal == TA_RIGHT) s.position.x -= logicalExtent;
    }
    return ok ? TRUE : FALSE;
  });
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  if (!size || count < 0 || (count && !text)) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    TEXTMETRIC tm{};
    long extent = 0;
    if (!dc.device->Metrics(dc, &tm) || !DeviceExtent(dc, std::string(text ? text : "", size_t(count)), tm, &extent))
      return FALSE;
    size->cx = ToLogicalX(dc.state, extent);
    size->cy = ToLogicalY(dc.state, tm.tmHeight);
    return TRUE;
  });
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(hdc, text, count, size);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC metrics) {
  if (!metrics) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    TEXTMETRIC tm{};
    if (!dc.device->Metrics(dc, &tm)) return FALSE;
    const DcState& s = dc.state;
    tm.tmHeight = ToLogicalY(s, tm.tmHeight);
    tm.tmAscent = ToLogicalY(s, tm.tmAscent);
    tm.tmDescent = ToLogicalY(s, tm.tmDescent);
    tm.tmInternalLeading = ToLogicalY(s, tm.tmInternalLeading);
    tm.tmExternalLeading = ToLogicalY(s, tm.tmExternalLeading);
    tm.tmAveCharWidth = ToLogicalX(s, tm.tmAveCharWidth);
    tm.tmMaxCharWidth = ToLogicalX(s, tm.tmMaxCharWidth);
    tm.tmOverhang = ToLogicalX(s, tm.tmOverhang);
    *metrics = tm;
    return TRUE;
  });
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
  if (!widths || last < first || last - first >= kMaxRun) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (!dc.device->CharWidths(dc, first, last, widths)) return FALSE;
    for (UINT i = 0; i <= last - first; ++i) widths[i] = ToLogicalX(dc.state, widths[i]);
    return TRUE;
  });
}

BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32A(hdc, first, last, widths); }

int GetTextFaceA(HDC hdc, int size, LPSTR face) {
  return WithDc(hdc, 0, [&](DcObj& dc) {
    std::string name = dc.device->Face(dc);
    if (!face) return int(name.size()) + 1;
    if (size <= 0) return 0;
    size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return int(n);
  });
}

}  // extern "C"
