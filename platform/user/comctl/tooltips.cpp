// The tooltip class: tools, the delayed tip of relayed mouse moves,
// tracking tips, and the size and place of the tip.
#include <algorithm>
#include <string>
#include <vector>

#include "../controls/control_state.h"
#include "../window_table.h"
#include "tooltips.h"
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/resource.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Runs a tooltip window from the messages sent to it: owners add tools, and the mouse messages
// they relay decide which tool's tip comes up. Relay finds the tool under the pointer and starts
// the show timer; WM_TIMER then calls Show, which sizes, places and shows the window and starts
// the pop timer that ends in Pop. Tools with TTF_TRACK skip this path and are shown and moved by
// TTM_TRACKACTIVATE and TTM_TRACKPOSITION. The Tooltip state joins these steps: shown and pending
// are indexes into its tools, with -1 for none.
constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2;

// The pair of hwnd and id identifies a tool. With TTF_IDISHWND the id is itself a window handle
// and that window's rectangle is the hit area; otherwise rect is, in client coordinates of hwnd.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;
  bool callback = false;  // LPSTR_TEXTCALLBACK: no text to show
  LPARAM lParam = 0;
};

// The delays are in milliseconds, and an autopop of 0 means that no pop timer is set. The font is
// a borrowed handle, stored here but not deleted.
struct Tooltip {
  std::vector<Tool> tools;
  int shown = -1;    // the tool whose tip shows
  int pending = -1;  // the tool whose tip the show timer brings
  bool active = true;
  POINT track{0, 0};
  UINT initial = 500, autopop = 5000, reshow = 100;
  COLORREF back = RGB(255, 255, 225), ink = RGB(0, 0, 0);
  RECT margin{2, 1, 2, 1};
  HFONT font = nullptr;
};

Tooltip* Of(HWND h) { return StateOf<Tooltip>(h); }

// A null info also gives -1, so the message cases that look their tool up here may read info once
// the index is known to be 0 or more.
int FindTool(const Tooltip& t, const TOOLINFOA* info) {
  if (!info) return -1;
  for (size_t i = 0; i < t.tools.size(); ++i)
    if (t.tools[i].hwnd == info->hwnd && t.tools[i].id == info->uId) return static_cast<int>(i);
  return -1;
}

void SetText(Tool& tool, const TOOLINFOA& info) {
  // The callback value is a marker and not a readable pointer, so it is sorted out before anything
  // looks at the text.
  tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
  tool.text.clear();
  if (tool.callback || !info.lpszText) return;
  const auto value = reinterpret_cast<uintptr_t>(info.lpszText);
  // A pointer that fits in 16 bits is a resource id in the manner of MAKEINTRESOURCE; reading it
  // as a string would fault.
  if (value <= 0xFFFF) {  // a string id of the module
    char buffer[256];
    LoadStringA(info.hinst, static_cast<UINT>(value), buffer, sizeof buffer);
    tool.text = buffer;
  } else {
    tool.text = info.lpszText;
  }
}

void Notify(HWND tip, const Tool& tool, UINT code) {
  // A tool may have no owner window, or one that is destroyed by now; then nobody is told.
  if (!tool.hwnd || !IsWindow(tool.hwnd)) return;
  NMHDR hdr{tip, static_cast<UINT_PTR>(tool.id), code};
  SendMessageA(tool.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.id), reinterpret_cast<LPARAM>(&hdr));
}

// The tool's rectangle on the screen.
RECT ScreenRect(const Tool& tool) {
  RECT r{};
  if (tool.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(tool.id), &r);
    return r;
  }
  r = tool.rect;
  // Passing two points maps both corners of the RECT from the owner's client area to the screen.
  MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Also cancels a tip that is still waiting for the show timer, so it serves when nothing is
// visible yet; TTN_POP goes out just when a tip was showing.
void Pop(HWND h, Tooltip& t) {
  KillTimer(h, kShowTimer);
  KillTimer(h, kPopTimer);
  t.pending = -1;
  if (t.shown < 0) return;
  const int was = t.shown;
  // Cleared before the window hides and the owner is told, so a handler that asks for another pop
  // finds nothing shown and returns.
  t.shown = -1;
  ShowWindow(h, SW_HIDE);
  if (static_cast<size_t>(was) < t.tools.size()) Notify(h, t.tools[was], TTN_POP);
}

