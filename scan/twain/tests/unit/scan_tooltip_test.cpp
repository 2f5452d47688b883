// The adjustment buttons' tooltip: when it shows, where, and what removes
// it; its font by code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "scan_tooltip.h"
#include "test_support.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/thread.h"

namespace {

class TooltipTracking : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    mfp::test::TemplateBuilder b("Flatbed Scanner", 150, 100);
    for (int i = 0; i < 6; ++i) b.Item({"button", 753 + i, 6 + 23 * i, 10, 20, 20, BS_OWNERDRAW, ""});
    bytes_ = b.Bytes();
    dialog_ = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
  }
  void TearDown() override {
    RemoveTooltip();
    DestroyWindow(dialog_);
    RootFixture::TearDown();
  }
  // The screen point `dx`, `dy` into button `id`.
  POINT Over(int id, int dx = 4, int dy = 4) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog_, id), &r);
    return POINT{r.left + dx, r.top + dy};
  }
  std::string Shown() {
    HWND tip = Tooltip().window;
    if (!tip || !IsWindowVisible(tip)) return "";
    char text[64] = "";
    GetWindowTextA(tip, text, sizeof text);
    return text;
  }
  std::vector<BYTE> bytes_;
  HWND dialog_ = nullptr;
};

TEST_F(TooltipTracking, CurvesAfterSixHundredMillisecondsAndAPressRemovesIt) {
  TrackTooltipAt(dialog_, 1000, Over(755), true);
  EXPECT_EQ(Shown(), "");
  TrackTooltipAt(dialog_, 1599, Over(755), true);
  EXPECT_EQ(Shown(), "");
  TrackTooltipAt(dialog_, 1600, Over(755), true);
  EXPECT_EQ(Shown(), "Curves");
  HWND tip = Tooltip().window;
  TrackTooltipAt(dialog_, 1700, Over(755, 6, 6), true);
  EXPECT_EQ(Tooltip().window, tip);  // the same button keeps its tip

  // A press anywhere (through the thread's mouse hook) removes it.
  InstallMouseFilter();
  PostMessageA(dialog_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(Tooltip().window, nullptr);
  TrackTooltipAt(dialog_, 3000, Over(755), true);
  TrackTooltipAt(dialog_, 4000, Over(755), true);
  EXPECT_EQ(Shown(), "");  // not while the button is down
  PostMessageA(dialog_, WM_LBUTTONUP, 0, 0);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  RemoveMouseFilter();

  // Another button starts its own wait; another active window hides it.
  TrackTooltipAt(dialog_, 5000, Over(753), true);
  TrackTooltipAt(dialog_, 5600, Over(753), true);
  EXPECT_EQ(Shown(), "Brightness/Contrast");
  TrackTooltipAt(dialog_, 5700, Over(754), true);
  EXPECT_EQ(Shown(), "");
  TrackTooltipAt(dialog_, 6300, Over(754), true);
  EXPECT_EQ(Shown(), "Sharp");
  TrackTooltipAt(dialog_, 6400, Over(754), false);
  EXPECT_EQ(Shown(), "");
  // Off every button: none.
  TrackTooltipAt(dialog_, 7000, POINT{0, 0}, true);
  EXPECT_EQ(Shown(), "");
}

TEST_F(TooltipTracking, NearTheRightBorderItOpensToTheLeft) {
  RECT window;
  GetWindowRect(dialog_, &window);
  POINT edge{window.right - 12, window.top + 40};
  POINT client = edge;
  ScreenToClient(dialog_, &client);
  HWND tip = ShowTooltip(dialog_, client, "Hue/Saturation");
  ASSERT_NE(tip, nullptr);
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.right, edge.x);  // right edge at the point
  EXPECT_EQ(r.top, edge.y + 18);
  HideTooltip(tip);
  tip = ShowTooltip(dialog_, POINT{5, 5}, "Sharp");
  GetWindowRect(tip, &r);
  POINT o{5, 5};
  ClientToScreen(dialog_, &o);
  EXPECT_EQ(r.left, o.x + 8);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 255, 0)));
  HideTooltip(tip);
}

TEST(TooltipFont, CharsetAndFaceByCodePage) {
  EXPECT_EQ(TooltipCharset(1252), 0);
  EXPECT_EQ(TooltipCharset(932), 128);
  EXPECT_EQ(TooltipCharset(1251), 204);
  EXPECT_EQ(TooltipCharset(437), 1);
  EXPECT_STREQ(TooltipFace(1252, 1400), "MS Sans Serif");
  EXPECT_STREQ(TooltipFace(932, 2400), "MS UI Gothic");
  EXPECT_STREQ(TooltipFace(932, 2500), "MS Shell Dlg");
  EXPECT_EQ(WindowsVersionCode(), 1400);  // the platform answers Windows 4.0 of the 9x family
}

}  // namespace
