// Tooltips: tools and their texts, the delayed tip of relayed mouse moves,
// tracking tips, and the tip in a picture.
#include <string>
#include <thread>

#include "dialog_template_builder.h"
#include "user_test_support.h"
#include "win/commctrl.h"
#include "win/snapshot.h"
#include "win/system.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

// Gives each test a fresh visible dialog with two buttons, 40 and 41, and an empty popup tooltip
// owned by that dialog. Tests add the tools themselves.
class TooltipTest : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    bytes_ = TemplateBuilder("tips", 200, 100)
                 .Item({"button", 40, 10, 10, 50, 14, 0, "First"})
                 .Item({"button", 41, 70, 10, 50, 14, 0, "Second"})
                 .Bytes();
    dialog_ = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
    // IsWindowVisible also asks a window's parents, so a child tooltip could not count as visible
    // inside a hidden dialog.
    ShowWindow(dialog_, SW_SHOW);
    // Created with no size: the tooltip takes its size from the text once it is shown.
    tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, dialog_, nullptr, nullptr,
                           nullptr);
    ASSERT_NE(tip_, nullptr);
  }
  void TearDown() override {
    // The tooltip goes first because destroying the dialog also destroys the windows it owns,
    // which would leave tip_ a dead handle.
    DestroyWindow(tip_);
    DestroyWindow(dialog_);
    UserFixture::TearDown();
  }
  // With TTF_IDISHWND the tool is identified by the button's window handle in uId, together with
  // hwnd. lpszText is an input when adding or updating a tool, but the output buffer for
  // TTM_GETTEXTA, hence the plain char pointer.
  TOOLINFOA Tool(int id, const char* text) {
    TOOLINFOA t{};
    t.cbSize = sizeof t;
    t.uFlags = TTF_IDISHWND;
    t.hwnd = dialog_;
    t.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, id));
    t.lpszText = const_cast<char*>(text);
    return t;
  }
  // A mouse move over control `id` relayed to the tooltip.
  void Relay(int id, UINT message = WM_MOUSEMOVE) {
    // The message carries the point (5, 5) in the button's client pixels, and the real cursor is
    // put on the same spot in screen pixels, so that both agree when the tip is placed.
    MSG msg{GetDlgItem(dialog_, id), message, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    POINT p{5, 5};
    ClientToScreen(msg.hwnd, &p);
    SetCursorPos(p.x, p.y);
    // Sent and not posted, since msg lives on this stack frame and its pointer is good only during
    // the call.
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  // Runs the thread's messages until the tip's timers had their turn.
  void Pump(DWORD ms) {
    // The signed difference keeps the wait right when the tick count wraps: with until = 5 and a
    // current tick of 0xFFFFFFFB, it is 10 and the loop goes on.
    const DWORD until = GetTickCount() + ms;
    MSG msg;
    while (static_cast<int>(until - GetTickCount()) > 0) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      // The pause keeps the loop from spinning; the drain after the loop picks up a timer that
      // fell due during the last pause.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  std::string Text() {
    char text[64] = "";
    GetWindowTextA(tip_, text, sizeof text);
    return text;
  }

  std::vector<BYTE> bytes_;
  HWND dialog_ = nullptr, tip_ = nullptr;
};

TEST_F(TooltipTest, ToolsKeepTheirTexts) {
  TOOLINFOA first = Tool(40, "Open the file"), second = Tool(41, "Save it");
  ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&first)));
  ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&second)));
  // The refusal leaves the count at two, as the next line checks.
  EXPECT_FALSE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&first)));  // the same tool twice
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);

  char buffer[8];
  TOOLINFOA ask = Tool(40, buffer);
  // wParam is the room in bytes: 8 hold 7 characters and the closing zero, and the result counts
  // only the characters.
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&ask)), 7);
  EXPECT_STREQ(buffer, "Open th");  // cut to the caller's buffer
  TOOLINFOA change = Tool(41, "Save all");
  // Tool 41 is found by its handles, and only its text is replaced.
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&change));
  char again[32];
  TOOLINFOA ask2 = Tool(41, again);
  SendMessageA(tip_, TTM_GETTEXTA, sizeof again, reinterpret_cast<LPARAM>(&ask2));
  EXPECT_STREQ(again, "Save all");
  SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(TooltipTest, ARestingCursorShowsTheTipAndAButtonHidesIt) {
  TOOLINFOA first = Tool(40, "Open the file"), second = Tool(41, "Save it");
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&second));
  // A delay of 20 ms against a pump of 80 ms leaves room for a slow machine while keeping the test
  // short.
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 20);

  // No messages are dispatched between this call and the next check, so a timer cannot have shown
  // the tip yet.
  Relay(40);
  EXPECT_FALSE(IsWindowVisible(tip_));  // not before the delay
  Pump(80);
  ASSERT_TRUE(IsWindowVisible(tip_));
  EXPECT_EQ(Text(), "Open the file");
  // The tip lies below the cursor, as large as its text and the margins.
  RECT r, button;
  GetWindowRect(tip_, &r);
  GetWindowRect(GetDlgItem(dialog_, 40), &button);
  EXPECT_EQ(r.left, button.left + 5);
  // 5 is the cursor's offset inside the button, 20 the distance the tip keeps below the cursor.
  EXPECT_EQ(r.top, button.top + 5 + 20);
  EXPECT_GT(r.right - r.left, 20);

  // The tip must vanish within the relayed call itself, as nothing is pumped before the check.
  Relay(40, WM_LBUTTONDOWN);
  EXPECT_FALSE(IsWindowVisible(tip_));

  // Another tool: its own text after the delay.
  Relay(41);
  Pump(80);
  EXPECT_TRUE(IsWindowVisible(tip_));
  EXPECT_EQ(Text(), "Save it");
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(tip_));
  Relay(40);
  // The same wait that showed the tips above; without it the missing tip would prove nothing.
  Pump(80);
  EXPECT_FALSE(IsWindowVisible(tip_));  // an inactive tooltip shows nothing
}

