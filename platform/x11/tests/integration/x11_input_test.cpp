// A person's mouse and keys beyond typing, through a private Xvfb: a
// property sheet's tab clicked, Alt and a button's letter, a drop-list
// opened on the screen (the server's pixels are its picture's), a row
// clicked and a click off it, the wheel, double clicks only for classes that ask for them, a
// message box answered with the mouse, and a module's cursor shown by the
// server over the window whose class names it.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../helpers/x_display_fixture.h"  // gtest, then the X headers (their None macro comes after it)
#include "dialog_template_builder.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/images.h"
#include "win/module.h"
#include "win/prsht.h"
#include "win/thread.h"
#include "win/snapshot.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

using mfp::test::Rgb;
using mfp::test::TemplateBuilder;

using X11InputTest = mfp::test::X11DisplayTest;

template <class Pred>
bool WaitUntil(Pred done) {
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// --- a sheet's tab ---------------------------------------------------------

constexpr int kCopies = 201, kQuality = 301, kSheetTabs = 0x3020;
std::atomic<int> activated{0};  // pages told PSN_SETACTIVE, by bit

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    return TRUE;
  }
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_SETACTIVE)
    activated |= 1 << GetWindowLongPtrA(page, DWLP_USER);
  return FALSE;
}

TEST_F(X11InputTest, AClickOnASheetsTabShowsItsPage) {
  constexpr DWORD kPage = WS_CHILD | WS_CAPTION | DS_SETFONT;
  std::vector<BYTE> paper = TemplateBuilder("Paper", 180, 70, kPage)
                                .Item({"edit", kCopies, 60, 10, 40, 12, WS_TABSTOP | WS_BORDER, ""})
                                .Bytes();
  std::vector<BYTE> quality = TemplateBuilder("Quality", 180, 70, kPage)
                                  .Item({"edit", kQuality, 60, 10, 40, 12, WS_TABSTOP | WS_BORDER, ""})
                                  .Bytes();
  PROPSHEETPAGEA pages[2]{};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = PSP_DLGINDIRECT;
    pages[i].pResource = (i == 0 ? paper : quality).data();
    pages[i].pfnDlgProc = PageProc;
    pages[i].lParam = i;
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  h.pszCaption = "Tabs";
  h.nPages = 2;
  h.ppsp = pages;
  activated = 0;
  bool shown = false;
  Meanwhile([&] {
    Window x;
    HWND sheet;
    ASSERT_TRUE(Shown("Tabs", x, sheet));
    HWND tabs = GetDlgItem(sheet, kSheetTabs);
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    MapWindowPoints(tabs, sheet, &p, 1);
    person_->Click(x, p.x, p.y);
    shown = WaitUntil([&] { return (activated & 2) != 0; });
    person_->Key(XK_Return);
  });
  EXPECT_EQ(PropertySheetA(&h), 1);
  acting_.join();
  EXPECT_TRUE(shown) << "the second page was shown";
}

// --- Alt and a letter; a drop-list on the screen; the wheel -----------------

constexpr int kDuplex = 11, kName = 10, kPaper = 12;

