// The font substitution editor (template 1000): one pair of the fonts
// page's table, a display face (chosen from the display's fonts for a new
// pair, shown as text when editing) and the resident printer face of its
// character set that stands in for it. Also the font lists both use.
#include <cstring>
#include <string>

#include "control_helpers.h"
#include "fonts.h"
#include "ui16/font_faces.h"
#include "sheet.h"
#include "ui16/trace.h"
#include "ui16/xpi.h"
#include "win/resource.h"
#include "win/windowsx.h"

namespace {

// Edits one line, a display face, the separator and a printer face, in the buffer that p->lpPtr
// points to. A p->sParam of -1 asks for a new pair, any other value for a change to the line
// already in the buffer. Both cases share one template, so the set-up hides the controls of the
// other case. Choosing a display face refills the printer list, and confirming writes the joined
// line back and ends the dialog with 0, while cancelling ends it with -1.
constexpr int kDisplayList = 1005, kPrinterList = 1006, kDisplayText = 1018;
constexpr int kEditLabel = 1053, kNewLabel = 1054, kPrinterLabel = 1055, kHint = 1056;
constexpr int kConfirm = 1035, kCancel = 3003;
constexpr UINT kFaceText = 1052, kNewTitle = 1065, kEditTitle = 1066, kAddText = 1034, kChangeText = 1035;
constexpr UINT kNoPrinterFonts = 1078;

// The buffer starts zeroed, so a string missing from the resources comes back empty.
std::string Loaded(PROMPT* p, UINT id) {
  char text[FONTSUB_LINE] = {};
  LoadStringA(p->hResource, id, text, sizeof text);
  return text;
}

// Disabled as well as hidden, because a hidden control that is still enabled can be reached by its
// keyboard mnemonic.
void Hide(HWND hDlg, int id) {
  EnableWindow(GetDlgItem(hDlg, id), FALSE);
  ShowWindow(GetDlgItem(hDlg, id), SW_HIDE);
}

std::string SelectedText(HWND hDlg, int id) {
  const LRESULT at = SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0);
  // CB_ERR is negative, so no selection gives an empty string.
  if (at < 0) return {};
  // CB_GETLBTEXT takes no buffer size, so the length is asked for first. It excludes the
  // terminator, which is why a length equal to FONTSUB_LINE is already too long.
  const LRESULT length = SendDlgItemMessageA(hDlg, id, CB_GETLBTEXTLEN, WPARAM(at), 0);
  if (length < 0 || length >= FONTSUB_LINE) return {};
  char text[FONTSUB_LINE] = {};
  SendDlgItemMessageA(hDlg, id, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
  return text;
}

// The printer faces for a display face: the resident fonts of its
// character set, or the face alone when it is no display font.
void FillPrinterFaces(HWND hDlg, PROMPT* p, const std::string& face) {
  const int charSet = FontName2CharSet(p, face.c_str());
  if (charSet == -2) {
    SendDlgItemMessageA(hDlg, kPrinterList, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDlg, kPrinterList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  } else {
    LoadFontComboStrings(hDlg, p, kPrinterList, charSet);
  }
}

void EditFontSub_WM_INITDIALOG(HWND hDlg, PROMPT* p) {
  char* line = static_cast<char*>(p->lpPtr);
  const bool adding = p->sParam == -1;
  std::string face, printer;
  if (adding) {
    SetWindowTextA(hDlg, Loaded(p, kNewTitle).c_str());
    SetDlgItemTextA(hDlg, kNewLabel, Loaded(p, kFaceText).c_str());
    Hide(hDlg, kEditLabel);
    Hide(hDlg, kDisplayText);
    for (const FaceCharSet& f : DisplayFaces(p))
      SendDlgItemMessageA(hDlg, kDisplayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.face.c_str()));
    // Without a font list the face stays empty, and the printer list is filled for an empty name.
    if (p->lpFontList && p->lpFontList->sCount > 0) face = FontListName(p->lpFontList, 0);
  } else {
    SetWindowTextA(hDlg, Loaded(p, kEditTitle).c_str());
    SetDlgItemTextA(hDlg, kEditLabel, Loaded(p, kFaceText).c_str());
    Hide(hDlg, kNewLabel);
    Hide(hDlg, kDisplayList);
    std::string whole = line;
    // With a line made of "Arial", the separator and "Courier", face becomes "Arial" and printer
    // "Courier". A line without the separator is taken whole as the face and leaves printer empty.
    const size_t split = whole.find(FONTSUB_SEPARATOR);
    face = whole.substr(0, split);
    if (split != std::string::npos) {
      printer = whole.substr(split + std::strlen(FONTSUB_SEPARATOR));
      // The confirm step appends the separator and a printer face to whatever the buffer holds, so
      // the old printer face must be cut off here or the line would carry two.
      line[split] = '\0';  // the buffer keeps the display face
    }
  }
  SetDlgItemTextA(hDlg, kPrinterLabel, Loaded(p, kPrinterLabel).c_str());
  SetDlgItemTextA(hDlg, kHint, Loaded(p, kHint).c_str());
  // Control ids and string ids are separate number ranges: 1035 is both the confirm button and the
  // text it gets when editing.
  SetDlgItemTextA(hDlg, kConfirm, Loaded(p, adding ? kAddText : kChangeText).c_str());
  SetDlgItemTextA(hDlg, kCancel, Loaded(p, kCancel).c_str());
  // Filled by hand because setting a combo's selection from code sends no CBN_SELCHANGE, so
  // DisplayFaceChosen does not run during set-up.
  FillPrinterFaces(hDlg, p, face);
  if (adding) {
    SendDlgItemMessageA(hDlg, kDisplayList, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, 0, 0);
  } else {
    SetDlgItemTextA(hDlg, kDisplayText, face.c_str());
    const LRESULT same = SendDlgItemMessageA(hDlg, kPrinterList, CB_FINDSTRINGEXACT, WPARAM(-1),
                                             reinterpret_cast<LPARAM>(printer.c_str()));
    SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, WPARAM(same), 0);  // none when absent
    SetFocus(GetDlgItem(hDlg, kPrinterList));
  }
  PositionWindow(hDlg, -1, 80);
}

