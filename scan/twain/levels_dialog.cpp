// Dialog 890, the levels, exported as Level: input black, gamma and white
// and output black and white per slot, typed or set by dragging the
// markers under the prescan's histogram and the output ramp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "adjust_dialog_common.h"
#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "error_boxes.h"
#include "levels_geometry.h"
#include "scan_dialog_state.h"
#include "number_fields.h"
#include "source_strings.h"
#include "state_file.h"
#include "win/gdi.h"
#include "win/images.h"

namespace {

// Edits the levels of one slot at a time straight in the shared adjustment settings, while one
// static struct holds what only the open dialog needs: pixel areas, mid marker offsets, the drag
// in progress and the values Cancel goes back to. Typed text arrives through OnFieldChange and
// drags through OnMouseMove; both change the slot's values and mark the preview dirty. Writing a
// field's text raises EN_CHANGE, so the field handlers are entered again from the display
// routines. Init must run before the rest. OK checks the fields, copies slot 0 to the master set
// and saves; Cancel restores.
constexpr int kIdArea = 891, kIdSlots = 892, kIdInBlack = 893, kIdGamma = 894, kIdInWhite = 895, kIdHistogram = 896,
              kIdOutBlack = 897, kIdOutWhite = 898, kIdRamp = 899;
constexpr int kBitmapWhite = 662, kBitmapMid = 663, kBitmapBlack = 664;
constexpr UINT kStrIllegalNumber = 96;
// Indexed by slot: 1 is red, 2 green, 3 blue. The ramp in DrawLevels uses the same mapping through
// p[3 - slot], so the two must change together.
constexpr COLORREF kSlotColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// The order counts: OnButtonDown takes a held marker up to kInWhite as an input marker when it
// chooses the strip to confine the pointer to.
enum Marker { kNone, kInBlack, kInMid, kInWhite, kOutBlack, kOutWhite };

struct LevelsDialog {
  RECT histogram{}, output{};  // dialog pixels, 256 wide
  float mid[4] = {};           // the mid markers' offsets from the black ones
  LevelHistograms counts;
  int tops[4][256] = {};
  Marker held = kNone;
  POINT last{0, 0};
  int deferred = 0;  // a field whose partly typed value waits
  bool completing = false;
  // Taken in Init after slot 0 is loaded from the master set. Edits go straight into the shared
  // settings, so Cancel needs these copies to undo them.
  LevelsValues kept[4];
  WORD keptSlot = 0;
};
LevelsDialog v;

bool Color() { return CurrentImageClass() == kClassColor; }
// An image that is not colour uses slot 0 whatever channel is stored; the mask keeps a stored
// channel inside the four-element arrays.
int Slot() { return Color() ? Adjustments().levelsChannel & 3 : 0; }
// A reference into the settings, not a copy, chosen by the current channel: one taken before
// levelsChannel changes still points at the old slot.
LevelsValues& Values() { return Adjustments().levels[Slot()]; }
LevelsValues& Master() { return Color() ? Adjustments().masterColor : Adjustments().masterGray; }

// Slot 0 is what the master set of the class holds.
void WriteMaster() { Master() = Adjustments().levels[0]; }

void Measure(HWND d) {
  v.histogram = ItemRect(d, kIdHistogram);
  // One column stands for one level, so the width is set to 256 whatever the control measures.
  v.histogram.right = v.histogram.left + 256;
  v.output = ItemRect(d, kIdRamp);
  v.output.right = v.output.left + 256;
}

// A marker is 8 pixels wide and its fourth pixel stands on the value's column: value 0 starts 3
// pixels left of the area, and 255 covers columns 252 to 259.
int MarkerLeft(const RECT& area, int value) { return area.left + value - 3; }
int Span(const LevelsValues& l) { return l.inWhite - l.inBlack; }  // white left - black left
int MidLeft(int slot) {
  const LevelsValues& l = Adjustments().levels[slot];
  return MidMarkerLeft(MarkerLeft(v.histogram, l.inBlack), MarkerLeft(v.histogram, l.inWhite), v.mid[slot]);
}
// Run when black, white or gamma changes: the gamma stays and the mid marker moves to suit it.
// Dragging the mid marker goes the other way, from offset to gamma.
void MidFromGamma(int slot) {
  const LevelsValues& l = Adjustments().levels[slot];
  v.mid[slot] = MidOffsetFromGamma(l.gammaPercent, Span(l));
}

// The display routines: each value clamped against its partner, written back.
void ShowInBlack(HWND d) { ShowClamped(d, kIdInBlack, Values().inBlack, 0, std::max(0, Values().inWhite - 8)); }
void ShowInWhite(HWND d) { ShowClamped(d, kIdInWhite, Values().inWhite, Values().inBlack + 8, 255); }
// Black stays at least 8 below white. The max keeps the range from turning over when white is
// under 8: white 5 gives an upper limit of 0, not -3.
void ShowOutBlack(HWND d) { ShowClamped(d, kIdOutBlack, Values().outBlack, 0, std::max(0, Values().outWhite - 8)); }
void ShowOutWhite(HWND d) { ShowClamped(d, kIdOutWhite, Values().outWhite, Values().outBlack + 8, 255); }
void ShowGamma(HWND d) {
  int& g = Values().gammaPercent;
  g = std::clamp(g, 10, 999);
  // Setting the text raises EN_CHANGE, so FieldChanged runs on the clamped value before this call
  // returns.
  SetDlgItemTextA(d, kIdGamma, FormatDecimal(g).c_str());
}
void ShowAll(HWND d) {
  ShowInBlack(d);
  ShowGamma(d);
  ShowInWhite(d);
  ShowOutBlack(d);
  ShowOutWhite(d);
}

void MakeTops() {
  for (int s = 0; s < 4; ++s) BarTops(v.counts.counts[s], v.counts.limit, v.histogram.top, v.histogram.bottom, v.tops[s]);
}

void DrawMarker(HDC dc, HDC source, int bitmap, int left, int top) {
  HBITMAP b = LoadBitmapA(SourceInstance(), MAKEINTRESOURCE(bitmap));
  if (!b) return;  // a marker that cannot be loaded is left out
  HGDIOBJ old = SelectObject(source, b);
  BitBlt(dc, left, top, 8, 8, source, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before it is deleted.
  SelectObject(source, old);
  DeleteObject(b);
}

// The levels area in the dialog's pixels: the frame, the histogram of the
// slot, the output ramp and the five markers.
void DrawLevels(HWND d, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  DrawItemFrame(dc, item.rcItem);
  const RECT area = ItemRect(d, kIdArea);
  // The DC starts at the area control's corner, while the stored rectangles are in dialog pixels.
  // With the area at (20, 30), dialog pixel (25, 40) now lands on (5, 10) of the control. The
  // frame above is drawn before the shift because rcItem is in the control's own pixels.
  OffsetViewportOrgEx(dc, -area.left, -area.top, nullptr);
  const RECT& h = v.histogram;
  const RECT& o = v.output;
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(dc, &h, white);
  const RECT strips[2] = {{h.left - 4, h.bottom, h.left + 260, h.bottom + 9}, {o.left - 4, o.bottom, o.left + 260, o.bottom + 9}};
  for (const RECT& s : strips) FillRect(dc, &s, white);
  const int slot = Slot();
  HPEN pen = CreatePen(PS_SOLID, 1, kSlotColours[slot]);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int i = 0; i < 256; ++i) {
    const int top = std::max<int>(v.tops[slot][i], h.top);
    if (top > h.bottom - 1) continue;
    MoveToEx(dc, h.left + i, h.bottom - 1, nullptr);
    // LineTo leaves out its end point, hence top - 1: with bottom 100 and top 98 the line runs
    // from 99 towards 97 and sets rows 99 and 98.
    LineTo(dc, h.left + i, top - 1);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // One pixel wider than the 256 columns on each side, so the frame does not cover the ramp's
  // first and last levels.
  const RECT ramp{o.left - 1, o.top, o.left + 257, o.bottom};
  FrameRect(dc, &ramp, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BYTE line[256 * 3] = {};
  for (int i = 0; i < 256; ++i) {
    BYTE* p = &line[3 * i];  // blue, green, red
    if (slot == 0) p[0] = p[1] = p[2] = static_cast<BYTE>(i);
    else p[3 - slot] = static_cast<BYTE>(i);
  }
  DrawLineImage(dc, RECT{o.left, o.top + 1, o.left + 256, o.bottom - 1}, line, 256);
  HDC source = CreateCompatibleDC(dc);
  const LevelsValues& l = Values();
  // Later markers cover earlier ones, so the mid marker lies under black and white where they
  // overlap.
  DrawMarker(dc, source, kBitmapMid, MidLeft(slot), h.bottom + 1);
  DrawMarker(dc, source, kBitmapBlack, MarkerLeft(h, l.inBlack), h.bottom + 1);
  DrawMarker(dc, source, kBitmapWhite, MarkerLeft(h, l.inWhite), h.bottom + 1);
  DrawMarker(dc, source, kBitmapBlack, MarkerLeft(o, l.outBlack), o.bottom + 1);
  DrawMarker(dc, source, kBitmapWhite, MarkerLeft(o, l.outWhite), o.bottom + 1);
  DeleteDC(source);
  OffsetViewportOrgEx(dc, area.left, area.top, nullptr);
}

bool InMarker(int left, const RECT& area, POINT p) {
  return p.x >= left && p.x < left + 8 && p.y >= area.bottom + 1 && p.y < area.bottom + 9;
}

// The rows are those InMarker accepts, here in screen coordinates as ClipCursor wants them. The
// drag takes no mouse capture; this clip is what keeps the pointer on the marker strip until
// OnButtonUp lifts it.
void Confine(HWND d, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(d, id), &r);
  const RECT clip{r.left - 3, r.bottom + 1, r.left + 260, r.bottom + 9};
  ClipCursor(&clip);
}

void OnButtonDown(HWND d, POINT p) {
  const int slot = Slot();
  const LevelsValues& l = Values();
  const RECT& h = v.histogram;
  const RECT& o = v.output;
  // The first match wins where markers overlap: white before mid, and mid before black.
  if (InMarker(MarkerLeft(h, l.inWhite), h, p)) v.held = kInWhite;
  else if (InMarker(MidLeft(slot), h, p)) v.held = kInMid;
  else if (InMarker(MarkerLeft(h, l.inBlack), h, p)) v.held = kInBlack;
  else if (InMarker(MarkerLeft(o, l.outWhite), o, p)) v.held = kOutWhite;
  else if (InMarker(MarkerLeft(o, l.outBlack), o, p)) v.held = kOutBlack;
  else return;
  v.last = p;
  Confine(d, v.held <= kInWhite ? kIdHistogram : kIdRamp);
}

// Moves the held marker by the distance since the last accepted point. A refused move leaves
// v.last alone, so the distance goes on counting from there: with black at 10, a move of -15 is
// ignored, and coming back to -8 from the same point gives 2.
void OnMouseMove(HWND d, POINT p) {
  if (v.held == kNone) return;
  const int dx = p.x - v.last.x;
  const int slot = Slot();
  LevelsValues& l = Values();
  switch (v.held) {
    case kInBlack:
    case kOutBlack: {
      int& black = v.held == kInBlack ? l.inBlack : l.outBlack;
      const int white = v.held == kInBlack ? l.inWhite : l.outWhite;
      if (black + dx > white - 8 || black + dx < 0) return;  // beyond a limit: ignored
      black += dx;
      if (v.held == kInBlack) {
        MidFromGamma(slot);
        ShowInBlack(d);
      } else {
        ShowOutBlack(d);
      }
      break;
    }
    case kInWhite:
    case kOutWhite: {
      int& white = v.held == kInWhite ? l.inWhite : l.outWhite;
      const int black = v.held == kInWhite ? l.inBlack : l.outBlack;
      if (white + dx > 255 || white + dx < black + 8) return;
      white += dx;
      if (v.held == kInWhite) {
        MidFromGamma(slot);
        ShowInWhite(d);
      } else {
        ShowOutWhite(d);
      }
      break;
    }
    case kInMid: {
      const int span = Span(l);
      // The mid marker keeps 4 pixels from both others, so a span of 12 would leave it only
      // offsets 4 to 8; at that span or less it cannot be dragged.
      if (span <= 12) return;
      const int blackLeft = MarkerLeft(v.histogram, l.inBlack), whiteLeft = MarkerLeft(v.histogram, l.inWhite);
      const int left = MidLeft(slot) + dx;
      if (left > whiteLeft - 4 || left < blackLeft + 4) return;
      // Stored before ShowGamma, and left alone by the EN_CHANGE that follows, because
      // FieldChanged ignores the gamma field while this marker is held.
      v.mid[slot] = static_cast<float>(left - blackLeft);
      l.gammaPercent = GammaFromOffset(v.mid[slot], span);
      ShowGamma(d);
      break;
    }
    default:
      return;
  }
  PreviewDirty() = true;
  v.last = p;
}

void OnButtonUp() {
  if (v.held == kNone) return;
  v.held = kNone;
  ClipCursor(nullptr);
}

// A character the field does not take: a beep, the text cut before it
// ("0", or "1" for the gamma, when it is the first), selected.
bool RefuseBadChar(HWND d, int id, const std::string& text) {
  // A minus is refused at any position, and the gamma also takes a point or the decimal separator.
  // "12a" becomes "12". The new text raises EN_CHANGE, so a nested FieldChanged takes the value
  // and the outer call has nothing left to do.
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const bool gammaPoint = id == kIdGamma && (ch == '.' || ch == DecimalSeparator());
    if ((!IsBadNumberChar(ch, static_cast<int>(i)) && ch != '-') || gammaPoint) continue;
    MessageBeep(0);
    const std::string cut = i == 0 ? (id == kIdGamma ? "1" : "0") : text.substr(0, i);
    SetDlgItemTextA(d, id, cut.c_str());
    SendDlgItemMessageA(d, id, EM_SETSEL, 0, 32767);
    return true;
  }
  return false;
}

// Takes a field's text into the current slot. An empty text changes nothing, so the stored value
// stays until more is typed; `forced` checks a text that would otherwise wait as half typed.
void FieldChanged(HWND d, int id, bool forced) {
  const std::string text = FieldText(d, id, id == kIdGamma ? 6 : 5);
  if (text.empty()) return;
  if (RefuseBadChar(d, id, text)) return;
  LevelsValues& l = Values();
  const int slot = Slot();
  const int value = std::atoi(text.c_str());
  switch (id) {
    case kIdInBlack:
      // Stored before the check, because the display routine handed to it clamps the stored value
      // and would otherwise work on the old one.
      l.inBlack = value;
      if (!CheckNumberField(d, id, text.c_str(), 0, l.inWhite - 8, ShowInBlack)) return;
      MidFromGamma(slot);
      break;
    case kIdGamma: {
      // The text comes from the drag itself; recomputing the offset from the whole-number gamma
      // would shift the marker under the pointer.
      if (v.held == kInMid) return;
      const int g = ParseDecimal(text.c_str());
      // Zero is what a value looks like while its leading "0" is being typed, so it waits instead
      // of being raised to 10.
      if (g == 0 && !forced) {
        v.deferred = id;
        return;
      }
      if (!CheckDecimalField(d, id, text.c_str(), 10, 999)) {
        // ShowGamma clamps this, so 5 becomes 10, and its new text brings a nested call that
        // places the marker and marks the preview dirty.
        l.gammaPercent = g;
        ShowGamma(d);
        return;
      }
      l.gammaPercent = g;
      MidFromGamma(slot);
      break;
    }
    case kIdInWhite:
      // A short number may be the start of a longer one. With black at 50, "2" and "20" wait
      // because they are under 58, and "200" is then taken. Three characters are checked at once.
      if (text.size() < 3 && value < l.inBlack + 8 && !forced) {
        v.deferred = id;
        return;
      }
      l.inWhite = value;
      if (!CheckNumberField(d, id, text.c_str(), l.inBlack + 8, 255, ShowInWhite)) return;
      MidFromGamma(slot);
      break;
    case kIdOutBlack:
      l.outBlack = value;
      if (!CheckNumberField(d, id, text.c_str(), 0, l.outWhite - 8, ShowOutBlack)) return;
      break;
    case kIdOutWhite:
      if (text.size() < 3 && value < l.outBlack + 8 && !forced) {
        v.deferred = id;
        return;
      }
      l.outWhite = value;
      if (!CheckNumberField(d, id, text.c_str(), l.outBlack + 8, 255, ShowOutWhite)) return;
      break;
    default:
      return;
  }
  PreviewDirty() = true;
}

// A field left waiting is checked (forced) before anything else.
void CompleteDeferred(HWND d) {
  if (!v.deferred || v.completing) return;
  const int id = v.deferred;
  v.deferred = 0;
  // The check can rewrite the field and so come back through OnFieldChange; the flag stops a
  // second completion from starting inside this one.
  v.completing = true;
  FieldChanged(d, id, true);
  v.completing = false;
}

void OnFieldChange(HWND d, int id) {
  if (v.deferred && v.deferred != id) CompleteDeferred(d);
  // The waiting field has new text, which is judged afresh and may wait again.
  if (v.deferred == id) v.deferred = 0;
  FieldChanged(d, id, false);
}

void Refuse(HWND d, int id) {
  const std::string text = SourceString(kStrIllegalNumber, 128);
  MessageBoxA(GetDlgItem(d, id), text.c_str(), SourceString(kStrModelName, 64).c_str(), MB_OK | MB_ICONWARNING);
  SetFocus(GetDlgItem(d, id));
  SendDlgItemMessageA(d, id, EM_SETSEL, 0, 32767);
}

// Checks the current slot only, before the list leaves it and before OK saves. The waiting field
// is completed first, so that the texts read below are those its check left behind.
bool ValidateLevelsFields(HWND d) {
  CompleteDeferred(d);
  const LevelsValues& l = Values();
  const std::string inBlack = FieldText(d, kIdInBlack), gamma = FieldText(d, kIdGamma, 6),
                    inWhite = FieldText(d, kIdInWhite), outBlack = FieldText(d, kIdOutBlack),
                    outWhite = FieldText(d, kIdOutWhite);
  if (inBlack.empty()) return Refuse(d, kIdInBlack), false;
  if (ParseDecimal(gamma.c_str()) == 0) return Refuse(d, kIdGamma), false;
  if (outBlack.empty()) return Refuse(d, kIdOutBlack), false;
  // Left out while white is under 8, where the upper limit would be negative; white is still
  // checked against black + 8 below.
  if (l.inWhite >= 8 && !CheckNumberField(d, kIdInBlack, inBlack.c_str(), 0, l.inWhite - 8, ShowInBlack)) return false;
  if (!CheckDecimalField(d, kIdGamma, gamma.c_str(), 10, 999)) {
    Values().gammaPercent = ParseDecimal(gamma.c_str());
    ShowGamma(d);
    return false;
  }
  if (!CheckNumberField(d, kIdInWhite, inWhite.c_str(), l.inBlack + 8, 255, ShowInWhite)) return false;
  if (l.outWhite > 7 && !CheckNumberField(d, kIdOutBlack, outBlack.c_str(), 0, l.outWhite - 8, ShowOutBlack))
    return false;
  return CheckNumberField(d, kIdOutWhite, outWhite.c_str(), l.outBlack + 8, 255, ShowOutWhite) != 0;
}

void StoreMarkers() {
  AdjustSettings& a = Adjustments();
  const int slots = Color() ? 4 : 1;
  // Kept relative to the histogram's left edge, so the stored place does not depend on where the
  // control lies in the dialog.
  for (int s = 0; s < slots; ++s) a.levelsMarker[s] = MidLeft(s) - v.histogram.left;
}

void Restore() {
  AdjustSettings& a = Adjustments();
  for (int s = 0; s < 4; ++s) a.levels[s] = v.kept[s];
  // Has to follow the loop, since it copies slot 0 into the master set.
  WriteMaster();
  a.levelsChannel = v.keptSlot;
}

void Init(HWND d) {
  AdjustSettings& a = Adjustments();
  v = LevelsDialog{};
  // Taken before an image that is not colour forces the channel to 0, so that OK and Cancel can
  // both give the colour channel back.
  v.keptSlot = a.levelsChannel;
  a.levels[0] = Master();
  if (!Color()) a.levelsChannel = 0;
  a.levelsChannel &= 3;
  for (int s = 0; s < 4; ++s) v.kept[s] = a.levels[s];
  BeginAdjustPreview(d, kStageLevels, true, WriteMaster);
  Measure(d);
  for (int s = 0; s < 4; ++s) {
    // The stored marker places, kept between the black and white markers.
    const LevelsValues& l = a.levels[s];
    // The inverse of StoreMarkers: the black marker starts at inBlack - 3 from the histogram's
    // edge. With inBlack 10 and a stored place of 135, the offset is 135 - 7 = 128.
    v.mid[s] = static_cast<float>(a.levelsMarker[s] - (l.inBlack - 3));
  }
  MidFromGamma(Slot());
  // The histogram of the image as the other stages leave it.
  ExcludedStage() = kStageLevels;
  BuildCurrentAdjustLut();
  CountPrescanHistograms(AdjustmentTables().lut[CurrentImageClass()], CurrentImageClass(), v.counts);
  // The stage is let in again and the table rebuilt, or the preview would go on with the one made
  // for counting.
  ExcludedStage() = kStageNone;
  BuildCurrentAdjustLut();
  MakeTops();
  ShowAll(d);
  FillSlotList(d, kIdSlots, Slot());
  // ShowAll's field writes have run the change handlers, which may have set both of these; nothing
  // has been edited yet.
  v.deferred = 0;
  PreviewDirty() = false;
  StartAdjustTimer(d);
}

}  // namespace

