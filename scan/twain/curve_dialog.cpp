// Dialog 870, the tone curves, exported as Curve: five handles per slot
// dragged in the graph, smooth, straight or gamma curves, saved per class
// in the coordinates of their own rectangle.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adjust_dialog_common.h"
#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "curve_geometry.h"
#include "number_fields.h"
#include "source_strings.h"
#include "state_file.h"
#include "win/gdi.h"

namespace {

// Runs the tone curve dialog on the shared settings from Adjustments(), with its working state in
// one file-wide record, so only one such dialog can be open at a time. Opening keeps the saved set
// of the current image class, measures the graph and maps that set into live handles and squares.
// Input messages then change the live values, and the adjustment table is rebuilt when a drag ends
// or the kind changes. OK copies the live values over the saved set together with the graph's
// rectangle; Cancel puts the kept values back and maps them again.
constexpr int kIdSlots = 872, kIdGraph = 873, kIdRamp = 874, kIdPercentBar = 875, kIdPercent = 876,
              kIdPercentSign = 877, kIdInput = 878, kIdOutput = 879, kIdReset = 881,
              kIdStraight = 882, kIdGamma = 883, kIdSmooth = 884;
// Strings 350 to 353 name slots 0 to 3 in that order; the slot list's handler finds the slot by
// comparing against them.
constexpr UINT kStrFirstSlot = 350;
constexpr COLORREF kSlotColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

struct CurveDialog {
  CurveRect graph, source;  // the graph, and the rectangle the saved set is mapped from
  CurveSquares squares[4];
  // Position 2 to 6 of the handle being held. 0 can mean none because no handle has that position.
  int dragged = 0;
  POINT last{0, 0};
  // Kept for Cancel.
  CurveHandles savedHandles[4];
  int savedPercents[4] = {};
  // kind is the class's saved kind, liveKind the one in force on opening; they are put back
  // separately.
  int kind = 0, liveKind = 0;
  WORD slot = 0;
  CurveRect graphRect, savedRect;
};
CurveDialog c;

bool Color() { return CurrentImageClass() == kClassColor; }
CurveRect& SavedRect(AdjustSettings& a) { return Color() ? a.savedColorRect : a.savedGrayRect; }
// The mask keeps the result within 0..3, so it can index the four-slot arrays whatever the
// settings hold.
int Slot() { return Adjustments().curveChannel & 3; }

// One pixel is left on each side for the frame, and right and bottom are exclusive: a control from
// 10 to 270 gives a graph from 11 to 269. This overwrites the shared graphRect, so Keep must have
// run first.
void MeasureGraph(HWND d) {
  const RECT r = ItemRect(d, kIdGraph);
  c.graph = CurveRect{r.left + 1, r.right - 1, r.top + 1, r.bottom - 1};
  Adjustments().graphRect = c.graph;
}

void ShowPercent(HWND d) { ShowClamped(d, kIdPercent, Adjustments().livePercent[Slot()], -100, 100); }

void ShowPercentControls(HWND d) {
  const int show = Adjustments().curveKind == 3 ? SW_SHOW : SW_HIDE;
  for (int id : {kIdPercentBar, kIdPercent, kIdPercentSign}) ShowWindow(GetDlgItem(d, id), show);
}

// The kept values of the class back in its saved set.
void RestoreSaved(AdjustSettings& a) {
  // Reset writes the diagonal straight into the saved set, so Cancel cannot rely on that set being
  // untouched. Gray uses only element 0 of the kept arrays.
  if (Color()) {
    for (int s = 0; s < 4; ++s) {
      a.savedColor[s] = c.savedHandles[s];
      a.savedColorPercent[s] = c.savedPercents[s];
    }
    a.savedColorKind = c.kind;
  } else {
    a.savedGray = c.savedHandles[0];
    a.savedGrayPercent = c.savedPercents[0];
    a.savedGrayKind = c.kind;
  }
}

// Must run before the opening code forces the slot to 0 for gray and before MeasureGraph replaces
// graphRect; otherwise Cancel would restore the changed values.
void Keep(AdjustSettings& a) {
  if (Color()) {
    for (int s = 0; s < 4; ++s) {
      c.savedHandles[s] = a.savedColor[s];
      c.savedPercents[s] = a.savedColorPercent[s];
    }
    c.kind = a.savedColorKind;
  } else {
    c.savedHandles[0] = a.savedGray;
    c.savedPercents[0] = a.savedGrayPercent;
    c.kind = a.savedGrayKind;
  }
  c.liveKind = a.curveKind;
  c.slot = a.curveChannel;
  c.graphRect = a.graphRect;
  c.savedRect = SavedRect(a);
}

// The graph in the dialog's pixels: white, dotted quarters, the slot's
// colour along the bottom, the curve and (but for gamma curves) the
// handles' squares.
void DrawGraph(HWND d, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT control = ItemRect(d, kIdGraph);
  DrawItemFrame(dc, item.rcItem);
  // Handles and squares are in dialog pixels while the item's DC starts at the control's corner.
  // The shift makes dialog x = control.left land on 0; the frame is drawn before it because rcItem
  // is already in control pixels.
  OffsetViewportOrgEx(dc, -control.left, -control.top, nullptr);
  const CurveRect& g = c.graph;
  const RECT inside{g.left, g.top, g.right, g.bottom};
  FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int w = g.right - g.left, h = g.bottom - g.top;
  for (int q = 1; q < 4; ++q) {
    for (int y = g.top; y < g.bottom; y += 2) SetPixel(dc, g.left + q * w / 4, y, RGB(0, 0, 0));
    for (int x = g.left; x < g.right; x += 2) SetPixel(dc, x, g.top + q * h / 4, RGB(0, 0, 0));
  }
  const int slot = Slot();
  const COLORREF colour = kSlotColours[slot];
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, g.left, g.bottom - 1, nullptr);
  LineTo(dc, g.right, g.bottom - 1);
  const AdjustSettings& a = Adjustments();
  const std::vector<POINT> line = CurvePolyline(a.live[slot], g, a.curveKind, a.livePercent[slot]);
  if (!line.empty()) Polyline(dc, line.data(), static_cast<int>(line.size()));
  // The pen has to be out of the DC before it is deleted, as GDI does not delete a selected
  // object.
  SelectObject(dc, old);
  DeleteObject(pen);
  if (a.curveKind != 3) {
    HBRUSH brush = CreateSolidBrush(colour);
    for (int k = 2; k <= 6; ++k) FillRect(dc, &c.squares[slot].r[k], brush);
    DeleteObject(brush);
  }
  OffsetViewportOrgEx(dc, control.left, control.top, nullptr);
}