INT_PTR CALLBACK FormProc(HWND d, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (const char* s : {"A4", "Letter", "Legal", "A5", "B5"})
      SendDlgItemMessageA(d, kPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(d, kPaper, CB_SETCURSEL, 0, 0);
    SetFocus(GetDlgItem(d, kName));
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(d, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

std::vector<BYTE> FormDialog() {
  return TemplateBuilder("Form", 180, 120)
      .Item({"edit", kName, 10, 8, 100, 12, WS_TABSTOP | WS_BORDER, ""})
      .Item({"button", kDuplex, 10, 26, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "&Duplex"})
      .Item({"combobox", kPaper, 10, 42, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""})
      .Item({"button", -1, 10, 62, 70, 14, BS_PUSHBUTTON, "Below the list"})
      .Item({"button", IDOK, 120, 100, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"})
      .Bytes();
}

TEST_F(X11InputTest, AltLettersDropListsAndTheWheel) {
  std::vector<BYTE> t = FormDialog();
  struct Seen {
    bool duplex = false, dropped = false, samePixels = false, closedOff = false;
    int chosen = -1, wheeled = -1, restored = -1;
  } seen;
  Meanwhile([&] {
    Window x;
    HWND d;
    ASSERT_TRUE(Shown("Form", x, d));
    HWND combo = GetDlgItem(d, kPaper);
    ClickControl(x, d, GetDlgItem(d, kName));  // the pointer over the window: its keys come here
    person_->Key(XK_d, {XK_Alt_L});
    seen.duplex = WaitUntil([&] { return IsDlgButtonChecked(d, kDuplex) == BST_CHECKED; });
    // The arrow of the closed field opens the list over the button below.
    RECT r;
    GetWindowRect(combo, &r);
    POINT arrow{r.right - 6, r.top + 8};
    ScreenToClient(d, &arrow);
    person_->Click(x, arrow.x, arrow.y);
    seen.dropped = WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; });
    // What the server shows is the window's picture, the open list included.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Rgb shot = person_->WaitForPaint(x, 2, 2);
    mfp::WindowPicture pic;
    if (mfp::DrawWindowPicture(d, &pic)) {
      RECT window;
      GetWindowRect(d, &window);
      POINT client{0, 0};
      ClientToScreen(d, &client);
      const int ox = client.x - window.left, oy = client.y - window.top;
      int differ = 0;
      for (int y = 0; y < shot.height; ++y)
        for (int x2 = 0; x2 < shot.width; ++x2)
          for (int c = 0; c < 3; ++c)
            differ += std::abs(shot.rgb[(static_cast<size_t>(y) * shot.width + x2) * 3 + c] -
                               pic.rgb[(static_cast<size_t>(y + oy) * pic.width + x2 + ox) * 3 + c]) > 8;
      seen.samePixels = differ == 0;
      const std::string dir = std::string(MFP_BUILD_DIR_PATH) + "/x11_pictures";
      std::filesystem::create_directories(dir);
      mfp::WritePicturePng(pic, dir + "/dropped_list.png");
    }
    // The third row, where the button lies beneath.
    const int field = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    POINT third{r.left + 10, r.top + field + 1 + 2 * row + row / 2};
    ScreenToClient(d, &third);
    person_->Click(x, third.x, third.y);
    WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; });
    seen.chosen = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // A notch down on the wheel steps the focused combo box.
    XTestFakeButtonEvent(person_->display(), 5, True, 0);
    XTestFakeButtonEvent(person_->display(), 5, False, 0);
    XSync(person_->display(), False);
    WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) == 3; });
    seen.wheeled = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Open again, a step down, then a click on the edit above: the box holds
    // the capture, so the click closes the list and brings its item back.
    person_->Click(x, arrow.x, arrow.y);
    WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; });
    person_->Key(XK_Down);
    WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) == 4; });
    ClickControl(x, d, GetDlgItem(d, kName));
    seen.closedOff = WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; });
    seen.restored = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    person_->Key(XK_Return);
  });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, FormProc, 0), IDOK);
  acting_.join();
  EXPECT_TRUE(seen.duplex) << "Alt+D checked the box";
  EXPECT_TRUE(seen.dropped);
  EXPECT_TRUE(seen.samePixels) << "the server shows the picture of the open list";
  EXPECT_EQ(seen.chosen, 2);
  EXPECT_EQ(seen.wheeled, 3);
  EXPECT_TRUE(seen.closedOff) << "a click off the open list closes it";
  EXPECT_EQ(seen.restored, 3) << "and brings back the item it opened with";
}

// --- double clicks; the class's cursor ---------------------------------------

