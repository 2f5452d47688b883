// The preview window: the selection frame edited with the mouse, its
// settings and texts, the animation timer, and what the window draws.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "adjust_settings.h"
#include "preview_drawing.h"
#include "preview_image.h"
#include "scan_dialog_state.h"
#include "scan_session.h"
#include "scan_settings.h"
#include "source_strings.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/images.h"

namespace {

// Handles mouse editing of the selection frame and paints the preview window, both through the
// state in ScanUi(). A mouse message changes the frame there, and UpdateFrameSettings carries it
// into the scan settings and the texts. A button press stops the animation timer, confines the
// pointer and captures the mouse; the release undoes all three. DrawScanItem paints from the same
// state and loads the prescan anew for each drawing, with the lookup table RefreshPreview has
// built.
constexpr int kOwnCursorInside = 611, kOwnCursorCross = 610, kOwnCursorMove = 612;

// The source's cursors 610 to 612, else the system's nearest.
void Cursor(int own, LPCSTR system) {
  HCURSOR c = LoadCursorA(SourceInstance(), MAKEINTRESOURCE(own));
  SetCursor(c ? c : LoadCursorA(nullptr, system));
}

void SystemCursor(LPCSTR system) { SetCursor(LoadCursorA(nullptr, system)); }

void ConfineToArea(HWND preview) {
  RECT r = ScanUi().area.rect;
  // ClipCursor takes screen coordinates, and the rectangle is converted as its two corner points.
  MapWindowPoints(preview, nullptr, reinterpret_cast<POINT*>(&r), 2);
  ClipCursor(&r);
  // With the capture the button's release reaches this window wherever the pointer is; Release
  // gives up both holds.
  SetCapture(preview);
}

void Release() {
  ClipCursor(nullptr);
  ReleaseCapture();
}

// Which edges a resize from `p` moves: the nearer ones.
void ChooseEdges(ScanDialogState& d, POINT p) {
  const RECT& f = d.frame;
  // With left 100 and right 300, a point at 250 moves the right edge. The choice is made before
  // the drag and kept during it, so an edge can be pulled past its opposite.
  d.moveRight = p.x > (f.left + f.right) / 2;
  d.moveBottom = p.y > (f.top + f.bottom) / 2;
}

void SpotCursor(FrameSpot spot) {
  switch (spot) {
    case kSpotInside: Cursor(kOwnCursorInside, IDC_SIZEALL); break;
    case kSpotLeftRight: SystemCursor(IDC_SIZEWE); break;
    case kSpotTopBottom: SystemCursor(IDC_SIZENS); break;
    case kSpotNwSe: SystemCursor(IDC_SIZENWSE); break;
    case kSpotNeSw: SystemCursor(IDC_SIZENESW); break;
    case kSpotArea: Cursor(kOwnCursorCross, IDC_CROSS); break;
    default: SystemCursor(IDC_ARROW); break;
  }
}

void DragTo(ScanDialogState& d, POINT p) {
  p = InsideArea(d.area, p);
  if (d.moving) {
    // The offset is the grip inside the frame, so the frame does not jump to put its corner under
    // the pointer.
    d.frame = MovedFrame(d.area, d.frame, POINT{p.x - d.offset.x, p.y - d.offset.y});
  } else {
    // The frame's fields are written one by one (the rectangle is packed).
    auto setX = [&](LONG x) { (d.moveRight ? d.frame.right : d.frame.left) = x; };
    auto setY = [&](LONG y) { (d.moveBottom ? d.frame.bottom : d.frame.top) = y; };
    if (d.spot == kSpotLeftRight) {
      setX(p.x);
    } else if (d.spot == kSpotTopBottom) {
      setY(p.y);
    } else {
      setX(p.x);
      setY(p.y);
      if (d.spot == kSpotNwSe || d.spot == kSpotNeSw) {
        // The corner cursor turns as the frame turns over.
        const bool sameSense = (d.frame.right > d.frame.left) == (d.frame.bottom > d.frame.top);
        SystemCursor(sameSense ? IDC_SIZENWSE : IDC_SIZENESW);
      }
    }
  }
  UpdateFrameSettings();
}

}  // namespace

void UpdateFrameSettings() {
  ScanDialogState& d = ScanUi();
  ScanSettings& s = Settings();
  // The settings come first, since the size and length texts below are computed from them.
  FrameToSettings(d.area, d.frame, s);
  double kilobytes = 0;
  const std::string size = ImageSizeText(s, &kilobytes);
  Session().requiredKilobytes = kilobytes;
  for (HWND h : {d.automatic, d.manual})
    if (h) SetDlgItemTextA(h, kIdImageSize, size.c_str());
  if (d.preview) {
    SetDlgItemTextA(d.preview, kIdWidthText, FrameLengthText(s, false).c_str());
    SetDlgItemTextA(d.preview, kIdHeightText, FrameLengthText(s, true).c_str());
  }
}

void StartAnimation() {
  ScanDialogState& d = ScanUi();
  if (!d.preview || d.timerRunning) return;
  // Takes the first id from 0 to 15 that SetTimer accepts. As 0 is a valid id, timerRunning and
  // not the id tells whether a timer exists; if none is accepted, a later call tries again.
  for (UINT_PTR id = 0; id < 16; ++id)
    if (SetTimer(d.preview, id, 100, nullptr)) {
      d.timer = id;
      d.timerRunning = true;
      return;
    }
}

