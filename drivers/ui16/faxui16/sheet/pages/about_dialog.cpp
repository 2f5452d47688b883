// The driver's shared about dialog (modal, template 3550, ordinal 5) and
// about tab (page index 19, template 3551, ordinal 12): the model's
// copyright lines, then the product name, version and copyright of the
// printer driver file's version resource, the maker's logo and, in the
// dialog, the device picture. The dialog closes the gaps of the lines it
// does not fill.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control_helpers.h"
#include "previews.h"
#include "sheet.h"
#include "ui16/driver_files.h"
#include "ui16/trace.h"
#include "win/paint.h"
#include "win/resource.h"
#include "win/version.h"
#include "win/windowsx.h"

namespace {

constexpr int kFirstLine = 3502, kLastLine = 3522, kLogo = 1023, kDevice = 1024, kClose = 1036;
constexpr int kMostCopyrights = 6;
constexpr UINT kCaptionText = 8067, kVersionText = 8086, kCloseText = 8083;
constexpr WORD kEnglish = 0x0409, kWesternCodePage = 0x04E4;
constexpr int kMostText = 256;

bool IsTab(HWND hDlg, const PROMPT* p) { return p->hWnd[PAGE_DRIVER_ABOUT] == hDlg; }

std::string Loaded(PROMPT* p, UINT id) {
  char text[kMostText] = {};
  LoadStringA(p->hResource, id, text, sizeof text);
  return text;
}

// A value of the version block in the given language, else in English
// with the Western code page; empty when neither has it.
std::string VersionValue(const void* block, WORD language, WORD codePage, const char* name) {
  char path[96];
  LPVOID value = nullptr;
  UINT length = 0;
  snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\%s", language, codePage, name);
  if (!VerQueryValueA(block, path, &value, &length) || !value) {
    Tracef(0, "ERROR: VerQueryValue(version) failed\n");
    snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\%s", kEnglish, kWesternCodePage, name);
    if (!VerQueryValueA(block, path, &value, &length) || !value) {
      Tracef(0, "ERROR: VerQueryValue(English) failed\n");
      return {};
    }
  }
  const char* text = static_cast<const char*>(value);
  return std::string(text, strnlen(text, length));
}

// Product name, version line and copyright of the printer driver file;
// empty when its version resource cannot be read.
std::vector<std::string> DriverVersionLines(PROMPT* p) {
  char driver[DRIVER_PATH_SIZE] = {};
  FindCoreFile(p->tcDeviceName, driver);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(driver, &handle);
  if (!size) {
    Tracef(0, "ERROR: GetFileVersionInfoSize() failed\n");
    return {};
  }
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoA(driver, handle, size, block.data())) {
    Tracef(0, "ERROR: GetFileVersionInfo() failed\n");
    return {};
  }
  LPVOID pairs = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &pairs, &length) || length < 4) {
    Tracef(0, "ERROR: VerQueryValue(Translation) failed\n");
    return {};
  }
  const BYTE* pair = static_cast<const BYTE*>(pairs);
  const WORD language = WORD(pair[0] | pair[1] << 8), codePage = WORD(pair[2] | pair[3] << 8);
  return {VersionValue(block.data(), language, codePage, "ProductName"),
          Loaded(p, kVersionText) + " " + VersionValue(block.data(), language, codePage, "FileVersion"),
          VersionValue(block.data(), language, codePage, "LegalCopyright")};
}

