// Dialogs on a real X server (a private Xvfb): a person types, clicks,
// switches property-sheet pages and closes windows through the X server
// (XTEST and the window manager's close message) while the dialog runs in
// its modal loop; what the server shows is read back and compared with the
// window's PNG picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../helpers/x_display_fixture.h"
#include "dialog_template_builder.h"
#include "test_support.h"
#include "win/dialog.h"
#include "win/display.h"
#include "win/prsht.h"
#include "win/snapshot.h"

namespace {

using mfp::test::Rgb;
using mfp::test::TemplateBuilder;
using mfp::test::XPerson;

using X11DialogTest = mfp::test::X11DisplayTest;

constexpr int kName = 101, kFax = 102, kLabel = 103;

std::vector<BYTE> SenderDialog() {
  return TemplateBuilder("Sender", 200, 90)
      .Item({"static", kLabel, 5, 7, 40, 8, SS_LEFT, "Name:"})
      .Item({"edit", kName, 50, 5, 120, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "Anna"})
      .Item({"button", -1, 5, 22, 170, 30, BS_GROUPBOX, "Options"})
      .Item({"button", kFax, 12, 34, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "Send as fax"})
      .Item({"button", IDOK, 40, 70, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK"})
      .Item({"button", IDCANCEL, 100, 70, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"})
      .Bytes();
}

// What the sender dialog held when it ended, and its picture then.
struct SenderResult {
  std::string name;
  bool fax = false;
  mfp::WindowPicture picture;
};

INT_PTR CALLBACK SenderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  auto* r = reinterpret_cast<SenderResult*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message != WM_COMMAND || !r || HIWORD(wParam) != BN_CLICKED) return FALSE;
  int id = LOWORD(wParam);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  char text[128] = "";
  GetDlgItemTextA(dialog, kName, text, sizeof text);
  r->name = text;
  r->fax = IsDlgButtonChecked(dialog, kFax) == BST_CHECKED;
  mfp::DrawWindowPicture(dialog, &r->picture);
  EndDialog(dialog, id);
  return TRUE;
}

INT_PTR RunSender(HWND owner, SenderResult& result) {
  std::vector<BYTE> t = SenderDialog();
  return DialogBoxIndirectParamA(nullptr, t.data(), owner, SenderProc, reinterpret_cast<LPARAM>(&result));
}

TEST_F(X11DialogTest, TextTypedAndABoxClickedReachTheControlsAndEnterPressesOk) {
  Meanwhile([&] {
    Window x;
    HWND dialog;
    ASSERT_TRUE(Shown("Sender", x, dialog));
    ClickControl(x, dialog, GetDlgItem(dialog, kName));
    person_->Key(XK_End);
    person_->Type(U" Grüße, 5 €");
    ClickControl(x, dialog, GetDlgItem(dialog, kFax));
    person_->Key(XK_Return);
  });
  SenderResult r;
  EXPECT_EQ(RunSender(nullptr, r), IDOK);
  EXPECT_EQ(r.name, "Anna Gr\xFC\xDF" "e, 5 \x80");  // Windows-1252
  EXPECT_TRUE(r.fax);
}

TEST_F(X11DialogTest, ShiftTabWalksBackAndEscapeCancels) {
  Meanwhile([&] {
    Window x;
    HWND dialog;
    ASSERT_TRUE(Shown("Sender", x, dialog));
    ClickControl(x, dialog, GetDlgItem(dialog, kFax));  // checked, and the focus
    person_->Key(XK_Tab, {XK_Shift_L});                  // back to the name
    person_->Type(U"x");                                 // typed into the name
    person_->Key(XK_Escape);
  });
  SenderResult r;
  EXPECT_EQ(RunSender(nullptr, r), IDCANCEL);
  EXPECT_TRUE(r.fax);
  EXPECT_NE(r.name.find('x'), std::string::npos) << "[" << r.name << "]";
}

// The share of pixels whose colours differ by more than a little.
double DifferentShare(const Rgb& screen, const mfp::WindowPicture& picture, int ox, int oy) {
  int differ = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int a = screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3 + c];
        int b = picture.rgb[(static_cast<size_t>(y + oy) * picture.width + (x + ox)) * 3 + c];
        if (std::abs(a - b) > 8) {
          ++differ;
          break;
        }
      }
  return static_cast<double>(differ) / (static_cast<double>(screen.width) * screen.height);
}

void WriteScreenPng(const Rgb& screen, const std::string& path) {
  mfp::WindowPicture p;
  p.width = screen.width;
  p.height = screen.height;
  p.rgb = screen.rgb;
  mfp::WritePicturePng(p, path);
}

TEST_F(X11DialogTest, TheScreenShowsThePictureAndTheCloseMessageCancelsWhileTheOwnerTakesNoInput) {
  HWND owner = CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 120,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  Rgb screen;
  bool ownerShown = false;
  Meanwhile([&] {
    ownerShown = person_->WaitForWindow("Owner") != 0;
    Window x = person_->WaitForWindow("Sender");
    ASSERT_NE(x, 0u);
    screen = person_->WaitForPaint(x, 2, 2);
    person_->Close(person_->Find("Owner"));  // disabled by the modal dialog: not closed
    person_->Close(x);
  });
  SenderResult r;
  EXPECT_EQ(RunSender(owner, r), IDCANCEL);
  acting_.join();
  EXPECT_TRUE(ownerShown);
  EXPECT_TRUE(IsWindow(owner));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(r.name, "Anna");
  ASSERT_GT(screen.width, 0);
  // The X window shows the client area; the picture has the frame around it.
  std::string dir = std::string(MFP_BUILD_DIR_PATH) + "/x11_pictures";
  std::filesystem::create_directories(dir);
  WriteScreenPng(screen, dir + "/sender_screen.png");
  mfp::WritePicturePng(r.picture, dir + "/sender_picture.png");
  int ox = (r.picture.width - screen.width) / 2;  // the frame is as wide on both sides
  int oy = r.picture.height - screen.height - ox;
  ASSERT_GE(oy, 0);
  EXPECT_LT(DifferentShare(screen, r.picture, ox, oy), 0.01);
  DestroyWindow(owner);
}

// A dialog that a timer ends, and one the person moves: the display's
// wait wakes for timers, and a move made through the X server reaches the
// window's record.
constexpr UINT_PTR kTick = 7;
struct Ticks {
  int count = 0;
};

INT_PTR CALLBACK TickingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    SetTimer(dialog, kTick, 20, nullptr);
    return TRUE;
  }
  auto* t = reinterpret_cast<Ticks*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_TIMER && t && wParam == kTick && ++t->count == 3) {
    KillTimer(dialog, kTick);
    EndDialog(dialog, 77);
    return TRUE;
  }
  if (message == WM_COMMAND && t && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

std::vector<BYTE> SmallDialog(const char* caption) {
  return TemplateBuilder(caption, 100, 40)
      .Item({"button", IDCANCEL, 25, 20, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"})
      .Bytes();
}

TEST_F(X11DialogTest, TimersRunWhileTheDialogWaitsForThePerson) {
  Meanwhile([&] {
    // The person does nothing; only a dialog whose timers never came is
    // closed, after 20 s, so that the test ends.
    Window x = person_->WaitForWindow("Ticking");
    for (int i = 0; i < 400 && x && person_->Find("Ticking"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Window still = person_->Find("Ticking")) person_->Close(still);
  });
  Ticks ticks;
  std::vector<BYTE> t = SmallDialog("Ticking");
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, TickingProc, reinterpret_cast<LPARAM>(&ticks)), 77);
  EXPECT_EQ(ticks.count, 3);
}

TEST_F(X11DialogTest, AMoveThroughTheServerMovesTheWindowAndItsSizeStaysFixed) {
  std::vector<BYTE> t = SmallDialog("Moving");
  RECT before{}, after{}, client{};
  POINT origin{0, 0};
  Meanwhile([&] {
    Window x;
    HWND dialog;
    ASSERT_TRUE(Shown("Moving", x, dialog));
    GetWindowRect(dialog, &before);
    // As a window manager without size hints would: moved and made larger.
    XMoveResizeWindow(person_->display(), x, 300, 200, 500, 400);
    XSync(person_->display(), False);
    for (int i = 0; i < 400; ++i) {
      RECT now;
      GetWindowRect(dialog, &now);
      if (now.left != before.left) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    GetWindowRect(dialog, &after);
    GetClientRect(dialog, &client);
    ClientToScreen(dialog, &origin);
    // The dialog has no sizing frame: its X window is brought back to its size.
    XWindowAttributes a{};
    for (int i = 0; i < 400 && XGetWindowAttributes(person_->display(), x, &a) && a.width == 500; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(a.width, client.right);
    EXPECT_EQ(a.height, client.bottom);
    person_->Close(x);
  });
  SenderResult r;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, SenderProc, reinterpret_cast<LPARAM>(&r)),
            IDCANCEL);
  acting_.join();
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  EXPECT_EQ(origin.x, 300);  // the client area where the server put it, the frame around it
  EXPECT_EQ(origin.y, 200);
}

// A property sheet of two pages storing into one settings record.
constexpr int kCopies = 201, kQuality = 301;
struct Settings {
  char copies[8] = "1";
  int quality = 0;
};

INT_PTR CALLBACK SettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* p = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    SetWindowLongPtrA(page, DWLP_USER, p->lParam);
    auto* s = reinterpret_cast<Settings*>(p->lParam);
    SetDlgItemTextA(page, kCopies, s->copies);
    for (const char* q : {"Fine", "Normal", "Super fine"}) SendDlgItemMessageA(page, kQuality, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(q));
    SendDlgItemMessageA(page, kQuality, CB_SETCURSEL, static_cast<WPARAM>(s->quality), 0);
    return TRUE;
  }
  auto* s = reinterpret_cast<Settings*>(GetWindowLongPtrA(page, DWLP_USER));
  if (message == WM_NOTIFY && s && reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
    if (GetDlgItem(page, kCopies)) GetDlgItemTextA(page, kCopies, s->copies, sizeof s->copies);
    if (GetDlgItem(page, kQuality))
      s->quality = static_cast<int>(SendDlgItemMessageA(page, kQuality, CB_GETCURSEL, 0, 0));
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
  }
  return FALSE;
}