void StopAnimation() {
  ScanDialogState& d = ScanUi();
  if (d.preview && d.timerRunning) KillTimer(d.preview, d.timer);
  // Cleared even when the window is gone, so that StartAnimation can work for a new one.
  d.timerRunning = false;
}

void RefreshPreview() {
  if (ScanUi().prescanning) return;
  // Manual mode builds the table from the user's adjustments; the automatic one also resets the
  // hue, saturation and lightness values.
  if (Settings().manual == 1) {
    BuildCurrentAdjustLut();
  } else {
    AutoExposureLut();
  }
}

void OnPreviewMouse(HWND preview, UINT message, WPARAM keys, POINT p) {
  ScanDialogState& d = ScanUi();
  if (Settings().originalSize != kSizeCustom || !DevicePresent()) return;
  switch (message) {
    case WM_MOUSEMOVE:
      if (d.dragging) {
        DragTo(d, p);
      } else {
        d.spot = SpotOf(d.area, d.frame, p);
        SpotCursor(d.spot);
        // Relies on the resize spots being consecutive in FrameSpot, from kSpotLeftRight to
        // kSpotNeSw.
        if (d.spot >= kSpotLeftRight && d.spot <= kSpotNeSw) ChooseEdges(d, p);
      }
      break;
    case WM_LBUTTONDOWN: {
      d.spot = SpotOf(d.area, d.frame, p);
      if (d.spot == kSpotOutside) return;
      StopAnimation();
      d.dragging = true;
      d.moving = d.spot == kSpotInside;
      if (d.moving) {
        const LONG l = d.frame.left, t = d.frame.top, r = d.frame.right, b = d.frame.bottom;
        // Measured from the smaller coordinates, to match the sorted frame stored next: with left
        // 300, right 100 and a press at 150, the offset is 50 and left becomes 100.
        d.offset = POINT{p.x - std::min(l, r), p.y - std::min(t, b)};
        d.frame = RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        Cursor(kOwnCursorMove, IDC_SIZEALL);
      } else if (d.spot == kSpotArea) {
        // A new frame from the point (one pixel in from the top or left edge).
        POINT q = InsideArea(d.area, p);
        // The new frame starts empty. The press point stays as left and top while DragTo moves
        // right and bottom, as in a corner resize.
        d.frame = RECT{q.x, q.y, q.x, q.y};
        d.spot = kSpotNwSe;
        d.moveRight = d.moveBottom = true;
        Cursor(kOwnCursorCross, IDC_CROSS);
      } else {
        ChooseEdges(d, p);
      }
      ConfineToArea(preview);
      UpdateFrameSettings();
      break;
    }
    case WM_LBUTTONUP:
      // Ignores a release without a drag, such as the second one of a double click, which starts
      // none.
      if (!d.dragging) return;
      // Only a drawn or resized frame needs finishing; a moved one was sorted when it was gripped.
      if (!d.moving) FinishFrame(d.area, d.frame);
      d.dragging = d.moving = false;
      UpdateFrameSettings();
      StartAnimation();
      Release();
      break;
    case WM_LBUTTONDBLCLK:
      if (!PtInRect(&d.area.rect, p)) return;
      // The whole area, one pixel in from each side.
      d.frame = RECT{d.area.rect.left + 1, d.area.rect.top + 1, d.area.rect.right - 1, d.area.rect.bottom - 1};
      UpdateFrameSettings();
      break;
  }
  (void)keys;
}

void DrawScanItem(HWND dialog, const DRAWITEMSTRUCT& item) {
  ScanDialogState& d = ScanUi();
  HDC dc = item.hDC;
  if (dialog == d.preview && DevicePresent()) {
    if (item.CtlID == kIdRulerFrame) {
      // Filled before the origin is shifted, because rcItem is in the control's own coordinates.
      FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      // In the preview window's client coordinates.
      OffsetViewportOrgEx(dc, -d.rulerFrame.left, -d.rulerFrame.top, nullptr);
      ClearRulerMargins(dc, d.rulerFrame, d.area);
      if (Settings().unit == 1) DrawCmRulers(dc, d.area);
      if (Settings().unit == 0) DrawInchRulers(dc, d.area);
    } else if (item.CtlID == kIdPreviewArea) {
      // The white area and the frame are drawn even when there is no usable prescan or one is
      // being made.
      ClearPreviewArea(dc, d.area.Width(), d.area.Height());
      PreviewImage image;
      if (!d.prescanning && LoadPrescanImage(d.area.Width(), d.area.Height(), Settings().mode, image)) {
        // The image is fresh from the file each time, so adjustments do not pile up from one
        // drawing to the next.
        MakePreviewImage(image, AdjustmentTables().lut[CurrentImageClass()]);
        DrawPreview(dc, image, d.screenBits, Settings().mode);
      }
      RECT f = d.frame;
      // The frame is kept in window coordinates; a copy is shifted to the control's, and drawn
      // last so that it lies over the picture.
      OffsetRect(&f, -d.area.rect.left, -d.area.rect.top);
      DrawFrameSides(dc, f, kLineProcPattern, d.phase);
    }
    return;
  }
  if (item.CtlType == ODT_BUTTON) DrawButtonBitmap(dialog, item);
}