RECT RectIn(HWND hDlg, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(hDlg, id), &r);
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void MoveTo(HWND hDlg, int id, LONG x, LONG y) {
  const RECT r = RectIn(hDlg, id);
  MoveWindow(GetDlgItem(hDlg, id), x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

void HideControl(HWND hDlg, int id) {
  EnableWindow(GetDlgItem(hDlg, id), FALSE);
  ShowWindow(GetDlgItem(hDlg, id), SW_HIDE);
}

// The dialog's pictures move up to the first line not filled, and the
// close button and the dialog's bottom with them.
void CloseGaps(HWND hDlg, PROMPT* p, int firstFree) {
  for (int id = firstFree; id <= kLastLine; ++id) HideControl(hDlg, id);
  SetDlgItemTextA(hDlg, kClose, Loaded(p, kCloseText).c_str());
  if (firstFree > kLastLine || !GetDlgItem(hDlg, firstFree)) return;
  const LONG top = RectIn(hDlg, firstFree).top;
  const RECT device = RectIn(hDlg, kDevice), logo = RectIn(hDlg, kLogo);
  LONG gap = 0;
  if (p->lpPrinterDIB) {
    gap = device.top - top;
    MoveTo(hDlg, kDevice, device.left, top);
    MoveTo(hDlg, kLogo, logo.left, logo.top - gap);
  } else {
    RECT client;
    GetClientRect(hDlg, &client);
    const LONG logoTop = top;
    MoveTo(hDlg, kLogo, (client.right - (logo.right - logo.left)) / 2, logoTop);
    gap = device.bottom - (logoTop + (logo.bottom - logo.top));
  }
  ShowWindow(GetDlgItem(hDlg, kDevice), SW_HIDE);  // drawn, not shown as controls
  ShowWindow(GetDlgItem(hDlg, kLogo), SW_HIDE);
  if (gap > 0) {
    const RECT close = RectIn(hDlg, kClose);
    MoveTo(hDlg, kClose, close.left, close.top - gap);
    RECT whole;
    GetWindowRect(hDlg, &whole);
    MoveWindow(hDlg, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top - gap, TRUE);
  }
  PositionWindow(hDlg, -1, 25);
}

void About_WM_INITDIALOG(HWND hDlg, PROMPT* p) {
  const bool tab = IsTab(hDlg, p);
  if (!tab) SetWindowTextA(hDlg, Loaded(p, kCaptionText).c_str());
  int n = 0;
  const PRNINFO* info = p->lpPrnInfo;
  if (info && info->lpsidCopyright && info->nCopyright > 0 && info->lpsidCopyright[0]) {
    for (int i = 0; i < info->nCopyright && i < kMostCopyrights && info->lpsidCopyright[i]; ++i) {
      char text[kMostText] = {};
      GetXPIidString(p->hXPI, p->sLanguage, info->lpsidCopyright[i], text, sizeof text);
      SetDlgItemTextA(hDlg, kFirstLine + n++, text);
    }
    ++n;  // a line between
  }
  for (const std::string& line : DriverVersionLines(p)) SetDlgItemTextA(hDlg, kFirstLine + n++, line.c_str());
  if (!tab) CloseGaps(hDlg, p, kFirstLine + n);
}

void About_WM_PAINT(HWND hDlg, PROMPT* p) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hDlg, &ps);
  if (p->lpLogoDIB) DisplayDIB(hDlg, hdc, kLogo, p, p->lpLogoDIB);
  if (!IsTab(hDlg, p) && p->lpPrinterDIB) DisplayDIB(hDlg, hdc, kDevice, p, p->lpPrinterDIB);
  EndPaint(hDlg, &ps);
}

BOOL About_WM_COMMAND(HWND hDlg, int id) {
  if (id != IDCANCEL && id != kClose) return FALSE;
  EndDialog(hDlg, 0);
  return TRUE;
}

// What the dialog and the tab share; `index` is the tab's page index, or
// -1 for the dialog.
INT_PTR AboutMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int index) {
  PROMPT* p = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      TraceEnter(index == PAGE_NONE ? "About_WM_INITDIALOG" : "AboutTab_WM_INITDIALOG");
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), index);
      if ((p = PromptOf(hDlg))) About_WM_INITDIALOG(hDlg, p);
      TraceLeave(index == PAGE_NONE ? "About_WM_INITDIALOG" : "AboutTab_WM_INITDIALOG");
      return TRUE;
    case WM_COMMAND:
      return About_WM_COMMAND(hDlg, LOWORD(wParam));
    case WM_PAINT:
      if (p) About_WM_PAINT(hDlg, p);
      return FALSE;
  }
  return Generic_PageMessage(hDlg, message, wParam, lParam, index, 0);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return AboutMessage(hDlg, message, wParam, lParam, PAGE_NONE);
}

extern "C" INT_PTR CALLBACK GUIABOUTTABDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return AboutMessage(hDlg, message, wParam, lParam, PAGE_DRIVER_ABOUT);
}
