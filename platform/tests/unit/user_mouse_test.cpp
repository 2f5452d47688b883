// The mouse without a pointer device: the cursor that mouse messages move,
// the per-thread WH_MOUSE hook, the UI script's mouse statements, and
// owner-drawn controls in pictures.
#include <string>
#include <thread>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/gdi.h"
#include "win/snapshot.h"
#include "win/thread.h"
#include "win/uiscript.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// Posted mouse messages stand in for a device here: Pump takes them off the thread's queue, Hook
// sees them as they are taken, and Listener gets what the hook lets through. Hook and Listener
// append text to global lists that the tests compare whole, so a list has to be emptied right
// before the input it is meant to cover. UI scripts feed the same route, with one pump after each
// step played. Painter takes Listener's place where the picture of a window is read back pixel by
// pixel.
std::vector<std::string> g_seen;
HHOOK g_hook = nullptr;
bool g_dropDowns = false;

// Notes the point in screen coordinates, while Listener notes client ones, so the two lists differ
// for the same message. The entry is written before the drop is decided, so a dropped message
// still appears in g_seen.
LRESULT CALLBACK Hook(int code, WPARAM message, LPARAM data) {
  const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(data);
  g_seen.push_back(std::to_string(message) + "@" + std::to_string(m->pt.x) + "," + std::to_string(m->pt.y));
  // A nonzero answer makes the queue discard the message, so DispatchMessageA never gets it.
  if (g_dropDowns && message == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(g_hook, code, message, data);
}

// The mouse messages a dialog procedure got, as "message x,y".
std::vector<std::string> g_heard;
INT_PTR CALLBACK Listener(HWND, UINT m, WPARAM, LPARAM l) {
  // The casts to short restore the sign: a y of -4 travels as 65532 in the high word and would be
  // noted as that number without them.
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST)
    g_heard.push_back(std::to_string(m) + " " + std::to_string(static_cast<short>(LOWORD(l))) + "," +
                      std::to_string(static_cast<short>(HIWORD(l))));
  return FALSE;
}

// Owner drawing: control 51 is filled red by its dialog.
INT_PTR CALLBACK Painter(HWND, UINT m, WPARAM, LPARAM l) {
  if (m != WM_DRAWITEM) return FALSE;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Far larger than control 51 on purpose: if the drawing were not clipped, the pixels tested
  // around the control would turn red.
  RECT all{-50, -50, 500, 500};  // drawing stays within the control
  FillRect(item->hDC, &all, red);
  DeleteObject(red);
  return TRUE;
}

class MouseTest : public UserFixture {
 protected:
  // Each call overwrites bytes_, so a test that makes two dialogs copies the first template if it
  // wants to keep it.
  HWND Make(DLGPROC proc) {
    bytes_ = TemplateBuilder("mouse", 200, 100)
                 .Item({"static", 50, 10, 10, 80, 40, SS_BLACKFRAME, ""})
                 .Item({"static", 51, 100, 10, 40, 20, SS_OWNERDRAW, ""})
                 .Bytes();
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, proc, 0);
    EXPECT_NE(d, nullptr);
    ShowWindow(d, SW_SHOW);
    return d;
  }
  // Returns as soon as the queue is empty, never waiting for input. The null window filter takes
  // messages for all windows of the calling thread.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  std::vector<BYTE> bytes_;
};

