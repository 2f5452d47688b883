// Pictures of windows: a dialog and a whole property sheet drawn and
// written as PNG files, read back with libpng and compared with golden
// pictures within a small tolerance (text rendering may differ by a few
// pixels between font versions). MFP_UPDATE_GOLDEN=1 writes the golden
// pictures anew.
#include <png.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialog_test_support.h"
#include "user_test_support.h"
#include "win/gdi.h"
#include "win/prsht.h"
#include "win/snapshot.h"

namespace {

using mfp::test::Behaviour;
using mfp::test::SettingsTemplate;
using mfp::test::TemplateBuilder;
using mfp::test::TestDialogProc;
using mfp::test::UserFixture;

const std::string kGolden = std::string(MFP_SOURCE_DIR_PATH) + "/platform/tests/golden/";

bool ReadPng(const std::string& path, mfp::WindowPicture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Pixels whose colour differs by more than a third of the range.
size_t DifferentPixels(const mfp::WindowPicture& a, const mfp::WindowPicture& b) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > 85) {
        ++n;
        break;
      }
  return n;
}

class SnapshotTest : public UserFixture {
 protected:
  // Writes the window's picture, reads it back and compares it with the
  // golden one: the same size, and at most 2% of the pixels apart.
  void Compare(HWND window, const std::string& name) {
    std::string path = root_ + "/" + name;
    ASSERT_TRUE(mfp::WriteWindowPng(window, path));
    mfp::WindowPicture drawn, golden;
    ASSERT_TRUE(ReadPng(path, &drawn));
    if (const char* update = std::getenv("MFP_UPDATE_GOLDEN"); update && *update == '1') {
      ASSERT_TRUE(mfp::WritePicturePng(drawn, kGolden + name));
    }
    ASSERT_TRUE(ReadPng(kGolden + name, &golden)) << kGolden + name;
    ASSERT_EQ(drawn.width, golden.width);
    ASSERT_EQ(drawn.height, golden.height);
    EXPECT_LE(DifferentPixels(drawn, golden), drawn.rgb.size() / 3 / 50) << "see " << path;
  }
};

TEST_F(SnapshotTest, ADialogLooksAsItsGoldenPicture) {
  std::vector<BYTE> t = SettingsTemplate();
  Behaviour b;
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b));
  ASSERT_NE(d, nullptr);
  CheckDlgButton(d, mfp::test::kFax, BST_CHECKED);
  Compare(d, "settings_dialog.png");
  // The picture follows the state: unchecked, the box is drawn empty.
  mfp::WindowPicture checked, unchecked;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &checked));
  CheckDlgButton(d, mfp::test::kFax, BST_UNCHECKED);
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &unchecked));
  EXPECT_GT(DifferentPixels(checked, unchecked), 10u);
  DestroyWindow(d);
  EXPECT_FALSE(mfp::DrawWindowPicture(d, &checked));
}

INT_PTR CALLBACK PlainPage(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(SnapshotTest, AWholePropertySheetLooksAsItsGoldenPicture) {
  static const std::vector<BYTE> page =
      TemplateBuilder("Paper", 180, 90, WS_CHILD | WS_CAPTION | DS_SETFONT)
          .Item({"button", 210, 5, 5, 170, 50, BS_GROUPBOX, "Paper"})
          .Item({"static", -1, 12, 18, 40, 8, SS_LEFT, "Size:"})
          .Item({"combobox", 211, 55, 16, 100, 60, CBS_DROPDOWNLIST, ""})
          .Item({"button", 212, 12, 34, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP, "Portrait"})
          .Item({"button", 213, 95, 34, 80, 10, BS_AUTORADIOBUTTON, "Landscape"})
          .Item({"listbox", 214, 5, 60, 80, 28, 0, ""})
          .Bytes();
  PROPSHEETPAGEA p{};
  p.dwSize = sizeof p;
  p.dwFlags = PSP_DLGINDIRECT;
  p.pResource = page.data();
  p.pfnDlgProc = PlainPage;
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_PROPTITLE;
  h.pszCaption = "Fax";
  h.nPages = 1;
  h.ppsp = &p;
  auto sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
  ASSERT_TRUE(IsWindow(sheet));
  HWND shown = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  for (const char* t : {"A4", "Letter"}) SendDlgItemMessageA(shown, 211, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendDlgItemMessageA(shown, 211, CB_SETCURSEL, 0, 0);
  CheckRadioButton(shown, 212, 213, 212);
  for (const char* t : {"Normal", "Fine"})
    SendDlgItemMessageA(shown, 214, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendDlgItemMessageA(shown, 214, LB_SETCURSEL, 1, 0);
  Compare(sheet, "fax_sheet.png");
  DestroyWindow(sheet);
}

// Dark pixels of a picture in a rectangle.
size_t InkIn(const mfp::WindowPicture& p, const RECT& r) {
  size_t n = 0;
  for (LONG y = std::max<LONG>(r.top, 0); y < r.bottom && y < p.height; ++y)
    for (LONG x = std::max<LONG>(r.left, 0); x < r.right && x < p.width; ++x) {
      const uint8_t* px = &p.rgb[3 * (size_t(y) * size_t(p.width) + size_t(x))];
      if (px[0] < 80 && px[1] < 80 && px[2] < 80) ++n;
    }
  return n;
}

// A left, centred or right text with room for more lines breaks between
// words; one of the no-wrap style stays on one line, and so does a text
// with room for one line only.
TEST_F(SnapshotTest, TextsWiderThanTheirStaticBreakBetweenWords) {
  const char* text = "one two three four five six seven eight nine ten";
  const struct {
    int id;
    DWORD style;
    int height;
  } statics[] = {{301, SS_LEFT, 24}, {302, SS_CENTER, 24}, {303, SS_RIGHT, 24},
                 {304, SS_LEFTNOWORDWRAP, 24}, {305, SS_LEFT, 9}};
  TemplateBuilder b("Texts", 200, 150, WS_POPUP | WS_CAPTION | DS_SETFONT);
  int y = 4;
  for (const auto& c : statics) {
    b.Item({"static", c.id, 4, y, 60, c.height, c.style, text});
    y += c.height + 4;
  }
  const std::vector<BYTE> t = b.Bytes();
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, PlainPage, 0);
  ASSERT_NE(d, nullptr);
  mfp::WindowPicture p;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &p));
  // Where each static lies in the dialog's picture.
  RECT frame{};
  GetWindowRect(d, &frame);
  const auto place = [&](int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(d, id), &r);
    OffsetRect(&r, -frame.left, -frame.top);
    return r;
  };
  // The lower half of the tall texts: the second line, or nothing.
  for (const auto& [id, wraps] : std::vector<std::pair<int, bool>>{{301, true}, {302, true}, {303, true}, {304, false}}) {
    SCOPED_TRACE(id);
    const RECT r = place(id);
    const LONG middle = (r.top + r.bottom) / 2;
    EXPECT_GT(InkIn(p, {r.left, r.top, r.right, middle}), 0u);
    EXPECT_EQ(InkIn(p, {r.left, middle, r.right, r.bottom}) > 0, wraps);
  }
  // The short text draws as much of its line as the no-wrap one does.
  const RECT shortText = place(305), noWrap = place(304);
  const LONG rows = shortText.bottom - shortText.top;
  EXPECT_EQ(InkIn(p, shortText), InkIn(p, {noWrap.left, noWrap.top, noWrap.right, noWrap.top + rows}));
  EXPECT_GT(InkIn(p, shortText), 0u);
  DestroyWindow(d);
}

}  // namespace

