// Round trip: a dialog the resource compiler writes is the dialog the
// platform's dialog manager makes, item by item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rc_script.h"
#include "test_support.h"
#include "win/dialog.h"

namespace {

class RcDialogTest : public mfp::test::RootFixture {
 protected:
  static std::vector<uint8_t> Compile(const std::string& text, int id) {
    rc::Script s;
    std::string error;
    EXPECT_TRUE(rc::ParseScript(text, ".", &s, &error)) << error;
    return rc::DialogTemplate(s.dialogs.at(id));
  }
};

TEST_F(RcDialogTest, CompiledDialogsAreMadeAsWritten) {
  const std::string dialog =
      "dialog 3301 x=0 y=0 width=230 height=166 caption=\"Add User\" "
      "style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME font=8\n"
      "  control static id=3303 x=8 y=10 width=60 height=8 text=\"Name:\"\n"
      "  control edit id=3304 x=70 y=8 width=140 height=12 style=WS_TABSTOP|ES_AUTOHSCROLL\n"
      "  control button id=1 x=60 y=140 width=50 height=14 style=WS_TABSTOP|BS_DEFPUSHBUTTON text=\"OK\"\n";
  // A class nobody registered is refused by name.
  std::vector<uint8_t> t = Compile(dialog + "  control NoSuchControl32 id=3305 x=70 y=30 width=140 height=20\nend\n", 3301);
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, t.data(), nullptr, nullptr, 0), nullptr);
  EXPECT_NE(mfp::LastDialogError().find("item 4 (id 3305): class \"NoSuchControl32\" is not known"),
            std::string::npos)
      << mfp::LastDialogError();
  t = Compile(dialog + "end\n", 3301);
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, nullptr, 0);
  ASSERT_NE(d, nullptr) << mfp::LastDialogError();
  char text[64];
  GetWindowTextA(d, text, sizeof text);
  EXPECT_STREQ(text, "Add User");
  struct Expected {
    int id;
    const char* cls;
    const char* text;
    RECT pixels;
  } items[] = {
      {3303, "Static", "Name:", {12, 16, 102, 29}},
      {3304, "Edit", "", {105, 13, 315, 33}},
      {1, "Button", "OK", {90, 228, 165, 250}},
  };
  for (const Expected& e : items) {
    SCOPED_TRACE(e.id);
    HWND h = GetDlgItem(d, e.id);
    ASSERT_NE(h, nullptr);
    GetClassNameA(h, text, sizeof text);
    EXPECT_STREQ(text, e.cls);
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, e.text);
    RECT r;
    GetWindowRect(h, &r);
    POINT origin{0, 0};
    ClientToScreen(d, &origin);
    EXPECT_EQ(r.left - origin.x, e.pixels.left);
    EXPECT_EQ(r.top - origin.y, e.pixels.top);
    EXPECT_EQ(r.right - origin.x, e.pixels.right);
    EXPECT_EQ(r.bottom - origin.y, e.pixels.bottom);
    EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_CHILD);
  }
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, 3304), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(1, DC_HASDEFID));
  DestroyWindow(d);
}

}  // namespace
