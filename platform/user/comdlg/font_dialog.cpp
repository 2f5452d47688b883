// The Font dialog (ChooseFont), built on the dialog layer's controls: the
// font engine's faces, a style, a size in points and the effects.
#include <cstdio>
#include <cstring>
#include <string>

#include "form.h"
#include "win/commdlg.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Runs the modal font chooser: ChooseFontA checks the caller's record, wraps it in a FontDialog
// and runs the form from FontForm with FontDialogProc. WM_INITDIALOG keeps the record's pointer in
// DWLP_USER and lets Fill copy the record into the controls. Changes in the face, style and size
// boxes refresh the sample line. OK lets Store copy the controls back, and the form ends only if
// Store accepts the size. The order of kStyles is shared knowledge: index 2 adds bold and 1 adds
// italic, so 3 is both, and Fill, Store and UpdateSample all rely on it.
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
struct NamedColour {
  const char* name;
  COLORREF colour;
};
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},    {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},   {"Navy", RGB(0, 0, 128)},
    {"Gray", RGB(128, 128, 128)}, {"Red", RGB(255, 0, 0)},    {"Blue", RGB(0, 0, 255)},    {"White", RGB(255, 255, 255)},
};

// Borrows the caller's record. ChooseFontA keeps this object on its stack, which suffices because
// the dialog is modal.
struct FontDialog {
  CHOOSEFONTA* cf;
};

int CALLBACK AddFace(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM combo) {
  HWND box = reinterpret_cast<HWND>(combo);
  // Starting at -1 searches the whole list, so a face name enumerated more than once is listed
  // once.
  if (SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) < 0)
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  // A nonzero answer keeps the enumeration going.
  return 1;
}

// Selects the item of `text` (exactly, without case); false when none.
bool SelectText(HWND dialog, int id, const char* text) {
  LRESULT at = SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(text));
  if (at < 0) return false;
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, at, 0);
  return true;
}

int LogPixels(const CHOOSEFONTA* cf) {
  const int dpi = cf->hDC ? GetDeviceCaps(cf->hDC, LOGPIXELSY) : 0;
  // Without a DC, or when it reports no resolution, 96 pixels per inch are assumed, so the two
  // height conversions never divide by zero.
  return dpi > 0 ? dpi : 96;
}

void UpdateSample(HWND dialog) {
  char face[LF_FACESIZE] = {}, size[16] = {};
  GetDlgItemTextA(dialog, cmb1, face, sizeof face);
  GetDlgItemTextA(dialog, cmb3, size, sizeof size);
  const LRESULT style = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
  // With no style selected the index is -1, and the range test keeps it from reading outside
  // kStyles.
  std::string sample = std::string(face) + ", " + (style >= 0 && style < 4 ? kStyles[style] : "Regular") + ", " +
                       size + " pt";
  SetDlgItemTextA(dialog, stc5, sample.c_str());
}