// The ramp under the graph: the slot's channel from dark to full.
void DrawRamp(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  DrawItemFrame(item.hDC, r);
  const int width = r.right - r.left - 2;
  if (width <= 0) return;
  std::vector<BYTE> line(static_cast<size_t>(width) * 3, 0);
  const int slot = Slot();
  for (int i = 0; i < width; ++i) {
    // Rises from 0 to just under 255: with a width of 256 the last pixel is 255 / 256 * 255, cut
    // to 254.
    const BYTE v = static_cast<BYTE>(255.0 / width * i);
    BYTE* p = &line[3 * static_cast<size_t>(i)];  // blue, green, red
    if (slot == 0) p[0] = p[1] = p[2] = v;
    else p[3 - slot] = v;
  }
  DrawLineImage(item.hDC, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, line.data(), width);
}

// During a drag the output is read from the pointer's height; otherwise it is what the display
// table gives for the input under the pointer. Outside the graph both fields are blanked.
void ReadOut(HWND d, POINT p) {
  const CurveRect& g = c.graph;
  if (p.x < g.left || p.x >= g.right || p.y < g.top || p.y >= g.bottom) {
    SetDlgItemTextA(d, kIdInput, "   ");
    SetDlgItemTextA(d, kIdOutput, "   ");
    return;
  }
  const int input = std::clamp(CurveInputAt(g, p.x), 0, 255);
  const int output = c.dragged ? CurveOutputAt(g, p.y) : CurveDisplayTables()[Slot()][input];
  SetDlgItemTextA(d, kIdInput, std::to_string(input).c_str());
  SetDlgItemTextA(d, kIdOutput, std::to_string(output).c_str());
}

// The cursor kept inside the graph control while a handle is held.
void ConfineCursor(HWND d) {
  // GetWindowRect answers in screen coordinates, which is what ClipCursor takes, so the
  // dialog-pixel c.graph cannot be used here.
  RECT r;
  GetWindowRect(GetDlgItem(d, kIdGraph), &r);
  const RECT clip{r.left + 1, r.top + 2, r.right - 1, r.bottom - 1};
  ClipCursor(&clip);
}

