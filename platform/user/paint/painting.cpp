// Paint cycles headless: a window's WM_PAINT draws into the picture being
// made of it, or into a scratch context nobody sees (win/paint.h).
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "win/paint.h"

namespace {

// The paint cycle a picture runs on this thread, if any.
struct PictureCycle {
  HWND window = nullptr;
  HDC dc = nullptr;
};
thread_local PictureCycle tPicture;

// Scratch contexts made here, with the bitmap each had before its own.
std::mutex gScratchLock;
std::map<HDC, HGDIOBJ> gScratch;
// Windows invalidated since their last paint cycle.
std::set<HWND> gInvalid;

// A scratch context of a window's client size, with its bitmap.
HDC ScratchDC(HWND hWnd) {
  RECT client{0, 0, 1, 1};
  if (hWnd) GetClientRect(hWnd, &client);
  const int w = std::max<LONG>(1, client.right - client.left), h = std::max<LONG>(1, client.bottom - client.top);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  HBITMAP bitmap = CreateBitmap(w, h, 1, 24, nullptr);  // the colours of a display, as pictures have
  HGDIOBJ old = bitmap ? SelectObject(dc, bitmap) : nullptr;
  std::lock_guard<std::mutex> hold(gScratchLock);
  gScratch[dc] = old;
  return dc;
}

// Answers false for a context that is no scratch context of this file.
bool DropScratch(HDC dc) {
  HGDIOBJ old = nullptr;
  {
    std::lock_guard<std::mutex> hold(gScratchLock);
    auto at = gScratch.find(dc);
    if (at == gScratch.end()) return false;
    old = at->second;
    gScratch.erase(at);
  }
  HGDIOBJ bitmap = old ? SelectObject(dc, old) : nullptr;
  DeleteDC(dc);
  if (bitmap) DeleteObject(bitmap);
  return true;
}

struct SysColour {
  int index;
  COLORREF colour;
};
constexpr SysColour kColours[] = {
    {COLOR_SCROLLBAR, RGB(192, 192, 192)},  {COLOR_BACKGROUND, RGB(0, 128, 128)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},  {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)}, {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},  {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},          {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},       {COLOR_3DLIGHT, RGB(223, 223, 223)},
};

}  // namespace

extern "C" HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  if (hWnd) GetClientRect(hWnd, &ps->rcPaint);
  {
    std::lock_guard<std::mutex> hold(gScratchLock);
    gInvalid.erase(hWnd);
  }
  const bool picture = hWnd && hWnd == tPicture.window;
  ps->hdc = picture ? tPicture.dc : ScratchDC(hWnd);
  if (ps->hdc) SaveDC(ps->hdc);
  return ps->hdc;
}

extern "C" BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return TRUE;
  RestoreDC(ps->hdc, -1);
  DropScratch(ps->hdc);  // the picture's context stays
  return TRUE;
}

extern "C" HDC GetDC(HWND hWnd) { return ScratchDC(hWnd); }

extern "C" int ReleaseDC(HWND, HDC hDC) { return DropScratch(hDC) ? 1 : 0; }

extern "C" BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  if (!hWnd || !IsWindow(hWnd)) return hWnd == nullptr;
  std::lock_guard<std::mutex> hold(gScratchLock);
  gInvalid.insert(hWnd);
  return TRUE;
}

extern "C" BOOL UpdateWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  bool due = false;
  {
    std::lock_guard<std::mutex> hold(gScratchLock);
    due = gInvalid.erase(hWnd) > 0;
  }
  if (due) SendMessageA(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

extern "C" DWORD GetSysColor(int index) {
  for (const SysColour& c : kColours)
    if (c.index == index) return c.colour;
  return RGB(192, 192, 192);
}

extern "C" HBRUSH GetSysColorBrush(int index) {
  static std::mutex lock;
  static std::map<int, HBRUSH> brushes;  // made once, kept for the process
  std::lock_guard<std::mutex> hold(lock);
  HBRUSH& brush = brushes[index];
  if (!brush) brush = CreateSolidBrush(GetSysColor(index));
  return brush;
}

void mfp::PaintWindowInto(HWND window, HDC dc, int x, int y) {
  const PictureCycle outer = tPicture;
  RECT client{};
  GetClientRect(window, &client);
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, x, y, nullptr);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  tPicture = {window, dc};
  SendMessageA(window, WM_PAINT, 0, 0);
  tPicture = outer;
  RestoreDC(dc, saved);
}