std::atomic<int> downs{0}, doubles{0};
LRESULT CALLBACK Counting(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) ++downs;
  if (m == WM_LBUTTONDBLCLK) ++doubles;
  return DefWindowProcA(h, m, w, l);
}

void Register(const char* name, UINT style, HCURSOR cursor) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = Counting;
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

TEST_F(X11InputTest, DoubleClicksForClassesThatAskAndTheirCursor) {
  HMODULE icons = LoadLibraryA("ICONTEST.DLL");
  ASSERT_NE(icons, nullptr);
  HCURSOR own = LoadCursorA(reinterpret_cast<HINSTANCE>(icons), MAKEINTRESOURCE(701));
  Register("X11Doubles", CS_DBLCLKS, own);
  Register("X11Singles", 0, nullptr);
  HWND top = CreateWindowExA(0, "X11Singles", "Clicks", WS_OVERLAPPED | WS_CAPTION, 50, 50, 240, 120, nullptr,
                             nullptr, nullptr, nullptr);
  HWND both = CreateWindowExA(0, "X11Doubles", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, top, nullptr, nullptr,
                              nullptr);
  ShowWindow(top, SW_SHOW);
  struct Counts {
    int downs = 0, doubles = 0;
  } onDoubles, onSingles;
  bool cursorShown = false;
  int cursorWidth = 0, hotX = -1, hotY = -1;
  std::atomic<bool> over{false};
  const DWORD loop = GetCurrentThreadId();
  Meanwhile([&] {
    struct Done {  // however the person stops, the loop below ends
      std::atomic<bool>& over;
      DWORD loop;
      ~Done() {
        over = true;
        PostThreadMessageA(loop, WM_NULL, 0, 0);
      }
    } done{over, loop};
    Window x = person_->WaitForWindow("Clicks");
    ASSERT_NE(x, 0u);
    person_->WaitForPaint(x, 2, 2);
    auto twice = [&](int px, int py) {
      person_->Click(x, px, py);
      person_->Click(x, px, py);
    };
    downs = doubles = 0;
    twice(40, 30);  // on the child of a class with CS_DBLCLKS
    WaitUntil([&] { return downs + doubles >= 2; });
    onDoubles = {downs.load(), doubles.load()};
    downs = doubles = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    twice(180, 60);  // on the window of a class without it
    WaitUntil([&] { return downs + doubles >= 2; });
    onSingles = {downs.load(), doubles.load()};
    person_->MoveTo(x, 45, 35);
    WaitUntil([&] { return GetCursor() == own; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XFixesCursorImage* image = XFixesGetCursorImage(person_->display());
    if (image) {
      cursorWidth = image->width;
      hotX = image->xhot;
      hotY = image->yhot;
      XFree(image);
    }
    cursorShown = GetCursor() == own;
  });
  MSG m;
  while (!over && GetMessageA(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  acting_.join();
  DestroyWindow(top);
  FreeLibrary(icons);
  EXPECT_EQ(onDoubles.downs, 1);
  EXPECT_EQ(onDoubles.doubles, 1) << "the second press was a double click";
  EXPECT_EQ(onSingles.downs, 2);
  EXPECT_EQ(onSingles.doubles, 0);
  EXPECT_TRUE(cursorShown) << "WM_SETCURSOR gave the class's cursor";
  EXPECT_EQ(cursorWidth, 16) << "the server shows the module's cursor";
  EXPECT_EQ(hotX, 3);
  EXPECT_EQ(hotY, 2);
}

// --- a message box on the screen ----------------------------------------------

TEST_F(X11InputTest, AMessageBoxIsShownAndAnsweredWithTheMouse) {
  mfp::SetMessageBoxAnswers("");
  Meanwhile([&] {
    Window x;
    HWND box;
    ASSERT_TRUE(Shown("Replace", x, box));
    ClickControl(x, box, GetDlgItem(box, IDNO));
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Replace the cover page?", "Replace", MB_YESNO | MB_ICONQUESTION), IDNO);
}

}  // namespace