// A press on a square picks up that handle where it is; a press elsewhere in the graph may make a
// middle handle jump to it. Gamma curves return early, since they are shaped by the percent and
// not by dragging.
void OnButtonDown(HWND d, POINT p) {
  AdjustSettings& a = Adjustments();
  c.last = p;
  if (a.curveKind == 3) return;
  const int slot = Slot();
  if (const int k = HandleAt(c.squares[slot], p)) {
    c.dragged = k;
    ConfineCursor(d);
    PreviewDirty() = true;
    return;
  }
  const CurveRect& g = c.graph;
  if (p.x < g.left || p.x >= g.right || p.y < g.top || p.y >= g.bottom) return;
  ConfineCursor(d);
  const int k = HandleForGap(c.squares[slot], a.live[slot], p);
  if (!k) return;
  JumpHandle(k, p, g, a.live[slot], c.squares[slot]);
  c.dragged = k;
  PreviewDirty() = true;
}

void OnMouseMove(HWND d, POINT p) {
  ReadOut(d, p);
  if (!c.dragged) return;
  AdjustSettings& a = Adjustments();
  const int slot = Slot();
  // The motion counts from the previous mouse point, not from the press, so c.last has to advance
  // after each move. DragHandle may cut the motion, and the handle then moves less than the
  // pointer.
  DragHandle(c.dragged, p.x - c.last.x, p.y - c.last.y, c.graph, a.live[slot], c.squares[slot]);
  c.last = p;
  PreviewDirty() = true;
}

void OnButtonUp() {
  if (!c.dragged) return;
  c.dragged = 0;
  // The table is rebuilt once per drag, here, while the moves only mark the preview dirty.
  BuildCurrentAdjustLut();
  ClipCursor(nullptr);
}

void SetKind(HWND d, int kind) {
  AdjustSettings& a = Adjustments();
  // Choosing the kind already in force changes nothing and skips the rebuild.
  if (a.curveKind == kind) return;
  a.curveKind = kind;
  ShowPercentControls(d);
  if (kind == 3) ShowPercent(d);
  BuildCurrentAdjustLut();
  // Gamma curves place the handles: their squares follow them.
  for (int s = 0; s < 4; ++s) BuildSquares(a.live[s], c.squares[s]);
  PreviewDirty() = true;
}

void Reset(HWND d) {
  AdjustSettings& a = Adjustments();
  a.curveChannel = 0;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the list and curveChannel have to be set separately.
  if (HWND list = GetDlgItem(d, kIdSlots)) SendMessageA(list, CB_SETCURSEL, 0, 0);
  MeasureGraph(d);
  // UpdateCurve lays the saved handles on the diagonal of this graph, so the graph is now also
  // their source rectangle. The mapping below then copies them unscaled; with the old source they
  // would be scaled wrongly.
  c.source = c.graph;
  UpdateCurve(a, CurrentImageClass(), false, c.graph, c.squares);
  ShowPercentControls(d);
  MapCurveHandles(a, CurrentImageClass(), c.graph, c.source, c.squares);
  ShowPercent(d);
  PreviewDirty() = true;
}

void OnOk(HWND d) {
  AdjustSettings& a = Adjustments();
  const std::string text = FieldText(d, kIdPercent);
  // An unacceptable percent keeps the dialog open with nothing stored. The field is checked for
  // every kind, even while it is hidden.
  if (!CheckNumberField(d, kIdPercent, text.c_str(), -100, 100, ShowPercent)) return;
  // Saved handles are pixels of this rectangle and mean nothing without it; the next opening
  // scales from it to its own graph.
  SavedRect(a) = c.graph;
  if (Color()) {
    for (int s = 0; s < 4; ++s) {
      for (int k = 2; k <= 6; ++k) {
        a.savedColor[s].x[k] = a.live[s].x[k];
        a.savedColor[s].y[k] = a.live[s].y[k];
      }
      a.savedColorPercent[s] = a.livePercent[s];
    }
    a.savedColorKind = a.curveKind;
  } else {
    for (int k = 2; k <= 6; ++k) {
      a.savedGray.x[k] = a.live[0].x[k];
      a.savedGray.y[k] = a.live[0].y[k];
    }
    a.savedGrayPercent = a.livePercent[0];
    a.savedGrayKind = a.curveKind;
    // Opening forced slot 0 for gray, so the slot chosen earlier is put back. A colour image keeps
    // the slot selected in the dialog.
    a.curveChannel = c.slot;
  }
  BuildCurrentAdjustLut();
  SaveStateFile();
  EndAdjustDialog(d);
}

