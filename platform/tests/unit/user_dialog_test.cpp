// Dialogs made from templates: refused templates, items and dialog units,
// the modal loop's answers (default button, driver, cancel, -1), keyboard
// navigation and a modeless dialog driven inside its owner's loop.
#include <cstring>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "user_test_support.h"
#include "win/dialog.h"
#include "win/errors.h"

namespace {

using mfp::test::TemplateBuilder;
using mfp::test::UserFixture;

using mfp::test::Behaviour;
using mfp::test::SettingsTemplate;
using mfp::test::TestDialogProc;
using namespace mfp::test::settings_ids;

class DialogTest : public UserFixture {};

// ---- templates --------------------------------------------------------------

TEST_F(DialogTest, RefusedTemplatesNameTheItem) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* error;
  } cases[] = {
      {"unknown class",
       TemplateBuilder("T", 100, 50)
           .Item({"button", 1, 5, 5, 20, 10, 0, "a"})
           .Item({"NoSuchClass", 7, 5, 20, 20, 10, 0, ""})
           .Bytes(),
       "item 2 (id 7): class \"NoSuchClass\" is not known"},
      {"repeated id",
       TemplateBuilder("T", 100, 50)
           .Item({"button", 5, 5, 5, 20, 10, 0, "a"})
           .Item({"edit", 5, 5, 20, 20, 10, 0, ""})
           .Bytes(),
       "item 2 (id 5): the id is used by an earlier item"},
      {"outside", TemplateBuilder("T", 100, 50).Item({"edit", 9, 90, 5, 20, 10, 0, ""}).Bytes(),
       "item 1 (id 9): lies outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Behaviour b;
    EXPECT_EQ(
        CreateDialogIndirectParamA(nullptr, c.bytes.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b)),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_NE(mfp::LastDialogError().find(c.error), std::string::npos) << mfp::LastDialogError();
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, c.bytes.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b)),
              -1);
  }
  // A template cut anywhere is refused, read no further than it goes.
  std::vector<BYTE> whole = SettingsTemplate();
  std::string error;
  EXPECT_TRUE(mfp::CheckDialogTemplate(whole.data(), whole.size(), &error)) << error;
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_FALSE(mfp::CheckDialogTemplate(cut.data(), cut.size(), &error)) << n;
  }
  // Repeated -1 ids (statics without an id) are fine; no window is left.
  std::vector<BYTE> statics = TemplateBuilder("T", 100, 50)
                                  .Item({"static", -1, 5, 5, 20, 8, 0, "a"})
                                  .Item({"static", -1, 5, 20, 20, 8, 0, "b"})
                                  .Bytes();
  HWND d = CreateDialogIndirectParamA(nullptr, statics.data(), nullptr, nullptr, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(DestroyWindow(d));
}

// ---- creation ---------------------------------------------------------------

TEST_F(DialogTest, ItemsAreMadeInOrderInDialogUnits) {
  std::vector<BYTE> t = SettingsTemplate();
  Behaviour b;
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b));
  ASSERT_NE(d, nullptr) << mfp::LastDialogError();
  EXPECT_EQ(b.initParam, reinterpret_cast<LPARAM>(&b));

  // 8-point base units are 6 x 13: 200 x 100 units are 300 x 163 pixels.
  RECT client;
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 163);
  RECT r{50, 5, 150, 17};
  MapDialogRect(d, &r);
  EXPECT_EQ(r.left, 75);
  EXPECT_EQ(r.top, 8);

  std::vector<int> ids;
  for (HWND h = GetWindow(d, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) ids.push_back(GetDlgCtrlID(h));
  EXPECT_EQ(ids, (std::vector<int>{0xFFFF, kName, kNote, kFax, kA4, kLetter, IDOK, IDCANCEL}));
  char text[32];
  EXPECT_EQ(GetDlgItemTextA(d, kName, text, sizeof text), 4u);
  EXPECT_STREQ(text, "Anna");
  // The first tab stop has the focus, all its text selected; the default
  // button is the template's BS_DEFPUSHBUTTON.
  EXPECT_EQ(GetFocus(), GetDlgItem(d, kName));
  DWORD start = 9, end = 9;
  SendDlgItemMessageA(d, kName, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  EXPECT_EQ(IsDlgButtonChecked(d, kA4), static_cast<UINT>(BST_CHECKED));
  DestroyWindow(d);
}

// ---- the modal loop ----------------------------------------------------------

TEST_F(DialogTest, ModalDialogsWithoutAnswersTakeTheDefaultThenCancelThenEnd) {
  struct Case {
    const char* what;
    bool endOnOk, endOnCancel;
    INT_PTR result;
    std::vector<WPARAM> commands;
  } cases[] = {
      {"default button", true, true, 42, {MAKEWPARAM(IDOK, BN_CLICKED)}},
      {"refuses OK", false, true, IDCANCEL, {MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED)}},
      {"refuses both", false, false, -1, {MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED)}},
  };
  std::vector<BYTE> t = SettingsTemplate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND owner = TopLevel("owner");
    Behaviour b;
    b.endOnOk = c.endOnOk;
    b.endOnCancel = c.endOnCancel;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), owner, TestDialogProc, reinterpret_cast<LPARAM>(&b)),
              c.result);
    EXPECT_EQ(b.commands, c.commands);
    EXPECT_TRUE(IsWindowEnabled(owner));  // given back after the run
    DestroyWindow(owner);
  }
}