TEST_F(MouseTest, TheThreadsHookSeesMouseMessagesAsTheyAreTaken) {
  // A hook for every thread of the desktop does not exist here.
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, Hook, nullptr, 0), nullptr);
  // The thread id is valid here, so the null answer depends on the kind of hook alone.
  EXPECT_EQ(SetWindowsHookExA(4 /* WH_CALLWNDPROC */, Hook, nullptr, GetCurrentThreadId()), nullptr);

  HWND d = Make(Listener);
  g_hook = SetWindowsHookExA(WH_MOUSE, Hook, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  g_seen.clear();
  g_heard.clear();
  PostMessageA(d, WM_MOUSEMOVE, 0, MAKELPARAM(12, 7));
  PostMessageA(d, WM_COMMAND, 1234, 0);  // not the mouse: no hook call
  g_dropDowns = true;
  PostMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 7));
  Pump();
  // The flag must stay set until the pump is done, because the hook runs when a message is taken
  // and not when it is posted.
  g_dropDowns = false;
  // The posts carry client coordinates but the hook reports screen ones, so the expected text is
  // built from the converted point.
  POINT screen{12, 7};
  ClientToScreen(d, &screen);
  const std::string at = "@" + std::to_string(screen.x) + "," + std::to_string(screen.y);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"512" + at, "513" + at}));
  EXPECT_EQ(g_heard, (std::vector<std::string>{"512 12,7"}));  // the hook dropped the button
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, screen.x);
  EXPECT_EQ(cursor.y, screen.y);

  // Another thread's messages do not reach this thread's hook.
  g_seen.clear();
  // Messages go to the queue of the thread that created the window, so creating, pumping and
  // destroying all happen in here. The join ends the thread before g_seen is read.
  std::thread([] {
    HWND w = CreateWindowExA(0, mfp::test::kRecorderClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    PostMessageA(w, WM_MOUSEMOVE, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    DestroyWindow(w);
  }).join();
  EXPECT_TRUE(g_seen.empty());
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
  // The first call used the handle up, so a second one fails.
  EXPECT_FALSE(UnhookWindowsHookEx(g_hook));
  DestroyWindow(d);
}

TEST_F(MouseTest, ScriptsMoveDragAndRightDoubleClickTheMouse) {
  HWND d = Make(Listener);
  std::string error;
  auto script = mfp::UiScript::Parse("move 50 3 4\ndrag 50 10 20 30 -4\n", &error);
  ASSERT_TRUE(script) << error;
  g_heard.clear();
  HWND dialogs[1] = {d};
  while (script->NextStepAmong(dialogs, 1)) Pump();
  EXPECT_EQ(script->Error(), "");
  // The static passes them on to its dialog, in the dialog's pixels.
  POINT o{0, 0};
  // Script coordinates count from the control's corner; o is that corner in the dialog's client
  // area, which at() adds to each expected point.
  MapWindowPoints(GetDlgItem(d, 50), d, &o, 1);
  auto at = [&](UINT m, int x, int y) {
    return std::to_string(m) + " " + std::to_string(o.x + x) + "," + std::to_string(o.y + y);
  };
  // The drag runs from 10,20 to 30,-4 in four equal moves of +5,-6: 15,14, then 20,8, then 25,2,
  // then 30,-4. The button goes down after the move to the start and up at the end point.
  EXPECT_EQ(g_heard, (std::vector<std::string>{at(WM_MOUSEMOVE, 3, 4), at(WM_MOUSEMOVE, 10, 20),
                                               at(WM_LBUTTONDOWN, 10, 20), at(WM_MOUSEMOVE, 15, 14),
                                               at(WM_MOUSEMOVE, 20, 8), at(WM_MOUSEMOVE, 25, 2),
                                               at(WM_MOUSEMOVE, 30, -4), at(WM_LBUTTONUP, 30, -4)}));
  g_heard.clear();
  script = mfp::UiScript::Parse("right-double-click-at 50 6 -2\n", &error);
  ASSERT_TRUE(script) << error;
  while (script->NextStepAmong(dialogs, 1)) Pump();
  EXPECT_EQ(script->Error(), "");
  // The second press arrives as WM_RBUTTONDBLCLK instead of another WM_RBUTTONDOWN, and each press
  // has its own release.
  EXPECT_EQ(g_heard, (std::vector<std::string>{at(WM_MOUSEMOVE, 6, -2), at(WM_RBUTTONDOWN, 6, -2),
                                               at(WM_RBUTTONUP, 6, -2), at(WM_RBUTTONDBLCLK, 6, -2),
                                               at(WM_RBUTTONUP, 6, -2)}));
  for (const char* bad : {"drag 50 1 2 3\n", "move 50 x 2\n", "move 50 \"1\" 2\n", "right-double-click-at 50 1\n",
                          "right-double-click-at 50 \"1\" 2\n"})
    EXPECT_FALSE(mfp::UiScript::Parse(bad, &error)) << bad;
  DestroyWindow(d);
}

TEST_F(MouseTest, ModelessDialogsTakeTheStatementsOfTheOneNamed) {
  HWND first = Make(Listener);
  std::vector<BYTE> keep = bytes_;
  HWND second = Make(Listener);
  // Both dialogs come from the same template, so a new caption is what lets the script tell them
  // apart.
  SetWindowTextA(second, "other");
  std::string error;
  auto script = mfp::UiScript::Parse("set 50 \"one\"\ndialog \"other\"\nset 50 \"two\"\ndialog \"absent\"\n", &error);
  ASSERT_TRUE(script) << error;
  HWND dialogs[2] = {first, second};
  EXPECT_TRUE(script->NextStepAmong(dialogs, 2));  // to the first while none is named
  EXPECT_TRUE(script->NextStepAmong(dialogs, 2));
  EXPECT_TRUE(script->NextStepAmong(dialogs, 2));
  EXPECT_FALSE(script->NextStepAmong(dialogs, 2));  // no such dialog among them: nothing due
  char text[16];
  GetDlgItemTextA(first, 50, text, sizeof text);
  EXPECT_STREQ(text, "one");
  GetDlgItemTextA(second, 50, text, sizeof text);
  EXPECT_STREQ(text, "two");
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(MouseTest, OwnerDrawnControlsAreDrawnByTheirDialogInPictures) {
  HWND d = Make(Painter);
  mfp::WindowPicture picture;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &picture));
  RECT window, control;
  GetWindowRect(d, &window);
  GetWindowRect(GetDlgItem(d, 51), &control);
  auto pixel = [&](LONG x, LONG y) {
    // Turns a screen point into an offset of three bytes per pixel, rows from the top. With the
    // window at 100,50 and a width of 300, the point 103,51 gives (1 * 300 + 3) * 3 = 909.
    const size_t at = (static_cast<size_t>(y - window.top) * picture.width + (x - window.left)) * 3;
    return RGB(picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]);
  };
  EXPECT_EQ(pixel(control.left, control.top), RGB(255, 0, 0));
  // The right and bottom edges of a RECT are exclusive, so the last pixel inside is one less on
  // both axes.
  EXPECT_EQ(pixel(control.right - 1, control.bottom - 1), RGB(255, 0, 0));
  EXPECT_NE(pixel(control.right + 1, control.bottom + 1), RGB(255, 0, 0));  // nothing beyond it
  EXPECT_NE(pixel(control.left - 2, control.top), RGB(255, 0, 0));
  DestroyWindow(d);
}

}  // namespace