namespace {

// What the owner of owner-drawn controls was asked to draw.
std::vector<DRAWITEMSTRUCT>* drawn = nullptr;

INT_PTR CALLBACK OwnerProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 10;
    return TRUE;
  }
  if (message != WM_DRAWITEM) return message == WM_INITDIALOG;
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  drawn->push_back(*d);
  // Red for a button, else blue for the selected item, green for the others.
  COLORREF c = d->CtlType == ODT_BUTTON ? RGB(255, 0, 0) : (d->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0);
  HBRUSH b = CreateSolidBrush(c);
  RECT r = d->rcItem;
  r.right += 50;  // drawing past the control is clipped
  FillRect(d->hDC, &r, b);
  DeleteObject(b);
  return TRUE;
}

TEST_F(SnapshotTest, OwnerDrawnControlsAreDrawnByTheirParentClippedToThemselves) {
  std::vector<DRAWITEMSTRUCT> log;
  drawn = &log;
  const std::vector<BYTE> t = TemplateBuilder("Owner", 120, 80)
                                  .Item({"button", 10, 5, 5, 30, 14, BS_OWNERDRAW, "Go"})
                                  .Item({"listbox", 11, 5, 25, 60, 40, LBS_OWNERDRAWFIXED, ""})
                                  .Item({"static", 12, 70, 5, 20, 10, SS_OWNERDRAW, ""})
                                  .Bytes();
  HWND d = CreateDialogIndirectParamA(nullptr, t.data(), nullptr, OwnerProc, 0);
  ASSERT_NE(d, nullptr) << mfp::LastDialogError();
  ShowWindow(d, SW_SHOW);
  HWND list = GetDlgItem(d, 11);
  for (int i = 0; i < 3; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  SendMessageA(list, LB_SETITEMDATA, 1, 77);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  mfp::WindowPicture picture;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &picture));
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[4].CtlType, UINT(ODT_STATIC));
  EXPECT_EQ(log[4].CtlID, 12u);
  EXPECT_EQ(log[0].CtlType, UINT(ODT_BUTTON));
  EXPECT_EQ(log[0].CtlID, 10u);
  EXPECT_EQ(log[0].rcItem.left, 0);
  EXPECT_EQ(log[0].rcItem.top, 0);
  EXPECT_EQ(log[1].CtlType, UINT(ODT_LISTBOX));
  EXPECT_EQ(log[2].itemID, 1u);
  EXPECT_EQ(log[2].itemData, 77u);
  EXPECT_EQ(log[2].itemState & ODS_SELECTED, UINT(ODS_SELECTED));
  EXPECT_EQ(log[2].rcItem.top, 10);
  EXPECT_EQ(log[3].itemState & ODS_SELECTED, 0u);
  // The button's pixels red, the selected item's blue, beside them the face.
  auto at = [&](HWND h, int x, int y) {
    RECT w;
    GetWindowRect(h, &w);
    RECT dlg;
    GetWindowRect(d, &dlg);
    const size_t i = (size_t(w.top - dlg.top + y) * picture.width + size_t(w.left - dlg.left + x)) * 3;
    return RGB(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]);
  };
  RECT button;
  GetWindowRect(GetDlgItem(d, 10), &button);
  EXPECT_EQ(at(GetDlgItem(d, 10), 3, 3), RGB(255, 0, 0));
  EXPECT_NE(at(GetDlgItem(d, 10), button.right - button.left + 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(at(list, 5, 2 + 15), RGB(0, 0, 255));
  EXPECT_EQ(at(list, 5, 2 + 5), RGB(0, 255, 0));
  drawn = nullptr;
  DestroyWindow(d);
}

}  // namespace
