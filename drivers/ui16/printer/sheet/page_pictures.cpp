// The pictures of the Setup and Paper pages: the summary and preview, or
// the printer picture of the installed sources; and the colour samples.
#include "page_controls.h"
#include "sheet.h"
#include "win/images.h"
#include "win/paint.h"
#include "win/resource.h"

void DrawSampleDOC(HWND hDlg) {
  PROMPT* p = PromptOf(hDlg);
  if (!p) return;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hDlg, &ps);
  if (p->sView) {
    UpdateSummary(hDlg, hdc, p, TRUE);
  } else {
    const DWORD sources = p->lpDeviceInfo ? p->lpDeviceInfo->dwSources : 0;
    const bool duplex = p->lpDeviceInfo && (p->lpDeviceInfo->dwOptions & DI_OPTION_DUPLEX);
    const int id = int(sources & 0x0F) + (duplex ? 16 : 0);
    if (HBITMAP picture = LoadBitmapA(p->hResource, MAKEINTRESOURCEA(id))) {
      BITMAP size{};
      GetObjectA(picture, sizeof size, &size);
      HDC memory = CreateCompatibleDC(hdc);
      HGDIOBJ old = SelectObject(memory, picture);
      BitBlt(hdc, 24, 122, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
      DeleteObject(picture);
    }
  }
  EndPaint(hDlg, &ps);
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
