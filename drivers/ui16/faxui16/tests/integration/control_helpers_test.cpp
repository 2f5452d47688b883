// The sheet's control helpers: lengths split, shown, read and stepped in
// millimetres and inches under every rounding mode; combo tables loaded
// from the language module and read by item data; the clamped fields.
#include "control_helpers.h"

#include <string>
#include <vector>

#include "core_test_support.h"
#include "dialog_template_builder.h"
#include "win/module.h"

namespace {

using mfp::test::TemplateBuilder;

// Builds a hidden dialog from an in-memory template and calls the sheet's control helpers on its
// fields, checking the numbers they return and the text left in the controls. Helpers that get
// only the dialog handle reach the settings through the PROMPT stored in DWLP_USER, so a test
// changes the separator, resource module or printer information in `prompt_` before it calls them.
// Each test starts with a fresh dialog and PROMPT.
constexpr int kLength = 50, kCombo = 51;

class ControlHelpersTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    bytes_ = TemplateBuilder("page", 200, 120)
                 .Item({"edit", kLength, 5, 5, 60, 12, 0, ""})
                 .Item({"combobox", kCombo, 5, 20, 60, 60, CBS_DROPDOWNLIST, ""})
                 .Item({"edit", 1010, 5, 40, 40, 12, 0, ""})
                 .Item({"edit", 1012, 5, 55, 40, 12, 0, ""})
                 .Item({"edit", 1013, 5, 70, 40, 12, 0, ""})
                 .Bytes();
    dialog_ = CreateDialogIndirectParamA(nullptr, bytes_.data(), nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr) << mfp::LastDialogError();
    // Must come before any helper call: SetFloat and GetFloat, for instance, take no separator
    // argument, yet follow `prompt_.tcDot`.
    SetWindowLongPtrA(dialog_, DWLP_USER, reinterpret_cast<LONG_PTR>(&prompt_));
  }
  void TearDown() override {
    // The dialog goes while `prompt_` is still alive, because subclassed fields read the PROMPT
    // even as they are destroyed.
    DestroyWindow(dialog_);
    TraceRoot::TearDown();
  }
  std::string Field(int id) {
    char text[64];
    GetDlgItemTextA(dialog_, id, text, sizeof text);
    return text;
  }
  PROMPT prompt_;
  HWND dialog_ = nullptr;
  std::vector<BYTE> bytes_;
};

TEST_F(ControlHelpersTest, LengthsSplitUnderEveryRoundingMode) {
  // Values are hundredths of a millimetre, 2540 to the inch; the fraction is in hundredths of an
  // inch or tenths of a millimetre. 2539 is 0.9996 in: modes 0 and 2 give 1.00, mode 1 gives 0.99.
  // A negative fraction carries the sign only when the whole part is 0, so -1270 splits into 0 and
  // -50 but -160 metric into -1 and 6. The largest LONG leaves 7 units over 845466 inches, rounded
  // up to 1; multiplying it by 100 first would overflow 32 bits.
  struct Case {
    LONG value;
    BOOL metric;
    int mode, whole, fraction;
  } cases[] = {
      {2540, FALSE, 0, 1, 0},    {2539, FALSE, 0, 1, 0},
      {2539, FALSE, 1, 0, 99},   {2539, FALSE, 2, 1, 0},
      {-1270, FALSE, 0, 0, -50}, {-2539, FALSE, 2, 0, -99},
      {-2539, FALSE, 1, 0, -99}, {-5080, FALSE, 0, -2, 0},
      {12345, TRUE, 0, 123, 4},  {-12345, TRUE, 2, -123, 4},
      {-50, TRUE, 0, 0, -5},     {-160, TRUE, 0, -1, 6},
      {0, FALSE, 2, 0, 0},       {2147483647, FALSE, 2, 845466, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.metric ? " mm" : " in") + " mode " + std::to_string(c.mode));
    // Starting both at 7 shows that zero results are really written.
    int whole = 7, fraction = 7;
    hundredths2integers(c.value, c.metric, c.mode, &whole, &fraction);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(fraction, c.fraction);
  }
}

