// The attributes of a device context: colours, modes, alignment, brush
// origin, text spacing, and the mapping from logical to device coordinates.
#include "dc.h"

using namespace mfp::gdi::host;

namespace {

// Sets one field and answers the value it had.
template <class T, class V>
T Swap(T& field, V value) {
  // The old value has to be copied out before the store overwrites it. The new value is converted
  // to the field's own type, so a caller may pass a different integer type.
  T old = field;
  field = T(value);
  return old;
}

}  // namespace

extern "C" {

// The colour is stored as given, with no check of its form. CLR_INVALID is the failure answer,
// which keeps black (0) usable as a genuine previous colour.
COLORREF SetTextColor(HDC hdc, COLORREF c) {
  return WithDc(hdc, CLR_INVALID, [&](DcObj& dc) { return Swap(dc.state.textColor, c); });
}
COLORREF GetTextColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](DcObj& dc) { return dc.state.textColor; }); }
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  return WithDc(hdc, CLR_INVALID, [&](DcObj& dc) { return Swap(dc.state.bkColor, c); });
}
COLORREF GetBkColor(HDC hdc) { return WithDc(hdc, CLR_INVALID, [](DcObj& dc) { return dc.state.bkColor; }); }

int SetBkMode(HDC hdc, int mode) {
  // Zero is neither OPAQUE nor TRANSPARENT, so a caller can tell a refusal from a previous mode.
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) { return Swap(dc.state.bkMode, mode); });
}
int GetBkMode(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.bkMode; }); }

int SetROP2(HDC hdc, int rop2) {
  // The sixteen binary raster operations run without a gap from R2_BLACK (1) to R2_WHITE (16), so
  // a range test is enough and 0 stays free to mean failure.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) { return Swap(dc.state.rop2, rop2); });
}
int GetROP2(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.rop2; }); }

UINT SetTextAlign(HDC hdc, UINT align) {
  // Left, top and no position update are flags of value 0, so 0 is a real alignment and failure
  // needs all bits set instead.
  return WithDc(hdc, UINT(0xFFFFFFFF), [&](DcObj& dc) { return Swap(dc.state.textAlign, align); });
}
UINT GetTextAlign(HDC hdc) { return WithDc(hdc, UINT(0xFFFFFFFF), [](DcObj& dc) { return dc.state.textAlign; }); }

int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) { return Swap(dc.state.polyFillMode, mode); });
}
int GetPolyFillMode(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.polyFillMode; }); }

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) { return Swap(dc.state.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.stretchMode; }); }

// DrawShape reads this direction when it orders the two end points of an arc, chord or pie.
// Rectangles and ellipses ignore it.
int SetArcDirection(HDC hdc, int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) { return Swap(dc.state.arcDirection, direction); });
}
int GetArcDirection(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.arcDirection; }); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // The old origin is written before the field changes, and a null pointer just skips it.
    if (old) *old = dc.state.brushOrg;
    dc.state.brushOrg = POINT{x, y};
    // The device is told after the new origin is stored, so that it finds the new value in the
    // state when it reacts.
    dc.device->ObjectChanged(dc);
    return TRUE;
  });
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (org) *org = dc.state.brushOrg;
    return TRUE;
  });
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  // Zero and negative spacing are both plausible values, so the failure answer is the smallest
  // 32-bit integer.
  return WithDc(hdc, int(0x80000000), [&](DcObj& dc) { return Swap(dc.state.charExtra, extra); });
}
int GetTextCharacterExtra(HDC hdc) {
  return WithDc(hdc, int(0x80000000), [](DcObj& dc) { return dc.state.charExtra; });
}

BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // The extra space is turned into device units here, with the mapping in force now. A later
    // change of mapping does not rescale it, so the mapping has to be set first. A count of zero
    // or less turns justification off.
    dc.state.breakExtra = breakCount > 0 ? int(ToDeviceX(dc.state, breakExtra)) : 0;
    dc.state.breakCount = breakCount > 0 ? breakCount : 0;
    // The carried remainder starts again at zero, so rounding left from an earlier line does not
    // shift the next one.
    dc.state.breakErr = 0;
    return TRUE;
  });
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, CLR_INVALID, [&](DcObj& dc) { return dc.device->NearestColor(dc, color); });
}

// ------------------------------------------------------ mapping modes
int SetMapMode(HDC hdc, int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    // The mode is read before ApplyMapMode works on the state, because the caller is owed the
    // previous one.
    int old = dc.state.mapMode;
    ApplyMapMode(dc.state, mode, dc.caps);
    return old;
  });
}
int GetMapMode(HDC hdc) { return WithDc(hdc, 0, [](DcObj& dc) { return dc.state.mapMode; }); }

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // The old extent is reported before the checks below, so the caller receives it even when the
    // call changes nothing or fails on a zero extent.
    if (old) *old = dc.state.windowExt;
    int mode = dc.state.mapMode;
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return TRUE;  // fixed modes keep their extents
    // Converting between logical and device units divides by an extent, so zero is refused.
    // Negative values pass and flip the axis.
    if (!x || !y) return FALSE;
    dc.state.windowExt = SIZE{x, y};
    // The correction works from the state alone, so it must follow the store of the new extent.
    if (mode == MM_ISOTROPIC) FixIsotropic(dc.state);
    return TRUE;
  });
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (old) *old = dc.state.viewportExt;
    int mode = dc.state.mapMode;
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return TRUE;
    if (!x || !y) return FALSE;
    dc.state.viewportExt = SIZE{x, y};
    // Either extent can upset the equal scale of both axes, so this setter repeats the correction
    // made in SetWindowExtEx.
    if (mode == MM_ISOTROPIC) FixIsotropic(dc.state);
    return TRUE;
  });
}

// Unlike the extents, the origins can be changed in every mapping mode. This one is in logical
// units, the viewport origin in device units.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (old) *old = dc.state.windowOrg;
    dc.state.windowOrg = POINT{x, y};
    return TRUE;
  });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (old) *old = dc.state.viewportOrg;
    dc.state.viewportOrg = POINT{x, y};
    return TRUE;
  });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // The old origin is the one before the shift: from (10, 20), an offset of (5, -5) reports (10,
    // 20) and leaves (15, 15).
    if (old) *old = dc.state.windowOrg;
    dc.state.windowOrg.x += dx;
    dc.state.windowOrg.y += dy;
    return TRUE;
  });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    if (old) *old = dc.state.viewportOrg;
    dc.state.viewportOrg.x += dx;
    dc.state.viewportOrg.y += dy;
    return TRUE;
  });
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) {
  // A null pointer makes the query fail, whereas the setters accept a null `old`.
  return WithDc(hdc, FALSE, [&](DcObj& dc) { return ext ? (*ext = dc.state.windowExt, TRUE) : FALSE; });
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) { return ext ? (*ext = dc.state.viewportExt, TRUE) : FALSE; });
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) { return org ? (*org = dc.state.windowOrg, TRUE) : FALSE; });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) { return org ? (*org = dc.state.viewportOrg, TRUE) : FALSE; });
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  // A null array is refused even with a count of zero, while a real array with a count of zero
  // succeeds and changes nothing.
  if (!points || count < 0) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    // Points are converted in place. Both coordinates of a point are read before its result is
    // stored over them.
    for (int i = 0; i < count; ++i) points[i] = ToDevice(dc.state, points[i].x, points[i].y);
    return TRUE;
  });
}

// This need not undo LPtoDP exactly: where several logical units share one device pixel, they come
// back as the same logical point.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  if (!points || count < 0) return FALSE;
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    for (int i = 0; i < count; ++i) points[i] = ToLogical(dc.state, points[i].x, points[i].y);
    return TRUE;
  });
}

}  // extern "C"
