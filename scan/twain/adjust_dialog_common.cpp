// The before/after pictures, scroll codes and number fields of the
// adjustment dialogs.
#include "adjust_dialog_common.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "adjust_lut.h"
#include "number_fields.h"
#include "source_strings.h"
#include "scan_dialog_state.h"
#include "scan_settings.h"
#include "window_placement.h"
#include "win/gdi.h"

namespace {

constexpr UINT kRefreshMs = 500;
constexpr UINT kStrFirstSlot = 350, kStrGray = 354;

RECT ClientOf(HWND dialog, int id) {
  RECT r{};
  GetClientRect(GetDlgItem(dialog, id), &r);
  return r;
}

int ScreenBits() { return ScanUi().screenBits; }

}  // namespace

bool& PreviewDirty() {
  static bool dirty = false;
  return dirty;
}

AdjustPreview& CurrentAdjustPreview() {
  static AdjustPreview preview;
  return preview;
}

void BeginAdjustPreview(HWND dialog, int excluded, bool tables, void (*prepare)()) {
  AdjustPreview& p = CurrentAdjustPreview();
  p = AdjustPreview{};
  p.tables = tables;
  p.prepare = prepare;
  ExcludedStage() = excluded;
  CenterDialog(dialog, 1);
  const RECT r = ClientOf(dialog, kIdBeforePicture);
  p.image = LoadPrescanImage(r.right, r.bottom, Settings().mode, p.before);
  if (p.image) p.unadjusted = p.before;
  BYTE* block = AdjustmentTables().lut[CurrentImageClass()];
  if (tables) BuildCurrentAdjustLut();
  if (p.image) MakePreviewImage(p.before, block);
  ExcludedStage() = kStageNone;
  if (tables) BuildCurrentAdjustLut();
  if (p.image) {
    p.working = p.unadjusted;
    MakePreviewImage(p.working, block);
  }
  PreviewDirty() = false;
}

void StartAdjustTimer(HWND dialog) {
  AdjustPreview& p = CurrentAdjustPreview();
  for (UINT_PTR id = 0; id < 16 && !p.timerRunning; ++id)
    if (SetTimer(dialog, id, kRefreshMs, nullptr)) {
      p.timer = id;
      p.timerRunning = true;
    }
}

void RefreshAfterPicture() {
  AdjustPreview& p = CurrentAdjustPreview();
  PreviewDirty() = false;
  if (p.prepare) p.prepare();
  if (p.tables) BuildCurrentAdjustLut();
  if (!p.image) return;
  p.working = p.unadjusted;
  MakePreviewImage(p.working, AdjustmentTables().lut[CurrentImageClass()]);
}

bool AdjustTimer(HWND dialog, UINT_PTR id) {
  AdjustPreview& p = CurrentAdjustPreview();
  if (!p.timerRunning || id != p.timer) return false;
  // Only a refresh that shows something: an image, an edit since the last
  // one, a scanner found at opening, and the dialog in front.
  if (p.image && PreviewDirty() && DevicePresent() && GetActiveWindow() == dialog) RefreshAfterPicture();
  return true;
}

void EndAdjustPreview(HWND dialog) {
  AdjustPreview& p = CurrentAdjustPreview();
  if (p.timerRunning) KillTimer(dialog, p.timer);
  p.timerRunning = false;
  p.before = p.unadjusted = p.working = PreviewImage{};
  p.image = false;
  p.prepare = nullptr;
}

void DrawItemFrame(HDC dc, const RECT& r) {
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void DrawLineImage(HDC dc, const RECT& r, const BYTE* bgr, int width) {
  if (width <= 0 || r.right <= r.left || r.bottom <= r.top) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> row((static_cast<size_t>(width) * 3 + 3) / 4 * 4, 0);
  std::memcpy(row.data(), bgr, static_cast<size_t>(width) * 3);
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, width, 1, row.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
}

bool DrawAdjustPicture(HWND, const DRAWITEMSTRUCT& item) {
  if (item.CtlID != kIdBeforePicture && item.CtlID != kIdAfterPicture) return false;
  AdjustPreview& p = CurrentAdjustPreview();
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawItemFrame(dc, item.rcItem);
  if (!p.image) return true;
  // Drawn now: the refresh an edit is waiting for is not left for later.
  if (item.CtlID == kIdAfterPicture && PreviewDirty()) RefreshAfterPicture();
  DrawPreview(dc, item.CtlID == kIdBeforePicture ? p.before : p.working, ScreenBits(), Settings().mode);
  return true;
}

bool ScrollValue(WPARAM wParam, int value, int line, int page, int minimum, int maximum, int& to) {
  switch (LOWORD(wParam)) {
    case SB_LINELEFT: to = value - line; return true;
    case SB_LINERIGHT: to = value + line; return true;
    case SB_PAGELEFT: to = value - page; return true;
    case SB_PAGERIGHT: to = value + page; return true;
    case SB_LEFT: to = minimum; return true;
    case SB_RIGHT: to = maximum; return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = static_cast<short>(HIWORD(wParam)); return true;
    default: return false;
  }
}

void ShowClamped(HWND dialog, int id, int& value, int minimum, int maximum) {
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  SetDlgItemTextA(dialog, id, std::to_string(value).c_str());
}

std::string FieldText(HWND dialog, int id, int limit) {
  std::string text(static_cast<size_t>(limit), '\0');
  GetDlgItemTextA(dialog, id, text.data(), limit);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

bool NumberFieldChanged(HWND dialog, int id, int bar, int& value, int minimum, int maximum, void (*correct)(HWND)) {
  const std::string text = FieldText(dialog, id);
  if (text.empty()) return false;
  value = std::atoi(text.c_str());
  if (!CheckNumberField(dialog, id, text.c_str(), minimum, maximum, correct)) return false;
  HWND scroll = GetDlgItem(dialog, bar);
  SetScrollRange(scroll, SB_CTL, minimum, maximum, FALSE);
  SetScrollPos(scroll, SB_CTL, value, TRUE);
  PreviewDirty() = true;
  return true;
}

RECT ItemRect(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void FillSlotList(HWND dialog, int id, int slot) {
  HWND list = GetDlgItem(dialog, id);
  if (!list) return;
  const bool color = CurrentImageClass() == kClassColor;
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (UINT i = 0; i < (color ? 4u : 1u); ++i) {
    const std::string text = SourceString(color ? kStrFirstSlot + i : kStrGray, 64);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  EnableWindow(list, color);
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(color ? slot : 0), 0);
}

void EndAdjustDialog(HWND dialog) {
  EndAdjustPreview(dialog);
  EndDialog(dialog, 0);
}

void CopyThirdTableToFourth() {
  BYTE* block = AdjustmentTables().lut[CurrentImageClass()];
  std::memcpy(block + 768, block + 512, 256);
}