// A display face chosen: its printer faces; a character set without any
// cannot be confirmed.
void DisplayFaceChosen(HWND hDlg, PROMPT* p) {
  const std::string face = SelectedText(hDlg, kDisplayList);
  FillPrinterFaces(hDlg, p, face);
  if (SendDlgItemMessageA(hDlg, kPrinterList, CB_GETCOUNT, 0, 0) <= 0) {
    Tracef(2, "No resident fonts for font='%s' charset=%d\n", face.c_str(), FontName2CharSet(p, face.c_str()));
    // The notice becomes an ordinary list entry. The confirm button has to be disabled with it, or
    // the notice would be stored as a printer face.
    SendDlgItemMessageA(hDlg, kPrinterList, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(Loaded(p, kNoPrinterFonts).c_str()));
    SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(hDlg, kConfirm), FALSE);
    return;
  }
  // Undoes the disabling left by an earlier choice that had no printer faces.
  EnableWindow(GetDlgItem(hDlg, kConfirm), TRUE);
  const LRESULT same =
      SendDlgItemMessageA(hDlg, kPrinterList, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(face.c_str()));
  // Prefers the resident font of the same name, otherwise the first entry.
  SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, WPARAM(same >= 0 ? same : 0), 0);
}

INT_PTR EditFontSub_WM_COMMAND(HWND hDlg, PROMPT* p, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCancel:
      // RunEditor takes 0 alone as confirmed, so cancelling must end with another value.
      EndDialog(hDlg, -1);
      return TRUE;
    case kDisplayList:
      if (code == CBN_SELCHANGE) DisplayFaceChosen(hDlg, p);
      return TRUE;
    case kDisplayText:
      // The display face is fixed while editing, so focus goes on to the one list that can change.
      SetFocus(GetDlgItem(hDlg, kPrinterList));
      return TRUE;
    case kConfirm: {
      char* line = static_cast<char*>(p->lpPtr);
      std::string text = line;
      // RunEditor's caller passes an empty buffer for a new pair, so the face comes from the list.
      // When editing, the set-up has left the display face in the buffer.
      if (text.empty()) text = SelectedText(hDlg, kDisplayList);
      text += FONTSUB_SEPARATOR + SelectedText(hDlg, kPrinterList);
      // Leaves room for the terminator: the copy below writes size() + 1 bytes, at most
      // FONTSUB_LINE, which the buffer must hold.
      if (text.size() >= FONTSUB_LINE) text.resize(FONTSUB_LINE - 1);
      std::memcpy(line, text.c_str(), text.size() + 1);
      EndDialog(hDlg, 0);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// Calls the overload that takes the printer information and the XPI handle, not itself. The
// wrappers below unpack the prompt in the same way.
std::vector<FaceCharSet> ResidentFaces(PROMPT* p) { return ResidentFaces(p->lpPrnInfo, p->hXPI); }

std::vector<FaceCharSet> DisplayFaces(const PROMPT* p) { return DisplayFaces(p->lpFontList); }

int FontName2CharSet(const PROMPT* p, const char* face) { return FontName2CharSet(p->lpFontList, face); }

void LoadFontComboStrings(HWND hDlg, PROMPT* p, int id, int charSet) {
  LoadFontComboStrings(hDlg, id, p->lpPrnInfo, p->hXPI, charSet);
}

extern "C" INT_PTR CALLBACK GUIEDITFONTSUBDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), PAGE_NONE);
      // The prompt is looked up again, since the value read on entry predates the generic set-up.
      // The set-up reads and cuts the line, so it is skipped when there is no buffer.
      if ((p = PromptOf(hDlg)) && p->lpPtr) EditFontSub_WM_INITDIALOG(hDlg, p);
      return TRUE;
    case WM_COMMAND:
      // Commands can arrive while the controls are still being filled, hence the test for both the
      // prompt and its buffer.
      return p && p->lpPtr ? EditFontSub_WM_COMMAND(hDlg, p, LOWORD(wParam), HIWORD(wParam)) : FALSE;
  }
  INT_PTR answer = FALSE;
  Generic_DialogMessage(hDlg, message, wParam, lParam, &answer);
  return answer;
}