// Shows the tip of tool `index` with its top-left corner at `at` (a
// screen point; for a child tooltip the parent's client point).
void Show(HWND h, Tooltip& t, int index, POINT at) {
  Tool& tool = t.tools[static_cast<size_t>(index)];
  // A tool with nothing to show leaves the window and the state as they are, and its owner gets no
  // TTN_SHOW.
  if (tool.callback || tool.text.empty()) return;
  SIZE extent{0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32A(dc, tool.text.c_str(), static_cast<int>(tool.text.size()), &extent);
  // The font must leave the DC before the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // A text of 60 by 13 pixels with the default margins makes a window of 60+2+2+2 = 66 by 13+1+1+2
  // = 17.
  const int width = extent.cx + t.margin.left + t.margin.right + 2;
  const int height = extent.cy + t.margin.top + t.margin.bottom + 2;
  SetWindowTextA(h, tool.text.c_str());
  // SWP_NOACTIVATE here and SW_SHOWNOACTIVATE below keep the focus in the window the user is
  // working in.
  SetWindowPos(h, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
  t.shown = index;
  ShowWindow(h, SW_SHOWNOACTIVATE);
  Notify(h, tool, TTN_SHOW);
  // A tracking tip stays until it is popped by message; the others get a time limit.
  if (!(tool.flags & TTF_TRACK) && t.autopop) SetTimer(h, kPopTimer, t.autopop, nullptr);
}

// A relayed mouse message: which tool the cursor is over decides.
void Relay(HWND h, Tooltip& t, const MSG& msg) {
  if (!t.active) return;
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN ||
      msg.message == WM_MBUTTONDOWN) {
    Pop(h, t);
    return;
  }
  if (msg.message != WM_MOUSEMOVE) return;
  // The halves are signed: with captured mouse or several monitors a coordinate can be negative,
  // and 0xFFFB has to read as -5 and not 65531.
  POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
  // Where rectangles overlap, the tool added first wins, as the search ends at the first hit.
  int over = -1;
  for (size_t i = 0; i < t.tools.size() && over < 0; ++i) {
    if (t.tools[i].flags & TTF_TRACK) continue;
    RECT r = ScreenRect(t.tools[i]);
    if (PtInRect(&r, pt)) over = static_cast<int>(i);
  }
  if (over == t.shown && over >= 0) return;
  // Moves within the pending tool leave its timer running; restarting it would hold the tip back
  // for as long as the pointer moves.
  if (over == t.pending && over >= 0) return;
  // Noted before Pop clears shown. Going straight from a visible tip to another tool uses the
  // short reshow delay, 100 ms by default in place of 500.
  const bool wasShown = t.shown >= 0;
  Pop(h, t);
  if (over < 0) return;
  t.pending = over;
  SetTimer(h, kShowTimer, wasShown ? t.reshow : t.initial, nullptr);
}

// Places the tip 20 pixels below the pointer. SetWindowPos takes a child window's place in its
// parent's client coordinates, hence the conversion for WS_CHILD.
POINT Below(HWND h, POINT screen) {
  POINT at{screen.x, screen.y + 20};
  if (HWND parent = (StyleOf(h) & WS_CHILD) ? GetParent(h) : nullptr) ScreenToClient(parent, &at);
  return at;
}

LRESULT CALLBACK TooltipProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs before the state is looked up; a message that finds no state gets the default handling.
  KeepState<Tooltip>(h, message);
  Tooltip* t = Of(h);
  if (!t) return DefWindowProcA(h, message, wParam, lParam);
  auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
  switch (message) {
    case TTM_ADDTOOLA: {
      // A second tool with the same hwnd and id is refused, which keeps FindTool's answer unique.
      if (!info || FindTool(*t, info) >= 0) return FALSE;
      Tool tool;
      tool.flags = info->uFlags;
      tool.hwnd = info->hwnd;
      tool.id = info->uId;
      tool.rect = info->rect;
      tool.lParam = info->lParam;
      SetText(tool, *info);
      t->tools.push_back(std::move(tool));
      return TRUE;
    }
    case TTM_DELTOOLA: {
      int i = FindTool(*t, info);
      if (i < 0) return 0;
      // Popped while the index still points at the tool, so that TTN_POP reaches its owner.
      if (i == t->shown || i == t->pending) Pop(h, *t);
      t->tools.erase(t->tools.begin() + i);
      // The erase moves later tools down one place: a tip showing for tool 3 belongs to index 2
      // once tool 1 is gone.
      if (t->shown > i) --t->shown;
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      int i = FindTool(*t, info);
      if (i >= 0) t->tools[static_cast<size_t>(i)].rect = info->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      int i = FindTool(*t, info);
      if (i < 0) return 0;
      SetText(t->tools[static_cast<size_t>(i)], *info);
      if (i == t->shown) SetWindowTextA(h, t->tools[static_cast<size_t>(i)].text.c_str());
      return 0;
    }
    case TTM_GETTEXTA: {
      int i = FindTool(*t, info);
      if (i < 0 || !info->lpszText) return 0;
      const std::string& text = t->tools[static_cast<size_t>(i)].text;
      // The caller's buffer is wParam bytes when given, else 80 as the
      // oldest form of the message assumed.
      const size_t room = wParam ? static_cast<size_t>(wParam) : 80;
      // One byte is kept for the terminator, so a room of 80 takes at most 79 characters and a
      // longer text is cut.
      const size_t n = std::min(text.size(), room - 1);
      text.copy(info->lpszText, n);
      info->lpszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(t->tools.size());
    case TTM_GETTOOLINFOA:
    case TTM_GETCURRENTTOOLA: {
      int i = message == TTM_GETTOOLINFOA ? FindTool(*t, info) : t->shown;
      if (i < 0) return FALSE;
      // A null info is allowed for TTM_GETCURRENTTOOLA, which then just answers whether a tip is
      // showing.
      if (info) {
        const Tool& tool = t->tools[static_cast<size_t>(i)];
        info->uFlags = tool.flags;
        info->hwnd = tool.hwnd;
        info->uId = tool.id;
        info->rect = tool.rect;
        info->lParam = tool.lParam;
      }
      return TRUE;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(h, *t, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_ACTIVATE:
      t->active = wParam != 0;
      if (!t->active) Pop(h, *t);
      return 0;
    case TTM_TRACKPOSITION:
      t->track = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // The new place is stored in either case; a tracking tip that is showing follows at once,
      // and a later TTM_TRACKACTIVATE starts from it.
      if (t->shown >= 0 && (t->tools[static_cast<size_t>(t->shown)].flags & TTF_TRACK))
        Show(h, *t, t->shown, t->track);
      return 0;
    case TTM_TRACKACTIVATE: {
      int i = FindTool(*t, info);
      if (!wParam) {
        if (i >= 0 && i == t->shown) Pop(h, *t);
        return 0;
      }
      if (i >= 0 && (t->tools[static_cast<size_t>(i)].flags & TTF_TRACK)) Show(h, *t, i, t->track);
      return 0;
    }
    case TTM_POP:
      Pop(h, *t);
      return 0;
    case TTM_SETDELAYTIME: {
      const int ms = static_cast<short>(LOWORD(lParam));
      // A negative time asks for the default: 500 here, while autopop and reshow put in their own
      // 5000 and 100 below.
      const UINT value = ms < 0 ? 500 : static_cast<UINT>(ms);
      // Derives the three delays from one value: 500 gives 500 initial, 5000 autopop and 100
      // reshow.
      if (wParam == TTDT_AUTOMATIC) {
        t->initial = value;
        t->autopop = value * 10;
        t->reshow = value / 5;
      } else if (wParam == TTDT_INITIAL) {
        t->initial = value;
      } else if (wParam == TTDT_AUTOPOP) {
        t->autopop = ms < 0 ? 5000 : value;
      } else if (wParam == TTDT_RESHOW) {
        t->reshow = ms < 0 ? 100 : value;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_AUTOPOP ? t->autopop : wParam == TTDT_RESHOW ? t->reshow : t->initial;
    case TTM_SETTIPBKCOLOR:
      t->back = static_cast<COLORREF>(wParam);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      t->ink = static_cast<COLORREF>(wParam);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return t->back;
    case TTM_GETTIPTEXTCOLOR:
      return t->ink;
    case TTM_SETMARGIN:
      if (lParam) t->margin = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = t->margin;
      return 0;
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(t->font);
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Windows timers repeat until they are killed, and this one is meant to fire once.
        KillTimer(h, kShowTimer);
        const int i = t->pending;
        t->pending = -1;
        POINT cursor;
        // The tip goes where the pointer is now, which may differ from where the timer was
        // started.
        GetCursorPos(&cursor);
        if (i >= 0 && static_cast<size_t>(i) < t->tools.size()) Show(h, *t, i, Below(h, cursor));
      } else if (wParam == kPopTimer) {
        Pop(h, *t);
      }
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterTooltips() { RegisterControlClass(TOOLTIPS_CLASS, TooltipProc); }
// Its initialiser hands the registrar over during static initialisation, with no explicit call.
const bool registered = AddPlatformClassRegistrar(RegisterTooltips);

}  // namespace

bool TooltipLook(HWND tooltip, COLORREF& back, COLORREF& ink, RECT& margin, HFONT& font) {
  char cls[32] = "";
  GetClassNameA(tooltip, cls, sizeof cls);
  // The class name is compared first, so that only a tooltip's window has its state read as a
  // Tooltip. On false the output arguments stay untouched.
  Tooltip* t = lstrcmpi(cls, TOOLTIPS_CLASS) == 0 ? Of(tooltip) : nullptr;
  if (!t) return false;
  back = t->back;
  ink = t->ink;
  margin = t->margin;
  font = t->font;
  return true;
}

}  // namespace mfp::user
