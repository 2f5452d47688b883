// The pictures of the pages: the summary and preview, or the printer
// picture of the installed sources; the Colour page's colour sample; and
// the colour samples of the resolution.
#include "page_controls.h"
#include "sheet.h"
#include "summary.h"
#include "win/images.h"
#include "win/paint.h"
#include "win/resource.h"

namespace {

constexpr int kColourSample = 1657;

// A control's rectangle in its page's client coordinates; false without it.
bool ControlRect(HWND hDlg, int id, RECT* r) {
  HWND control = GetDlgItem(hDlg, id);
  if (!control) return false;
  GetWindowRect(control, r);
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(r), 2);
  return true;
}

// The model's printer picture for the installed sources and duplex unit,
// centred in the preview's place on the page's face colour.
void DrawPrinterPicture(HWND hDlg, HDC hdc, const PROMPT* p) {
  RECT area;
  if (!ControlRect(hDlg, IDC_PREVIEW, &area)) return;
  FillRect(hdc, &area, GetSysColorBrush(COLOR_3DFACE));
  const DWORD sources = p->lpDeviceInfo ? p->lpDeviceInfo->dwSources : 0;
  const bool duplex = p->lpDeviceInfo && (p->lpDeviceInfo->dwOptions & DI_OPTION_DUPLEX);
  const int id = int(sources & 0x0F) + (duplex ? 16 : 0);
  HBITMAP picture = LoadBitmapA(p->hResource, MAKEINTRESOURCEA(id));
  if (!picture) return;
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(memory, picture);
  const int x = area.left + (area.right - area.left - size.bmWidth) / 2;
  const int y = area.top + (area.bottom - area.top - size.bmHeight) / 2;
  BitBlt(hdc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
}

}  // namespace

void DrawSampleDOC(HWND hDlg, HDC hdc, PROMPT* p) {
  if (!p) return;
  // A page without the view switch always shows the summary and preview.
  const bool summary = p->sView || !GetDlgItem(hDlg, IDC_VIEW_SUMMARY);
  UpdateSummary(hDlg, hdc, p, summary ? TRUE : FALSE);
  if (!summary) DrawPrinterPicture(hDlg, hdc, p);
}

void DisplayLayout(HWND hDlg, HDC hdc) {
  RECT r;
  if (!ControlRect(hDlg, kColourSample, &r) || r.bottom - r.top < 3) return;
  const bool colour = IsDlgButtonChecked(hDlg, IDC_COLOUR_CHECK) == BST_CHECKED;
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  Rectangle(hdc, r.left, r.top, r.right, r.bottom);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  // Three bands inside the frame: the top third, the middle, the rest.
  const COLORREF bands[2][3] = {{RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64)},
                                {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)}};
  const int top = r.top + 1, height = r.bottom - 1 - top;
  const int edges[4] = {top, top + height / 3, top + 2 * height / 3, r.bottom - 1};
  for (int i = 0; i < 3; ++i) {
    const RECT band{r.left + 1, edges[i], r.right - 1, edges[i + 1]};
    HBRUSH brush = CreateSolidBrush(bands[colour ? 1 : 0][i]);
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
  }
}

void ShowColourSample(HWND hDlg, int type) {
  for (int id = 7015; id <= 7022; ++id) ShowWindow(GetDlgItem(hDlg, id), SW_HIDE);
  const bool colour = IsDlgButtonChecked(hDlg, IDC_COLOUR_CHECK) == BST_CHECKED;
  int shown = 0;
  switch (type) {
    case 0: shown = colour ? 7020 : 7019; break;
    case 1: shown = colour ? 7018 : 7015; break;
    case 2: shown = colour ? 7022 : 7021; break;
    default: return;
  }
  ShowWindow(GetDlgItem(hDlg, shown), SW_SHOW);
}