TEST_F(TooltipTest, ATrackingTipShowsWhereItIsPutInItsColours) {
  // A child tooltip (as a dialog's own label) placed in its parent's
  // client pixels.
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASS, "", WS_CHILD, 0, 0, 0, 0, dialog_, nullptr, nullptr, nullptr);
  TOOLINFOA t{};
  t.cbSize = sizeof t;
  // TTF_TRACK makes the tip follow messages and not the cursor, and TTF_ABSOLUTE puts it exactly
  // at the given point. uId stays 0, as no control belongs to this tool.
  t.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  t.hwnd = dialog_;
  t.lpszText = const_cast<char*>("Curves");
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&t)));
  SendMessageA(tip, TTM_SETTIPBKCOLOR, RGB(255, 255, 0), 0);
  SendMessageA(tip, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 0), 0);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 255, 0)));
  // The position is set before activation, so the tip is already in place when it first appears.
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(30, 40));
  SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&t));
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT r;
  GetWindowRect(tip, &r);
  // The rectangle is converted as two points, from screen to the dialog's client pixels.
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);

  // In the dialog's picture: the yellow label with its black border.
  mfp::WindowPicture picture;
  ASSERT_TRUE(mfp::DrawWindowPicture(dialog_, &picture));
  POINT origin{0, 0};
  ClientToScreen(dialog_, &origin);
  RECT window;
  GetWindowRect(dialog_, &window);
  // The picture starts at the window's corner, not the client area's, so the offset between them
  // is added. If the client area began 3 right of and 22 below the corner, client (30, 40) would
  // be picture (33, 62), at byte (62 * width + 33) * 3.
  auto pixel = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y + origin.y - window.top) * picture.width + x + origin.x - window.left) * 3;
    return RGB(picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]);
  };
  EXPECT_EQ(pixel(30, 40), RGB(0, 0, 0));                 // the border
  // r.right is exclusive: column r.right - 1 is the border, so r.right - 2 is the last one inside
  // it.
  EXPECT_EQ(pixel(r.right - 2, r.top + 1), RGB(255, 255, 0));  // inside, past the text
  SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&t));
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(tip);
}

}  // namespace