// Plays steps on the dialog it is given, one per empty queue.
class StepDriver : public mfp::DialogDriver {
 public:
  std::vector<void (*)(HWND)> steps;
  size_t next = 0;
  bool ownerDisabledDuringRun = false;
  HWND owner = nullptr;
  bool NextStep(HWND dialog) override {
    if (owner) ownerDisabledDuringRun = !IsWindowEnabled(owner);
    if (next >= steps.size()) return false;
    steps[next++](dialog);
    return true;
  }
};

TEST_F(DialogTest, ADriverAnswersInsideTheModalLoop) {
  StepDriver driver;
  driver.steps = {
      [](HWND d) { SetDlgItemTextA(d, kName, "Bert"); },
      [](HWND d) { SendDlgItemMessageA(d, kLetter, BM_CLICK, 0, 0); },
      [](HWND d) { SendDlgItemMessageA(d, kFax, BM_CLICK, 0, 0); },
      [](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, kA4), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, kLetter), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(d, kFax), static_cast<UINT>(BST_CHECKED));
        SendDlgItemMessageA(d, IDOK, BM_CLICK, 0, 0);
      },
  };
  driver.owner = TopLevel("owner");
  mfp::DialogDriver* before = mfp::SetDialogDriver(&driver);
  Behaviour b;
  std::vector<BYTE> t = SettingsTemplate();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), driver.owner, TestDialogProc, reinterpret_cast<LPARAM>(&b)), 42);
  mfp::SetDialogDriver(before);
  EXPECT_EQ(driver.next, 4u);
  EXPECT_TRUE(driver.ownerDisabledDuringRun);
  EXPECT_EQ(b.nameAtOk, "Bert");
  DestroyWindow(driver.owner);
}

// ---- keyboard navigation -------------------------------------------------------

TEST_F(DialogTest, TabArrowsEnterAndEscapeMoveAndAnswer) {
  std::vector<BYTE> t = SettingsTemplate();
  Behaviour b;
  b.endOnOk = b.endOnCancel = false;
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b));
  ASSERT_NE(d, nullptr);
  auto key = [&](WPARAM vk) {
    MSG m{GetFocus(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageA(d, &m));
  };
  // Tab walks the tab stops in template order, past a disabled one, and wraps.
  EnableWindow(GetDlgItem(d, kFax), FALSE);
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    key(VK_TAB);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  EXPECT_EQ(order, (std::vector<int>{kA4, IDOK, IDCANCEL, kName, kA4}));
  // An arrow moves inside the radio group and checks what it reaches.
  key(VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kLetter);
  EXPECT_EQ(IsDlgButtonChecked(d, kLetter), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, kA4), static_cast<UINT>(BST_UNCHECKED));
  key(VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kA4);  // wraps within the group
  // Enter on a non-button presses the default button; Escape cancels.
  b.commands.clear();
  SetFocus(GetDlgItem(d, kName));
  key(VK_RETURN);
  key(VK_ESCAPE);
  SetFocus(GetDlgItem(d, IDCANCEL));
  key(VK_RETURN);  // a focused push button is pressed itself
  EXPECT_EQ(b.commands, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                             MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
  // A message for another window is left alone.
  HWND other = TopLevel("other");
  MSG m{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageA(d, &m));
  DestroyWindow(other);
  DestroyWindow(d);
}

TEST_F(DialogTest, AModelessDialogIsDrivenInsideItsOwnersLoop) {
  HWND owner = TopLevel("owner");
  std::vector<BYTE> t = SettingsTemplate();
  Behaviour b;
  b.endOnOk = true;
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), owner, TestDialogProc, reinterpret_cast<LPARAM>(&b));
  ASSERT_NE(d, nullptr);
  HWND name = GetDlgItem(d, kName);
  ShowWindow(d, SW_SHOW);
  EXPECT_EQ(GetFocus(), name);  // activation keeps the focus inside the dialog
  // The owner's loop runs a timer of its own; each tick types the next key
  // into the dialog, the last one Enter.
  SetTimer(owner, 7, 1, nullptr);
  const std::string keys = "Zoe";
  size_t typed = 0;
  MSG msg;
  while (IsWindowVisible(d) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == owner) {
      if (typed < keys.size()) {
        PostMessageA(name, WM_CHAR, static_cast<unsigned char>(keys[typed]), 0);
      } else {
        PostMessageA(name, WM_KEYDOWN, VK_RETURN, 0);
      }
      ++typed;
    }
    if (!IsDialogMessageA(d, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  KillTimer(owner, 7);
  EXPECT_EQ(b.nameAtOk, "Zoe");      // typed over the selected "Anna"
  EXPECT_FALSE(IsWindowVisible(d));  // EndDialog hides a modeless dialog
  EXPECT_TRUE(IsWindow(d));
  EXPECT_EQ(typed, keys.size() + 1);
  DestroyWindow(d);
  DestroyWindow(owner);
}

}  // namespace