// The page of the sheet holding the control `id`.
HWND PageHolding(HWND sheet, int id) {
  for (HWND h = GetWindow(sheet, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetDlgItem(h, id)) return h;
  return nullptr;
}

TEST_F(X11DialogTest, APropertySheetsPagesAreSwitchedEditedAndStoredByOk) {
  constexpr DWORD kPage = WS_CHILD | WS_CAPTION | DS_SETFONT;
  std::vector<BYTE> paper = TemplateBuilder("Paper", 180, 70, kPage)
                                .Item({"static", -1, 10, 12, 40, 8, SS_LEFT, "Copies:"})
                                .Item({"edit", kCopies, 60, 10, 40, 12, WS_TABSTOP | WS_BORDER, ""})
                                .Bytes();
  std::vector<BYTE> quality = TemplateBuilder("Quality", 180, 70, kPage)
                                  .Item({"static", -1, 10, 12, 40, 8, SS_LEFT, "Quality:"})
                                  .Item({"combobox", kQuality, 60, 10, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""})
                                  .Bytes();
  Settings settings;
  PROPSHEETPAGEA pages[2]{};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = PSP_DLGINDIRECT;
    pages[i].pResource = (i == 0 ? paper : quality).data();
    pages[i].pfnDlgProc = SettingsPageProc;
    pages[i].lParam = reinterpret_cast<LPARAM>(&settings);
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_PROPTITLE | PSH_NOAPPLYNOW;
  h.pszCaption = "Fax";
  h.nPages = 2;
  h.ppsp = pages;
  Meanwhile([&] {
    Window x;
    HWND sheet;
    ASSERT_TRUE(Shown("Fax Properties", x, sheet));
    HWND first = PageHolding(sheet, kCopies);
    ASSERT_NE(first, nullptr);
    ClickControl(x, sheet, GetDlgItem(first, kCopies));
    person_->Key(XK_End);
    person_->Key(XK_BackSpace);
    person_->Type(U"3");
    person_->Key(XK_Tab, {XK_Control_L});  // the next page
    HWND second = nullptr;
    for (int i = 0; i < 400 && !(second && IsWindowVisible(second)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      second = PageHolding(sheet, kQuality);
    }
    ASSERT_TRUE(second && IsWindowVisible(second));
    ClickControl(x, sheet, GetDlgItem(second, kQuality));
    person_->Key(XK_Down);
    person_->Key(XK_Return);
  });
  EXPECT_EQ(PropertySheetA(&h), 1);
  EXPECT_STREQ(settings.copies, "3");
  EXPECT_EQ(settings.quality, 1);
}

}  // namespace