void Fill(HWND dialog, const FontDialog& d) {
  CHOOSEFONTA* cf = d.cf;
  HWND faces = GetDlgItem(dialog, cmb1);
  EnumFontFamiliesA(cf->hDC, nullptr, AddFace, reinterpret_cast<LPARAM>(faces));
  // The style box has no CBS_SORT, so items keep the order of kStyles; sorting it would break the
  // index arithmetic in Fill and Store.
  for (const char* style : kStyles) SendDlgItemMessageA(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
  for (int size : kSizes)
    SendDlgItemMessageA(dialog, cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
  for (const NamedColour& c : kColours) {
    LRESULT at = SendDlgItemMessageA(dialog, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
    // The colour travels as item data, so Store needs no lookup by name.
    SendDlgItemMessageA(dialog, cmb4, CB_SETITEMDATA, at, c.colour);
  }
  const bool init = (cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont;
  const LOGFONT* lf = init ? cf->lpLogFont : nullptr;
  // A face name that fills all LF_FACESIZE bytes may lack a terminator; the extra zero byte and
  // the bounded length supply one.
  char face[LF_FACESIZE + 1] = {};
  if (lf) std::memcpy(face, lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  // A missing or unknown face falls back to the first item of the sorted list.
  if (!face[0] || !SelectText(dialog, cmb1, face)) SendMessageA(faces, CB_SETCURSEL, 0, 0);
  const bool bold = lf && lf->lfWeight >= 600, italic = lf && lf->lfItalic;
  // A weight of 700 with lfItalic set gives 2 + 1 = 3, "Bold Italic".
  SendDlgItemMessageA(dialog, cmb2, CB_SETCURSEL, (bold ? 2 : 0) + (italic ? 1 : 0), 0);
  int points = 10;
  if (lf && lf->lfHeight) {
    // The sign of lfHeight tells character height from cell height; only the magnitude is used
    // here. At 96 pixels per inch, -16 becomes 16 * 72 / 96 = 12 points. A height of 0 keeps the
    // default of 10.
    const int h = lf->lfHeight < 0 ? -lf->lfHeight : lf->lfHeight;
    points = ScaleRounded(h, 72, LogPixels(cf));
  }
  // Written as edit text rather than selected, so a size that is not in kSizes, such as 13, can be
  // shown too.
  SetDlgItemInt(dialog, cmb3, static_cast<UINT>(points), FALSE);
  CheckDlgButton(dialog, chx1, lf && lf->lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, chx2, lf && lf->lfUnderline ? BST_CHECKED : BST_UNCHECKED);
  // Black is the preset; a colour that matches no entry of kColours leaves it selected.
  SendDlgItemMessageA(dialog, cmb4, CB_SETCURSEL, 0, 0);
  for (size_t i = 0; i < sizeof kColours / sizeof kColours[0]; ++i)
    if (kColours[i].colour == (cf->rgbColors & 0xFFFFFF)) SendDlgItemMessageA(dialog, cmb4, CB_SETCURSEL, i, 0);
  const BOOL effects = (cf->Flags & CF_EFFECTS) != 0;
  // Without CF_EFFECTS these controls are hidden and disabled but still hold the values set above,
  // and Store reads the check boxes from them.
  for (int id : {chx1, chx2, cmb4}) {
    EnableWindow(GetDlgItem(dialog, id), effects);
    ShowWindow(GetDlgItem(dialog, id), effects ? SW_SHOW : SW_HIDE);
  }
  // Comes last because the messages that set the boxes above don't notify the dialog, so nothing
  // else would draw up the first sample.
  UpdateSample(dialog);
}

// False (a message box told the user, the form stays) when the size is no
// number or lies outside the allowed sizes.
bool Store(HWND dialog, FontDialog& d) {
  CHOOSEFONTA* cf = d.cf;
  BOOL ok = FALSE;
  // The last argument asks for an unsigned number, so "-5" fails just as letters do.
  const int points = static_cast<int>(GetDlgItemInt(dialog, cmb3, &ok, FALSE));
  const bool limited = (cf->Flags & CF_LIMITSIZE) != 0;
  // All checks come before the first write, so a refused size leaves the caller's record
  // untouched.
  if (!ok || points < 1 || points > 1638 || (limited && (points < cf->nSizeMin || points > cf->nSizeMax))) {
    const std::string why = limited ? "Size must be between " + std::to_string(cf->nSizeMin) + " and " +
                                          std::to_string(cf->nSizeMax) + " points."
                                    : std::string("Size must be a number.");
    MessageBoxA(dialog, why.c_str(), "Font Size", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const LRESULT style = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
  // Undoes the index sum made in Fill: 3 sets both flags, and -1 (no selection) sets neither.
  const bool bold = style == 2 || style == 3, italic = style == 1 || style == 3;
  if (cf->lpLogFont) {
    LOGFONT& lf = *cf->lpLogFont;
    // Fields that aren't assigned below come back as 0, whatever the caller had put in them.
    std::memset(&lf, 0, sizeof lf);
    GetDlgItemTextA(dialog, cmb1, lf.lfFaceName, LF_FACESIZE);
    // A negative height asks for character height. 12 points at 96 pixels per inch give -(12 * 96
    // / 72) = -16, which Fill would turn back into 12.
    lf.lfHeight = -ScaleRounded(points, LogPixels(cf), 72);
    lf.lfWeight = bold ? 700 : 400;
    lf.lfItalic = italic;
    lf.lfUnderline = IsDlgButtonChecked(dialog, chx2) == BST_CHECKED;
    lf.lfStrikeOut = IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
  }
  // iPointSize counts tenths of a point, so 12 points are stored as 120.
  cf->iPointSize = points * 10;
  const LRESULT colour = SendDlgItemMessageA(dialog, cmb4, CB_GETCURSEL, 0, 0);
  // Without CF_EFFECTS the caller's colour is left as it was.
  if (cf->Flags & CF_EFFECTS)
    cf->rgbColors = colour >= 0 ? static_cast<COLORREF>(SendDlgItemMessageA(dialog, cmb4, CB_GETITEMDATA, colour, 0)) : 0;
  cf->nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                    (italic ? ITALIC_FONTTYPE : 0));
  return true;
}

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG has stored the pointer; the test below
  // turns those away.
  auto* d = reinterpret_cast<FontDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Fill(dialog, *reinterpret_cast<FontDialog*>(lParam));
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      // A refused size leaves the dialog open for another try.
      if (Store(dialog, *d)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case cmb1:
    case cmb2:
    case cmb3:
      // The combo box updates its text before it sends either code, so UpdateSample already reads
      // the new value.
      if (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_EDITCHANGE) UpdateSample(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

DialogTemplate FontForm() {
  DialogTemplate t = FormTemplate("Font", 250, 140);
  // The order of items is also the tab order, and each label stands just before its box so that
  // its mnemonic leads there. A combo box's height includes its open list. SS_NOPREFIX keeps an
  // ampersand in a face name visible in the sample.
  t.items = {
      FormItem("static", stc1, 6, 6, 100, 8, SS_LEFT, "&Font:"),
      FormItem("combobox", cmb1, 6, 16, 110, 80, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, ""),
      FormItem("static", stc2, 122, 6, 60, 8, SS_LEFT, "Font st&yle:"),
      FormItem("combobox", cmb2, 122, 16, 64, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""),
      FormItem("static", stc3, 192, 6, 40, 8, SS_LEFT, "&Size:"),
      FormItem("combobox", cmb3, 192, 16, 40, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, ""),
      FormItem("button", chx1, 6, 40, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "Stri&keout"),
      FormItem("button", chx2, 6, 54, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "&Underline"),
      FormItem("combobox", cmb4, 6, 70, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""),
      FormItem("static", stc5, 96, 40, 148, 40, SS_LEFT | SS_SUNKEN | SS_NOPREFIX, ""),
      FormItem("button", IDOK, 136, 118, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"),
      FormItem("button", IDCANCEL, 194, 118, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"),
  };
  return t;
}

}  // namespace
}  // namespace mfp::user

extern "C" BOOL ChooseFontA(LPCHOOSEFONTA lpcf) {
  using namespace mfp::user;
  // A null record is passed on as size 0 and so refused as too short; sizeof doesn't evaluate the
  // pointer.
  if (!FormCallAccepted(lpcf ? lpcf->lStructSize : 0, sizeof *lpcf, lpcf ? lpcf->Flags : 0, CF_ENABLEHOOK,
                        CF_ENABLETEMPLATE))
    return FALSE;
  FontDialog d{lpcf};
  // Cancel and a form that could not be made (-1) both answer FALSE.
  return RunForm(FontForm(), lpcf->hwndOwner, FontDialogProc, &d) == IDOK;
}
