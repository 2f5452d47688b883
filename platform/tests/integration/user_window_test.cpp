// Windows inside the process: classes, the messages of creation and
// destruction, parents and children, window longs, text, properties,
// geometry, visibility, focus and local FindWindow.
#include <cstring>
#include <string>
#include <thread>

#include "user_test_support.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/process.h"
#include "win/thread.h"

namespace {

using mfp::test::MessageLog;
using mfp::test::Recorded;
using mfp::test::UserFixture;
using mfp::test::kRecorderClass;

class WindowTest : public UserFixture {};

// ---- classes ---------------------------------------------------------------

TEST_F(WindowTest, ClassesAreFoundByNameAtomAndInstance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "LocalOne";
  ATOM local = RegisterClassA(&wc);
  ASSERT_GE(local, 0xC000);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  // A local class belongs to its instance; a global one is found for any.
  HINSTANCE other = reinterpret_cast<HINSTANCE>(0x5000);
  EXPECT_EQ(CreateWindowExA(0, "localone", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, other, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  wc.lpszClassName = "GlobalOne";
  wc.style = CS_GLOBALCLASS;
  ATOM global = RegisterClassA(&wc);
  ASSERT_NE(global, 0);
  HWND g = CreateWindowExA(0, "GLOBALONE", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, other, nullptr);
  ASSERT_NE(g, nullptr);

  HWND byAtom = CreateWindowExA(0, MAKEINTATOM(local), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(byAtom, nullptr);
  char name[32];
  EXPECT_EQ(GetClassNameA(byAtom, name, sizeof(name)), 8);
  EXPECT_STREQ(name, "LocalOne");
  EXPECT_EQ(GetClassNameA(byAtom, name, 4), 3);
  EXPECT_STREQ(name, "Loc");

  WNDCLASSA info{};
  EXPECT_EQ(GetClassInfoA(nullptr, "LOCALONE", &info), local);
  EXPECT_EQ(info.lpfnWndProc, &DefWindowProcA);
  EXPECT_EQ(GetClassLongA(byAtom, GCW_ATOM), local);

  EXPECT_FALSE(UnregisterClassA("LocalOne", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(byAtom);
  EXPECT_TRUE(UnregisterClassA("LocalOne", nullptr));
  EXPECT_FALSE(UnregisterClassA("LocalOne", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  DestroyWindow(g);
}

// ---- creation and destruction ----------------------------------------------

CREATESTRUCTA g_created;
std::string g_createdName;

LRESULT CALLBACK CreateCheckProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog::Get().Add(Recorded{hwnd, message, wParam, lParam});
  if (message == WM_CREATE) {
    g_created = *reinterpret_cast<CREATESTRUCTA*>(lParam);
    g_createdName = g_created.lpszName;
    char text[32];
    GetWindowTextA(hwnd, text, sizeof(text));  // WM_NCCREATE set it already
    g_createdName += std::string("|") + text;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, TopLevelCreationSendsItsMessagesInOrder) {
  RegisterProc("CreateCheck", CreateCheckProc);
  int param = 42;
  HWND h = CreateWindowExA(WS_EX_TOOLWINDOW, "CreateCheck", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200,
                           nullptr, nullptr, nullptr, &param);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MessageLog::Get().Messages(h),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                               WM_GETTEXT,  // the procedure's own GetWindowText
                               WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                               WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(g_created.lpCreateParams, &param);
  EXPECT_EQ(g_created.x, 10);
  EXPECT_EQ(g_created.y, 20);
  EXPECT_EQ(g_created.cx, 300);
  EXPECT_EQ(g_created.cy, 200);
  EXPECT_EQ(g_created.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
  EXPECT_STREQ(g_created.lpszClass, "CreateCheck");
  EXPECT_EQ(g_createdName, "Main|Main");
  // The window was not visible during creation and is now.
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  for (const Recorded& r : MessageLog::Get().Entries()) {
    if (r.message == WM_SIZE) {
      EXPECT_EQ(r.lParam, MAKELPARAM(292, 200 - 8 - 15));  // a tool window's caption
    }
  }
  DestroyWindow(h);
}

TEST_F(WindowTest, ChildCreationNotifiesItsParentsWithTheControlId) {
  HWND top = TopLevel();
  HWND mid = Child(top, 3);
  MessageLog::Get().Clear();
  HWND leaf = Child(mid, 7);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(MessageLog::Get().Messages(leaf),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                               WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  // WM_PARENTNOTIFY climbs the chain of children, with the new child's id.
  for (HWND parent : {mid, top}) {
    std::vector<Recorded> notes;
    for (const Recorded& r : MessageLog::Get().Entries()) {
      if (r.hwnd == parent && r.message == WM_PARENTNOTIFY) notes.push_back(r);
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, MAKEWPARAM(WM_CREATE, 7));
    EXPECT_EQ(notes[0].lParam, reinterpret_cast<LPARAM>(leaf));
  }
  MessageLog::Get().Clear();
  HWND quiet = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kRecorderClass, "", WS_CHILD, 0, 0, 1, 1, mid,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(MessageLog::Get().Messages(mid, {WM_PARENTNOTIFY}).empty());

  EXPECT_EQ(GetParent(leaf), mid);
  EXPECT_EQ(GetDlgItem(mid, 7), leaf);
  EXPECT_EQ(GetDlgItem(top, 7), nullptr);  // direct children only
  EXPECT_EQ(GetDlgCtrlID(leaf), 7);
  EXPECT_EQ(GetWindowLongPtrA(leaf, GWLP_ID), 7);
  EXPECT_EQ(GetWindow(mid, GW_CHILD), leaf);  // children keep creation order
  EXPECT_EQ(GetWindow(leaf, GW_HWNDNEXT), quiet);
  EXPECT_EQ(GetWindow(quiet, GW_HWNDPREV), leaf);
  EXPECT_TRUE(IsChild(top, leaf));
  EXPECT_FALSE(IsChild(leaf, top));
  EXPECT_EQ(GetAncestor(leaf, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(top), nullptr);
  std::vector<HWND> all;
  EnumChildWindows(top, [](HWND h, LPARAM out) {
    reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  EXPECT_EQ(all, (std::vector<HWND>{mid, leaf, quiet}));  // depth first, in child order
  DestroyWindow(top);
}

LRESULT g_ncCreateAnswer;
LRESULT g_createAnswer;

LRESULT CALLBACK RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  mfp::test::RecordingProc(hwnd, message, wParam, lParam);
  if (message == WM_NCCREATE) return g_ncCreateAnswer;
  if (message == WM_CREATE) return g_createAnswer;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, RefusedCreationsLeaveNoWindow) {
  RegisterProc("Refusing", RefusingProc);
  struct Case {
    LRESULT ncCreate, create;
    std::vector<UINT> messages;
  } cases[] = {
      {FALSE, 0, {WM_NCCREATE, WM_NCDESTROY}},
      {TRUE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    MessageLog::Get().Clear();
    g_ncCreateAnswer = c.ncCreate;
    g_createAnswer = c.create;
    EXPECT_EQ(CreateWindowExA(0, "Refusing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(MessageLog::Get().Messages(), c.messages);
    HWND created = MessageLog::Get().Entries().front().hwnd;
    EXPECT_FALSE(IsWindow(created));
    EXPECT_EQ(FindWindowA("Refusing", nullptr), nullptr);
  }
  EXPECT_TRUE(UnregisterClassA("Refusing", nullptr));  // no window of it is left
  EXPECT_EQ(CreateWindowExA(0, kRecorderClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

TEST_F(WindowTest, DestructionReachesOwnedWindowsThenParentsBeforeChildren) {
  HWND top = TopLevel("top", WS_OVERLAPPEDWINDOW);
  HWND c1 = Child(top, 1);
  HWND grandchild = Child(c1, 11);
  HWND c2 = Child(top, 2);
  HWND owned = CreateWindowExA(0, kRecorderClass, "owned", WS_POPUP, 0, 0, 1, 1, grandchild, nullptr, nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);  // the owner is the top-level window
  EXPECT_EQ(GetParent(owned), top);            // a popup's parent is its owner
  SetTimer(c2, 1, 1000, nullptr);
  SetPropA(c2, "p", reinterpret_cast<HANDLE>(1));
  MessageLog::Get().Clear();

  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : MessageLog::Get().Entries()) {
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
  }
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                       {owned, WM_NCDESTROY},
                                                       {top, WM_DESTROY},
                                                       {c1, WM_DESTROY},
                                                       {grandchild, WM_DESTROY},
                                                       {c2, WM_DESTROY},
                                                       {grandchild, WM_NCDESTROY},
                                                       {c1, WM_NCDESTROY},
                                                       {c2, WM_NCDESTROY},
                                                       {top, WM_NCDESTROY}}));
  for (HWND h : {top, c1, grandchild, c2, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetPropA(c2, "p"), nullptr);
  EXPECT_FALSE(KillTimer(c2, 1));
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, OnlyTheOwnerThreadDestroysAndWindowsEndWithTheirThread) {
  HWND mine = TopLevel();
  BOOL destroyed = TRUE;
  DWORD error = 0;
  HWND theirs = nullptr;
  std::thread([&] {
    destroyed = DestroyWindow(mine);
    error = GetLastError();
    theirs = TopLevel("theirs");
  }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(mine));
  ASSERT_NE(theirs, nullptr);
  EXPECT_FALSE(IsWindow(theirs));  // gone with its thread
  EXPECT_EQ(SendMessageA(theirs, WM_USER, 0, 0), 0);
  EXPECT_EQ(FindWindowA(kRecorderClass, "theirs"), nullptr);
  DestroyWindow(mine);
}

TEST_F(WindowTest, SetParentMovesAWindowBetweenParentsAndTheTopLevel) {
  HWND a = TopLevel("a");
  HWND b = TopLevel("b");
  HWND child = Child(a, 4);
  SetWindowTextA(child, "moving");
  EXPECT_EQ(SetParent(child, b), a);
  EXPECT_EQ(GetParent(child), b);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  EXPECT_EQ(GetDlgItem(b, 4), child);
  EXPECT_EQ(SetParent(child, nullptr), b);  // top-level now, and found as such
  EXPECT_EQ(FindWindowA(kRecorderClass, "moving"), child);
  EXPECT_EQ(SetParent(child, GetDesktopWindow()), GetDesktopWindow());
  EXPECT_EQ(SetParent(a, child), GetDesktopWindow());
  EXPECT_EQ(SetParent(child, a), nullptr);  // a window cannot go inside its own child
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DestroyWindow(child);
  EXPECT_FALSE(IsWindow(a));  // it was a's parent
  DestroyWindow(b);
}

// ---- window longs ----------------------------------------------------------

LRESULT CALLBACK UpperTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "previous"));
  if (message == WM_GETTEXT && wParam > 0) {
    LRESULT n = CallWindowProcA(previous, hwnd, message, wParam, lParam);
    for (LRESULT i = 0; i < n; ++i) reinterpret_cast<char*>(lParam)[i] &= ~0x20;
    return n;
  }
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, WindowLongsKeepPointerSizedValuesAndCutThe32BitForms) {
  HWND h = TopLevel("abc");
  const LONG_PTR wide = static_cast<LONG_PTR>(0x123456789ABCDEF0ull);
  struct Case {
    int index;
    bool narrowAllowed;
    LONG_PTR afterNarrowWrite;  // an extra-byte write of 4 bytes leaves the upper half
  } cases[] = {{GWLP_USERDATA, true, -5},
               {0, true, static_cast<LONG_PTR>(0x12345678FFFFFFFBull)},
               {8, true, static_cast<LONG_PTR>(0x12345678FFFFFFFBull)},
               {GWLP_WNDPROC, false, 0},
               {GWLP_HINSTANCE, false, 0}};
  for (const Case& c : cases) {
    LONG_PTR before = GetWindowLongPtrA(h, c.index);
    SetWindowLongPtrA(h, c.index, wide);
    EXPECT_EQ(GetWindowLongPtrA(h, c.index), wide) << c.index;
    SetLastError(0);
    LONG narrow = GetWindowLongA(h, c.index);
    if (c.narrowAllowed) {
      EXPECT_EQ(narrow, static_cast<LONG>(0x9ABCDEF0u)) << c.index;
      EXPECT_EQ(SetWindowLongA(h, c.index, -5), static_cast<LONG>(0x9ABCDEF0u));
      EXPECT_EQ(GetWindowLongA(h, c.index), -5) << c.index;
      EXPECT_EQ(GetWindowLongPtrA(h, c.index), c.afterNarrowWrite) << c.index;
    } else {
      EXPECT_EQ(narrow, 0);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.index;
      EXPECT_EQ(SetWindowLongA(h, c.index, 1), 0);
      EXPECT_EQ(GetWindowLongPtrA(h, c.index), wide) << c.index;  // unchanged
    }
    SetWindowLongPtrA(h, c.index, before);
  }
  // The class asked for 16 extra bytes: an 8-byte value at 12 does not fit.
  EXPECT_EQ(SetWindowLongPtrA(h, 12, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(SetWindowLongA(h, 12, 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // 0 was the old value
  EXPECT_EQ(GetWindowLongA(h, 12), 7);

  // Subclassing: the new procedure calls the old one.
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpperTextProc)));
  EXPECT_EQ(old, &mfp::test::RecordingProc);
  SetPropA(h, "previous", reinterpret_cast<HANDLE>(old));
  char text[8];
  EXPECT_EQ(GetWindowTextA(h, text, sizeof(text)), 3);
  EXPECT_STREQ(text, "ABC");
  DestroyWindow(h);
}

TEST_F(WindowTest, StyleChangesAreAnnounced) {
  HWND h = TopLevel();
  DWORD style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  MessageLog::Get().Clear();
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style | WS_VSCROLL))), style);
  EXPECT_EQ(MessageLog::Get().Messages(h), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(MessageLog::Get().Entries()[0].wParam, static_cast<WPARAM>(GWL_STYLE));
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL);
  DestroyWindow(h);
}

// ---- text and properties ---------------------------------------------------

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
  HWND h = TopLevel("first");
  MessageLog::Get().Clear();
  EXPECT_TRUE(SetWindowTextA(h, "second title"));
  char text[64];
  EXPECT_EQ(GetWindowTextA(h, text, sizeof(text)), 12);
  EXPECT_STREQ(text, "second title");
  EXPECT_EQ(GetWindowTextLengthA(h), 12);
  EXPECT_EQ(GetWindowTextA(h, text, 4), 3);
  EXPECT_STREQ(text, "sec");
  EXPECT_EQ(MessageLog::Get().Messages(h),
            (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}));
  EXPECT_EQ(MessageLog::Get().Entries()[1].wParam, sizeof(text));
  EXPECT_EQ(FindWindowA(kRecorderClass, "SECOND TITLE"), h);
  EXPECT_EQ(FindWindowA(kRecorderClass, "first"), nullptr);
  EXPECT_TRUE(SetWindowTextA(h, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(h), 0);
  DestroyWindow(h);
}

TEST_F(WindowTest, PropertiesAreKeptByNameWithoutCaseOrByAtom) {
  HWND h = TopLevel();
  HANDLE a = reinterpret_cast<HANDLE>(0x1111), b = reinterpret_cast<HANDLE>(0x2222);
  EXPECT_TRUE(SetPropA(h, "Data", a));
  EXPECT_TRUE(SetPropA(h, MAKEINTATOM(0xC123), b));
  EXPECT_EQ(GetPropA(h, "DATA"), a);
  EXPECT_EQ(GetPropA(h, MAKEINTATOM(0xC123)), b);
  EXPECT_EQ(GetPropA(h, "other"), nullptr);
  EXPECT_EQ(RemovePropA(h, "data"), a);
  EXPECT_EQ(GetPropA(h, "Data"), nullptr);
  EXPECT_EQ(RemovePropA(h, "data"), nullptr);
  EXPECT_FALSE(SetPropA(nullptr, "x", a));
  DestroyWindow(h);
}

// ---- geometry ----------------------------------------------------------------

TEST_F(WindowTest, RectanglesFollowFramesAndParents) {
  HWND top = TopLevel("top", WS_OVERLAPPEDWINDOW);  // thick frame 4, caption 19
  HWND child = Child(top, 1, WS_CHILD | WS_BORDER);
  RECT r;
  ASSERT_TRUE(GetWindowRect(top, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 310);
  EXPECT_EQ(r.bottom, 220);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 292);
  EXPECT_EQ(r.bottom, 200 - 8 - 19);
  GetWindowRect(child, &r);  // the parent's client area starts at (14, 43)
  EXPECT_EQ(r.left, 19);
  EXPECT_EQ(r.top, 49);
  EXPECT_EQ(r.right, 69);
  EXPECT_EQ(r.bottom, 89);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 48);
  EXPECT_EQ(r.bottom, 38);

  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 50);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 7);
  POINT q{1, 1};
  MapWindowPoints(child, top, &q, 1);
  EXPECT_EQ(q.x, 7);
  EXPECT_EQ(q.y, 8);

  RECT want{0, 0, 292, 173};
  AdjustWindowRectEx(&want, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(want.right - want.left, 300);
  EXPECT_EQ(want.bottom - want.top, 200);

  MessageLog::Get().Clear();
  ASSERT_TRUE(MoveWindow(child, 1, 2, 30, 40, TRUE));
  EXPECT_EQ(MessageLog::Get().Messages(child),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
  for (const Recorded& e : MessageLog::Get().Entries()) {
    if (e.message == WM_SIZE) {
      EXPECT_EQ(e.lParam, MAKELPARAM(28, 38));
    } else if (e.message == WM_MOVE) {
      EXPECT_EQ(e.lParam, MAKELPARAM(2, 3));
    }
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  ASSERT_TRUE(GetWindowPlacement(child, &wp));
  EXPECT_EQ(wp.rcNormalPosition.left, 1);
  EXPECT_EQ(wp.rcNormalPosition.bottom, 42);
  DestroyWindow(top);
}

TEST_F(WindowTest, ZOrderFollowsSetWindowPos) {
  HWND top = TopLevel();
  HWND a = Child(top, 1), b = Child(top, 2), c = Child(top, 3);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
  SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  HWND second = TopLevel("second");
  EXPECT_EQ(GetTopWindow(nullptr), second);  // a new top-level window goes in front
  DestroyWindow(second);
  DestroyWindow(top);
}

// ---- visibility, enabling, focus -------------------------------------------

TEST_F(WindowTest, VisibilityAndEnablingAnswerThePreviousState) {
  HWND top = TopLevel();
  HWND child = Child(top, 1);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(top));

  MessageLog::Get().Clear();
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE));  // no change, no message
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));
  std::vector<Recorded> enables;
  for (const Recorded& r : MessageLog::Get().Entries()) {
    if (r.message == WM_ENABLE) enables.push_back(r);
  }
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
  DestroyWindow(top);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
  HWND top = TopLevel();
  HWND a = Child(top, 1), b = Child(top, 2);
  SetFocus(a);
  EXPECT_EQ(GetActiveWindow(), top);  // focusing a child activates its window
  MessageLog::Get().Clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  std::vector<Recorded> e = MessageLog::Get().Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].hwnd, a);
  EXPECT_EQ(e[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(e[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(e[1].hwnd, b);
  EXPECT_EQ(e[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(e[1].wParam, reinterpret_cast<WPARAM>(a));
  EnableWindow(b, FALSE);  // a disabled window loses the focus
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(top);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

// The first ShowWindow of a program takes the show state its starter gave.
TEST_F(WindowTest, FirstShowWindowTakesTheStartersShowState) {
  struct Case {
    bool give;
    WORD show;
    DWORD exitCode;  // first window visible: 1, second: 2
  } cases[] = {{true, SW_HIDE, 2}, {true, SW_SHOWNORMAL, 3}, {false, 0, 3}};
  for (const Case& c : cases) {
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    if (c.give) {
      si.dwFlags = STARTF_USESHOWWINDOW;
      si.wShowWindow = c.show;
    }
    PROCESS_INFORMATION pi{};
    char line[] = "user_peer show";
    ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, c.exitCode) << c.show;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

// ---- finding -----------------------------------------------------------------

TEST_F(WindowTest, FindWindowMatchesClassAndTitleWithoutCase) {
  HWND one = TopLevel("Alpha");
  HWND two = TopLevel("Beta");
  HWND kid = Child(two, 5);
  SetWindowTextA(kid, "Alpha");
  EXPECT_EQ(FindWindowA(kRecorderClass, "alpha"), one);  // children are not searched
  EXPECT_EQ(FindWindowA(nullptr, "BETA"), two);
  EXPECT_EQ(FindWindowA(kRecorderClass, nullptr), two);  // the front one
  EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(nullptr, two, kRecorderClass, nullptr), one);
  EXPECT_EQ(FindWindowExA(two, nullptr, nullptr, "ALPHA"), kid);
  EXPECT_EQ(FindWindowExA(two, kid, nullptr, nullptr), nullptr);
  ATOM atom = static_cast<ATOM>(GetClassLongA(one, GCW_ATOM));
  EXPECT_EQ(FindWindowA(MAKEINTATOM(atom), "Alpha"), one);
  DestroyWindow(one);
  DestroyWindow(two);
}

}  // namespace
