// Tracking, showing and hiding the adjustment buttons' tooltip.
#include "scan_tooltip.h"

#include <cstring>

#include "scan_dialogs.h"
#include "source_strings.h"
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/system.h"
#include "win/thread.h"

namespace {

// Control of the manual dialog -> string id; -1 ends the table.
const struct {
  // Dialog control ids and string table ids, paired. TrackTooltipAt walks the table in order, and
  // a tip's index in TooltipState is a position in it, so the -1 entry must stay last.
  int control;
  UINT text;
} kTips[] = {{753, 75}, {754, 76}, {755, 77}, {756, 78}, {757, 79}, {758, 80}, {-1, 0}};

constexpr DWORD kHoverMs = 600;

HHOOK g_hook = nullptr;

}  // namespace

// The one state shared by the periodic tracking and the mouse hook; it is built on the first call
// and lives until the process ends.
TooltipState& Tooltip() {
  static TooltipState state;
  return state;
}

int WindowsVersionCode() {
  OSVERSIONINFOEXA ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  OSVERSIONINFOA v{};
  // The longer structure is tried first; a system that refuses its size is asked again with the
  // plain one. Both begin with the same fields, so copying the first sizeof v bytes is enough.
  if (GetVersionEx(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
    std::memcpy(&v, &ex, sizeof v);
  } else {
    v.dwOSVersionInfoSize = sizeof v;
    if (!GetVersionEx(&v)) return 0;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (v.dwMajorVersion != 4) return 0;
    return v.dwMinorVersion == 0 ? 1400 : v.dwMinorVersion == 10 ? 1410 : v.dwMinorVersion == 90 ? 1490 : 0;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (v.dwMajorVersion <= 4) return 2400;
    if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) return 2500;
    if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) return 2501;
    // Everything after 5.1 lands here, so 5.2 and 6.0 both give 2502.
    return 2502;
  }
  return 0;
}

BYTE TooltipCharset(UINT codePage) {
  switch (codePage) {
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    case 1251: return 204;
    case 1252: return 0;
    case 1254: return 162;
    case 1256: return 178;
    // DEFAULT_CHARSET, for code pages without an entry of their own.
    default: return 1;
  }
}

const char* TooltipFace(UINT codePage, int versionCode) {
  if (codePage != 932) return "MS Sans Serif";
  // An unknown system (0) counts as older than 2500 and gets "MS UI Gothic".
  return versionCode < 2500 ? "MS UI Gothic" : "MS Shell Dlg";
}

void HideTooltip(HWND tooltip) {
  TooltipState& t = Tooltip();
  // The tip is a child of the dialog and may already be gone with it, hence the IsWindow test. It
  // is destroyed before the font, which it uses until then.
  if (tooltip && IsWindow(tooltip)) DestroyWindow(tooltip);
  if (t.font) DeleteObject(t.font);
  t.font = nullptr;
  t.window = nullptr;
  // Forgetting the button and the hover makes the next tip wait the full delay again, even over
  // the same button.
  t.index = -1;
  t.hovering = false;
}

void RemoveTooltip() {
  if (Tooltip().window) HideTooltip(Tooltip().window);
}

// Measures the text in the tip's own font, then creates a tracking tooltip of that size. The
// state's window and font are overwritten without being released, so a tip already showing must be
// removed first, as TrackTooltipAt does.
HWND ShowTooltip(HWND dialog, POINT point, const char* text) {
  TooltipState& t = Tooltip();
  const UINT cp = GetACP();
  HFONT font = CreateFontA(14, 0, 0, 0, 0, 0, 0, 0, TooltipCharset(cp), 0, 0, 0, 0,
                           TooltipFace(cp, WindowsVersionCode()));
  SIZE extent{0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  // The font has to leave the device context before that is deleted, because the tip goes on using
  // it.
  SelectObject(dc, old);
  DeleteDC(dc);
  const int width = extent.cx + 3;
  RECT window;
  GetWindowRect(dialog, &window);
  POINT at{point.x + 8, point.y + 18};
  // With a 170 pixel wide dialog and a 60 pixel tip, x = 100 gives 168, which is not above 168, so
  // the tip stays at 108; x = 101 gives 169 and moves it to 41.
  if (point.x + width + 8 > (window.right - window.left) - 2) at.x = point.x - width;
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_CHILD, at.x, at.y, width, extent.cy + 3, dialog,
                             nullptr, nullptr, nullptr);
  if (!tip) {
    // The state does not own the font yet, so HideTooltip could not free it later.
    DeleteObject(font);
    return nullptr;
  }
  SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageA(tip, TTM_SETTIPBKCOLOR, RGB(255, 255, 0), 0);
  SendMessageA(tip, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 0), 0);
  RECT margin{1, 1, 0, 0};  // the label is the text and 3 pixels
  SendMessageA(tip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // A tracking tool appears and moves only on the TTM_TRACK messages below, not by the control's
  // own mouse timing.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = dialog;
  tool.lpszText = const_cast<char*>(text);
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  t.font = font;
  t.window = tip;
  return tip;
}

// Finds the visible button under the cursor and runs its hover clock. A new button restarts the
// clock, and the tip is created by the first call that finds the delay over.
void TrackTooltipAt(HWND dialog, DWORD now, POINT cursor, bool active) {
  TooltipState& t = Tooltip();
  if (t.buttonDown || !active) {
    RemoveTooltip();
    return;
  }
  POINT p = cursor;
  ScreenToClient(dialog, &p);
  for (int i = 0; kTips[i].control != -1; ++i) {
    HWND button = GetDlgItem(dialog, kTips[i].control);
    if (!button || !IsWindowVisible(button)) continue;
    RECT r;
    GetWindowRect(button, &r);
    // A RECT is passed as two points, so both corners go from screen to dialog coordinates in one
    // call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if (!PtInRect(&r, p)) continue;
    if (i != t.index) {
      t.hovering = false;
    } else if (t.window) {
      return;  // its tip already shows
    }
    RemoveTooltip();
    // Set again after RemoveTooltip, which resets the index to -1 when it hides another button's
    // tip.
    t.index = i;
    if (!t.hovering) {
      t.hovering = true;
      t.hoverStart = now;
    }
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000158 is
    // 0x258, or 600 ms. If the tip cannot be created, window stays null and the next call tries
    // again.
    if (now - t.hoverStart >= kHoverMs) {
      const std::string text = SourceString(kTips[i].text, 64);
      ShowTooltip(dialog, p, text.c_str());
      t.index = i;
    }
    return;
  }
  RemoveTooltip();
  t.index = -1;
  t.hovering = false;
}

void TrackTooltip(HWND dialog) {
  POINT cursor;
  GetCursorPos(&cursor);
  TrackTooltipAt(dialog, GetTickCount(), cursor, IsScanDialog(GetActiveWindow()));
}

LRESULT CALLBACK MouseFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && (wParam == WM_LBUTTONDOWN || wParam == WM_LBUTTONUP)) {
    Tooltip().buttonDown = wParam == WM_LBUTTONDOWN;
    RemoveTooltip();
  }
  // Passed on in every case, so the filter only watches the clicks and never swallows one.
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

void InstallMouseFilter() {
  // The test keeps a second call from installing another hook and losing the first handle.
  if (!g_hook) g_hook = SetWindowsHookExA(WH_MOUSE, MouseFilter, nullptr, GetCurrentThreadId());
}

void RemoveMouseFilter() {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  // Without the hook no release would be seen, and a button left marked as down would keep tips
  // away.
  Tooltip().buttonDown = false;
}