void OnCancel(HWND d) {
  AdjustSettings& a = Adjustments();
  a.graphRect = c.graphRect;
  c.graph = c.graphRect;
  c.source = c.savedRect;
  // The saved set must be back before MapCurveHandles reads it, and the kind before the table is
  // built. The live handles are not kept themselves but derived again from the saved set.
  RestoreSaved(a);
  a.curveKind = c.liveKind;
  a.curveChannel = c.slot;
  MapCurveHandles(a, CurrentImageClass(), c.graph, c.source, c.squares);
  BuildCurrentAdjustLut();
  EndAdjustDialog(d);
}

// The halves are signed: a low word of 0xFFFB is -5, a point left of the dialog, and not 65531.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

INT_PTR CALLBACK Curve(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  AdjustSettings& a = Adjustments();
  switch (message) {
    case WM_INITDIALOG: {
      if (a.curveKind != 0 && a.curveKind != 1 && a.curveKind != 3) a.curveKind = 0;  // a damaged state file
      // Clears what an earlier run of the dialog left behind, such as a held handle or old
      // squares.
      c = CurveDialog{};
      Keep(a);
      if (!Color()) a.curveChannel = 0;
      a.curveChannel &= 3;
      c.source = SavedRect(a);
      // The stage left out for the before picture needs the live handles
      // in this dialog's graph first.
      MeasureGraph(d);
      MapCurveHandles(a, CurrentImageClass(), c.graph, c.source, c.squares);
      BeginAdjustPreview(d, kStageCurves, true);
      FillSlotList(d, kIdSlots, Slot());
      ShowPercentControls(d);
      ShowPercent(d);
      // Cleared after the controls are filled and before the timer starts, so that nothing set
      // during opening counts as an edit.
      PreviewDirty() = false;
      StartAdjustTimer(d);
      return TRUE;
    }
    case WM_DRAWITEM: {
      if (!lParam) return FALSE;
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == kIdGraph) return DrawGraph(d, item), TRUE;
      if (item.CtlID == kIdRamp) return DrawRamp(item), TRUE;
      if (item.CtlType == ODT_BUTTON) return DrawButtonBitmap(d, item), TRUE;
      return DrawAdjustPicture(d, item);
    }
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_LBUTTONDOWN:
      OnButtonDown(d, PointOf(lParam));
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(d, PointOf(lParam));
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp();
      return TRUE;
    case WM_HSCROLL: {
      // A reference into the live percents, so the assignment below changes the current slot's own
      // value.
      int& value = a.livePercent[Slot()];
      int to;
      if (!ScrollValue(wParam, value, 1, 10, -100, 100, to)) return TRUE;
      value = to;
      ShowPercent(d);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdSmooth: SetKind(d, 0); return TRUE;
        case kIdStraight: SetKind(d, 1); return TRUE;
        case kIdGamma: SetKind(d, 3); return TRUE;
        case kIdReset:
        case kIdAdjustDefault: Reset(d); return TRUE;
        case kIdSlots: {
          if (HIWORD(wParam) != CBN_SELCHANGE || !Color()) return TRUE;
          const LRESULT index = SendDlgItemMessageA(d, kIdSlots, CB_GETCURSEL, 0, 0);
          char text[64] = "";
          SendDlgItemMessageA(d, kIdSlots, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
          // The entry's text decides the slot and its index is only the fallback, so the list's
          // order does not matter: an entry at index 0 with the text of string 353 selects slot 3.
          // With no selection the index is -1, which the range check below turns away if no text
          // matched.
          int slot = static_cast<int>(index);
          for (UINT i = 0; i < 4; ++i)
            if (SourceString(kStrFirstSlot + i, 64) == text) slot = static_cast<int>(i);
          if (slot < 0 || slot > 3 || slot == Slot()) return TRUE;
          a.curveChannel = static_cast<WORD>(slot);
          ShowPercent(d);
          PreviewDirty() = true;
          return TRUE;
        }
        case kIdPercent:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          if (NumberFieldChanged(d, kIdPercent, kIdPercentBar, a.livePercent[Slot()], -100, 100, ShowPercent))
            BuildCurrentAdjustLut();
          return TRUE;
        case IDOK: OnOk(d); return TRUE;
        case IDCANCEL: OnCancel(d); return TRUE;
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}