TEST_F(ControlHelpersTest, LengthsShownAndReadBackWithTheSeparator) {
  struct Case {
    LONG value;
    BOOL metric;
    const char* dot;
    const char* shown;
    // Reading back yields only what the field shows: 12345 appears as 123.4 mm and returns as
    // 12340.
    LONG readBack;
  } cases[] = {
      {-1270, FALSE, ".", "-0.50", -1270}, {3810, FALSE, ",", "1,50", 3810}, {12345, TRUE, ".", "123.4", 12340},
      {-60, TRUE, ".", "-0.6", -60},       {2540, FALSE, ".", "1.00", 2540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::strcpy(prompt_.tcDot, c.dot);
    SetFloat(dialog_, kLength, c.value, c.metric, 0);
    EXPECT_EQ(Field(kLength), c.shown);
    EXPECT_EQ(GetFloat(dialog_, kLength, c.metric), c.readBack);
  }
}

TEST_F(ControlHelpersTest, FieldsParsedByTheRules) {
  // Digits count by position: in inches "1.5" gives 50 and "1.05" gives 5. An invalid character is
  // traced but still takes its place, so "4.x5" gives 5. Surplus decimals are cut, an oversized
  // whole part stops at 2147483647, and a negative zero is not reported as negative.
  struct Case {
    const char* text;
    BOOL metric;
    int negative, whole, fraction;
    bool traced;
  } cases[] = {
      {"1.5", FALSE, 0, 1, 50, false},       {"1.05", FALSE, 0, 1, 5, false},
      {" \t+2.25 ", FALSE, 0, 2, 25, false}, {"1,5", FALSE, 0, 0, 0, true},
      {"-0", FALSE, 0, 0, 0, false},         {"-0.0", TRUE, 0, 0, 0, false},
      {"-3.7", TRUE, 1, 3, 7, false},        {"4.x5", FALSE, 0, 4, 5, true},
      {"9.999", FALSE, 0, 9, 99, false},     {"99999999999999999999", TRUE, 0, 2147483647, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemTextA(dialog_, kLength, c.text);
    int whole = 7, fraction = 7;
    EXPECT_EQ(string2integers(dialog_, kLength, ".", c.metric, &whole, &fraction), c.negative);
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(fraction, c.fraction);
    EXPECT_EQ(Traced("ERROR: Invalid character"), c.traced);
    // Without this, the error traced for one case would still be found in the next.
    std::remove((root_ + "/c/TEMP/trace.out").c_str());
  }
}

TEST_F(ControlHelpersTest, SteppingStaysInRange) {
  // Inches: a step below the minimum shows the minimum rounded upwards.
  SetFloat(dialog_, kLength, 300, FALSE, 0);  // 0.12 in
  ScrollFloat(dialog_, 1, kLength, 299, 5000, FALSE);
  EXPECT_EQ(Field(kLength), "0.12");  // 299 units: 0.1177 in, upwards
  // Code 0 steps up and code 1 down, here by 0.10 in: 0.12 becomes 0.22.
  ScrollFloat(dialog_, 0, kLength, 0, 5000, FALSE);
  EXPECT_EQ(Field(kLength), "0.22");
  SetFloat(dialog_, kLength, 1000, TRUE, 0);
  ScrollFloat(dialog_, 0, kLength, 0, 1005, TRUE);
  EXPECT_EQ(Field(kLength), "10.0");  // clamped to 1005, shown as 10.0 mm
  SetDlgItemTextA(dialog_, 1013, "299");
  ScrollValue(dialog_, 0, 1013, 2, 300);
  // The first step reaches the maximum of 300; this second one must stay there.
  ScrollValue(dialog_, 0, 1013, 2, 300);
  EXPECT_EQ(Field(1013), "300");
  ScrollValue(dialog_, 7, 1013, 2, 300);  // another code keeps the value
  EXPECT_EQ(Field(1013), "300");
}

TEST_F(ControlHelpersTest, ClampedFieldsAnswerTheirKeys) {
  HWND edit = GetDlgItem(dialog_, 1010);
  // EditProc passes other messages on to this saved procedure. Both fields are plain edit controls
  // with the same original procedure, so one saved pointer serves 1012 as well.
  prompt_.pfnOldEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
  SetWindowLongPtrA(GetDlgItem(dialog_, 1012), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc));
  auto key = [&](int id, WPARAM vk) { SendDlgItemMessageA(dialog_, id, WM_KEYDOWN, vk, 0); };
  SetDlgItemTextA(dialog_, 1010, "32767");
  key(1010, VK_UP);
  EXPECT_EQ(Field(1010), "32767");
  key(1010, VK_HOME);
  EXPECT_EQ(Field(1010), "1");
  key(1010, VK_DOWN);
  EXPECT_EQ(Field(1010), "1");
  // Other messages reach the field's own procedure: typing still works.
  SendMessageA(edit, WM_CHAR, '5', 0);
  // The caret stands at the start of the text, so the typed 5 lands before the 1.
  EXPECT_EQ(Field(1010), "51");
  // 1012's range depends on the model's page language.
  PRNINFO info{};
  prompt_.lpPrnInfo = &info;
  key(1012, VK_END);
  EXPECT_EQ(Field(1012), "400");
  info.sPDL = 3;
  key(1012, VK_END);
  EXPECT_EQ(Field(1012), "500");
  prompt_.lpPrnInfo = nullptr;  // `info` ends here; the fields still read the prompt when destroyed
}

TEST_F(ControlHelpersTest, CombosLoadedFromTheLanguageModuleAndReadByData) {
  HMODULE nls = LoadLibrary("FAXML.DLL");
  ASSERT_NE(nls, nullptr) << mfp::LastModuleLoadError();
  prompt_.hResource = reinterpret_cast<HINSTANCE>(nls);
  // Each row holds a mask, a string id and the item data; the zero row ends the table. A row loads
  // when its mask shares a bit with the one passed, so 0x2 takes the first two rows and leaves out
  // 0x4.
  const combo rows[] = {{0xFFFFFFFFu, 8002, 11}, {0x2, 8003, 22}, {0x4, 8001, 33}, {0, 0, 0}};
  LoadCombo(dialog_, &prompt_, kCombo, rows, 0x2);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kCombo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SetCombo(dialog_, kCombo, 22), 1);
  EXPECT_EQ(Field(kCombo), "A4");
  EXPECT_EQ(GetCombo(dialog_, kCombo), 22);
  EXPECT_EQ(SetCombo(dialog_, kCombo, 33), -1);  // not loaded: item 0 chosen
  EXPECT_EQ(GetCombo(dialog_, kCombo), 11);
  LoadCombo(dialog_, &prompt_, kCombo, rows, 0xFFFFFFFFu);  // every row, anew
  // Three rather than five: loading again replaces the earlier items.
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kCombo, CB_GETCOUNT, 0, 0), 3);
  FreeLibrary(nls);
}

TEST_F(ControlHelpersTest, WindowsArePlacedInTheirParent) {
  HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  HWND popup = CreateWindowExA(0, "#32770", "popup", WS_POPUP, 0, 0, 100, 60, owner, nullptr, nullptr, nullptr);
  // -1 centres the popup on that axis, and any other value, 0 included, is an offset from the
  // owner's corner. Centred: x = 100 + (400 - 100) / 2 = 250, y = 50 + (300 - 60) / 2 = 170.
  struct Case {
    int x, y;
    RECT expected;
  } cases[] = {
      {-1, -1, {250, 170, 350, 230}},
      {10, -1, {110, 170, 210, 230}},
      {0, 20, {100, 70, 200, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    PositionWindow(popup, c.x, c.y);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  // The popup goes first, since destroying an owner also destroys the windows it owns.
  DestroyWindow(popup);
  DestroyWindow(owner);
}

}  // namespace
