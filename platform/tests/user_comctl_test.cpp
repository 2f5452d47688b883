// Progress bars, track bars and up-down controls: ranges, positions, steps
// and what a user's step tells the parent.
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/commctrl.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// The scroll and notify messages a dialog gets, as "message:code:pos".
std::vector<std::string>* heard = nullptr;
// While true, Listener answers a step notice with nonzero, which tells the up-down control to drop
// the step.
bool refuseSteps = false;
// Records only while heard points at a vector, so a test chooses which messages count. Scroll
// messages are recorded and still passed on to DefDlgProcA.
LRESULT CALLBACK Listener(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (heard && (m == WM_HSCROLL || m == WM_VSCROLL))
    heard->push_back(std::string(m == WM_HSCROLL ? "h" : "v") + ":" + std::to_string(LOWORD(w)) + ":" +
                     std::to_string(static_cast<short>(HIWORD(w))));
  // The lParam of every WM_NOTIFY begins with an NMHDR, so the code can be checked before the
  // pointer is taken for an NMUPDOWN.
  if (heard && m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) {
    auto* n = reinterpret_cast<NMUPDOWN*>(l);
    heard->push_back("delta:" + std::to_string(n->iPos) + ":" + std::to_string(n->iDelta));
    return refuseSteps;
  }
  return DefDlgProcA(h, m, w, l);
}

class CommonControlTest : public UserFixture {
 protected:
  HWND Dialog() {
    // The tests find the controls by the ids 30 to 33. The up-down control must follow the edit
    // directly, because UDS_AUTOBUDDY takes the window just before it as the buddy.
    bytes_ = TemplateBuilder("common", 200, 100)
                 .Item({PROGRESS_CLASS, 30, 5, 5, 100, 10, 0, ""})
                 .Item({TRACKBAR_CLASS, 31, 5, 20, 100, 15, 0, ""})
                 .Item({"edit", 32, 5, 40, 40, 12, 0, "7"})
                 .Item({UPDOWN_CLASS, 33, 45, 40, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT, ""})
                 .Bytes();
    HWND d = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    EXPECT_NE(d, nullptr) << mfp::LastDialogError();
    // Replaces the whole window procedure once the dialog exists, so messages sent during creation
    // do not reach Listener.
    SetWindowLongPtrA(d, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Listener));
    return d;
  }
  std::vector<BYTE> bytes_;
};

TEST_F(CommonControlTest, ProgressBarsKeepWithinTheirRange) {
  HWND d = Dialog();
  HWND p = GetDlgItem(d, 30);
  // The rows build on each other: pos is the position after the row and the start of the next one.
  // A step of 10 from 95 makes 105, which wraps to 5. The new range 10 to 20 then pulls 5 up to
  // 10, and a step of 3 from 20 wraps to 13.
  struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    int pos;
  } steps[] = {
      {PBM_GETPOS, 0, 0, 0, 0},           {PBM_SETPOS, 50, 0, 0, 50},    {PBM_DELTAPOS, 70, 0, 50, 100},
      {PBM_SETPOS, 95, 0, 100, 95},       {PBM_STEPIT, 0, 0, 95, 5},     // past the top: on from the bottom
      {PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 100), 10},        {PBM_SETPOS, 99, 0, 10, 20},
      {PBM_SETSTEP, 3, 0, 10, 20},        {PBM_STEPIT, 0, 0, 20, 13},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.message) + " " + std::to_string(s.wParam));
    EXPECT_EQ(SendMessageA(p, s.message, s.wParam, s.lParam), s.answer);
    EXPECT_EQ(SendMessageA(p, PBM_GETPOS, 0, 0), s.pos);
  }
  PBRANGE r{};
  EXPECT_EQ(SendMessageA(p, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r)), 10);
  EXPECT_EQ(r.iHigh, 20);
  DestroyWindow(d);
}

TEST_F(CommonControlTest, TrackBarKeysMoveAndTellTheParent) {
  HWND d = Dialog();
  HWND t = GetDlgItem(d, 31);
  SendMessageA(t, TBM_SETRANGE, TRUE, MAKELONG(0, 50));
  SendMessageA(t, TBM_SETPAGESIZE, 0, 10);
  SendMessageA(t, TBM_SETPOS, TRUE, 45);
  std::vector<std::string> got;
  heard = &got;
  for (WPARAM key : {VK_RIGHT, VK_NEXT, VK_HOME, VK_PRIOR}) SendMessageA(t, WM_KEYDOWN, key, 0);
  // Cleared before got goes out of scope, since Listener would otherwise write to a dead vector.
  heard = nullptr;
  // Each key sends its own code and then 8, the end of tracking. The position goes 45, 46, 50 (not
  // 56), 0, 0.
  EXPECT_EQ(got, (std::vector<std::string>{"h:1:0", "h:8:0", "h:3:0", "h:8:0", "h:6:0", "h:8:0", "h:2:0", "h:8:0"}));
  EXPECT_EQ(SendMessageA(t, TBM_GETPOS, 0, 0), 0);  // Page Up at the bottom stays there
  SendMessageA(t, TBM_SETPOS, TRUE, 99);
  EXPECT_EQ(SendMessageA(t, TBM_GETPOS, 0, 0), 50);
  DestroyWindow(d);
}

TEST_F(CommonControlTest, UpDownStepsItsBuddy) {
  HWND d = Dialog();
  HWND u = GetDlgItem(d, 33);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(u, UDM_GETBUDDY, 0, 0)), GetDlgItem(d, 32));
  EXPECT_EQ(SendMessageA(u, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));  // Windows' inverted default
  SendMessageA(u, UDM_SETRANGE, 0, MAKELONG(9, 1));                  // max 9, min 1
  std::vector<std::string> got;
  heard = &got;
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);  // 7 read from the buddy, up to 8
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(u, WM_KEYDOWN, VK_UP, 0);  // stops at the maximum
  refuseSteps = true;
  SendMessageA(u, WM_KEYDOWN, VK_DOWN, 0);  // the parent refuses
  // The flag is shared by the whole file and would make later tests refuse steps too.
  refuseSteps = false;
  heard = nullptr;
  // The notice carries the position before the step. At 9 an upward step is still announced and
  // scrolled, but the refused step has no scroll message after it.
  EXPECT_EQ(got, (std::vector<std::string>{"delta:7:1", "v:4:8", "delta:8:1", "v:4:9", "delta:9:1", "v:4:9",
                                           "delta:9:-1"}));
  char text[16];
  GetDlgItemTextA(d, 32, text, sizeof text);
  EXPECT_STREQ(text, "9");
  SetDlgItemTextA(d, 32, "3");  // the user typed: the buddy's number is the position
  EXPECT_EQ(LOWORD(SendMessageA(u, UDM_GETPOS, 0, 0)), 3);
  EXPECT_EQ(SendMessageA(u, UDM_SETPOS, 0, MAKELONG(50, 0)), 3);
  GetDlgItemTextA(d, 32, text, sizeof text);
  EXPECT_STREQ(text, "9");  // kept within the range
  DestroyWindow(d);
}

}  // namespace