INT_PTR CALLBACK Level(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  AdjustSettings& a = Adjustments();
  switch (message) {
    case WM_INITDIALOG:
      Init(d);
      return TRUE;
    case WM_DRAWITEM: {
      if (!lParam) return FALSE;
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == kIdArea) return DrawLevels(d, item), TRUE;
      if (item.CtlID == kIdHistogram || item.CtlID == kIdRamp) return TRUE;  // drawn with the area
      return DrawAdjustPicture(d, item);
    }
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_LBUTTONDOWN:
      // The halves are signed: a pointer left of or above the client area gives negative
      // coordinates, so 0xFFFE must become -2 and not 65534.
      OnButtonDown(d, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(d, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp();
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      switch (id) {
        case kIdInBlack:
        case kIdGamma:
        case kIdInWhite:
        case kIdOutBlack:
        case kIdOutWhite:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          OnFieldChange(d, id);
          return TRUE;
        case kIdSlots: {
          if (HIWORD(wParam) != CBN_SELCHANGE || !Color()) return TRUE;
          const int slot = static_cast<int>(SendDlgItemMessageA(d, kIdSlots, CB_GETCURSEL, 0, 0));
          if (slot < 0 || slot > 3 || slot == Slot()) return TRUE;
          if (!ValidateLevelsFields(d)) {
            // The list already shows the new choice, so it is set back to the slot still being
            // edited. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not come round again.
            SendDlgItemMessageA(d, kIdSlots, CB_SETCURSEL, static_cast<WPARAM>(Slot()), 0);
            return TRUE;
          }
          // Set before ShowAll, which reads and writes the slot this selects.
          a.levelsChannel = static_cast<WORD>(slot);
          ShowAll(d);
          PreviewDirty() = true;
          return TRUE;
        }
        case kIdAdjustDefault: {
          Measure(d);
          const int slots = Color() ? 4 : 1;
          for (int s = 0; s < slots; ++s) {
            a.levels[s] = LevelsValues{};
            v.mid[s] = 0.5f * Span(a.levels[s]);
          }
          a.levelsChannel = 0;
          if (GetDlgItem(d, kIdSlots)) SendDlgItemMessageA(d, kIdSlots, CB_SETCURSEL, 0, 0);
          // Cleared before ShowAll: its first field write would otherwise complete the waiting
          // field and store the old text over the defaults.
          v.deferred = 0;
          ShowAll(d);
          PreviewDirty() = true;
          return TRUE;
        }
        case IDOK:
          if (!ValidateLevelsFields(d)) return TRUE;
          WriteMaster();
          BuildCurrentAdjustLut();
          CopyThirdTableToFourth();
          // The markers and the channel go into the settings before SaveStateFile, so that the
          // saved state has them.
          StoreMarkers();
          if (!Color()) a.levelsChannel = v.keptSlot;
          SaveStateFile();
          EndAdjustDialog(d);
          return TRUE;
        case IDCANCEL:
          Restore();
          BuildCurrentAdjustLut();
          EndAdjustDialog(d);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}
