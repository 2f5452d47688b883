// The printer build's substitution editor (sheet.h): one line of the Fonts
// page's table, a display face (chosen for a new line, shown for one
// edited) and the resident printer face of its character set.
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "ui16/font_faces.h"
#include "sheet.h"
#include "ui16/font_sub_table.h"

namespace {

// The FONTSUB_LINE-byte line the page hands over.
char* Line(const PROMPT* s) { return static_cast<char*>(s->lpPtr); }

constexpr int kDisplayList = 1319, kPrinterList = 1320, kDisplayText = 1518;
constexpr int kEditLabel = 1880, kNewLabel = 1881, kPrinterLabel = 1882, kHint = 1883;
constexpr int kConfirm = 1717, kCancel = 1703;
constexpr UINT kNewTitle = 1031, kEditTitle = 1032, kFaceText = 1879, kAddText = 1752;

// The printer faces for a display face: the resident fonts of its
// character set, or the face alone when it is no display font.
void FillPrinterFaces(HWND hDlg, const PROMPT* s, const std::string& face) {
  // A result of -2 marks a face that is not among the display fonts; it can then only be paired
  // with itself. Any other result is used as the character set to filter the resident fonts by.
  const int charSet = FontName2CharSet(s->lpFontList, face.c_str());
  if (charSet == -2) {
    SendDlgItemMessageA(hDlg, kPrinterList, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDlg, kPrinterList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  } else {
    LoadFontComboStrings(hDlg, kPrinterList, s->lpPrnInfo, s->hXPI, charSet);
  }
}

void Init(HWND hDlg, PROMPT* s) {
  // An sParam of -1 asks for a new line; any other value is the index of the line being edited.
  // The template holds the controls for both cases, and each branch hides those of the other.
  const bool adding = s->sParam == -1;
  HINSTANCE nls = s->hResource;
  SetWindowTextA(hDlg, pages::Loaded(nls, adding ? kNewTitle : kEditTitle).c_str());
  std::string face, printer;
  if (adding) {
    pages::SetText(hDlg, nls, kNewLabel, kFaceText);
    for (const FaceCharSet& f : DisplayFaces(s->lpFontList))
      SendDlgItemMessageA(hDlg, kDisplayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.face.c_str()));
    pages::Offer(hDlg, kEditLabel, false);
    pages::Offer(hDlg, kDisplayText, false);
    // Nothing is selected in the combo box yet, so the face is taken from index 0, the same entry
    // that is selected below. The printer list is thus filled for the face the user will see.
    face = pages::ComboText(hDlg, kDisplayList, 0);
  } else {
    pages::SetText(hDlg, nls, kEditLabel, kFaceText);
    pages::Offer(hDlg, kNewLabel, false);
    pages::Offer(hDlg, kDisplayList, false);
    const std::string whole(Line(s), strnlen(Line(s), FONTSUB_LINE));
    const size_t split = whole.find(FONTSUB_SEPARATOR);
    // Without a separator, split is npos: the whole line becomes the display face and the printer
    // face stays empty.
    face = whole.substr(0, split);
    if (split != std::string::npos) {
      printer = whole.substr(split + std::strlen(FONTSUB_SEPARATOR));
      // Command reads the display face back from this buffer on confirm, so the separator and
      // printer face must be cut off first, or they would end up inside the new line. The caller
      // ignores the buffer after a cancel.
      Line(s)[split] = '\0';  // the buffer keeps the display face
    }
  }
  pages::SetText(hDlg, nls, kPrinterLabel);
  pages::SetText(hDlg, nls, kHint);
  FillPrinterFaces(hDlg, s, face);
  pages::SetText(hDlg, nls, kConfirm, adding ? kAddText : pages::kOkText);
  pages::SetText(hDlg, nls, kCancel, pages::kCancelText);
  if (adding) {
    SendDlgItemMessageA(hDlg, kDisplayList, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, 0, 0);
  } else {
    SetDlgItemTextA(hDlg, kDisplayText, face.c_str());
    // The stored printer face may not be offered for this character set. The search then gives
    // CB_ERR, and passing that -1 to CB_SETCURSEL leaves nothing selected.
    const LRESULT same = SendDlgItemMessageA(hDlg, kPrinterList, CB_FINDSTRINGEXACT, WPARAM(-1),
                                             reinterpret_cast<LPARAM>(printer.c_str()));
    SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, WPARAM(same), 0);
    SetFocus(GetDlgItem(hDlg, kPrinterList));
  }
  pages::PositionWindow(hDlg, -1, 80);
}

INT_PTR Command(HWND hDlg, PROMPT* s, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCancel:
      EndDialog(hDlg, -1);
      return TRUE;
    case kDisplayList:
      if (code == CBN_SELCHANGE) {
        // Another display face can mean another character set, so the printer faces are refilled
        // and the first is chosen. Confirm is available only while there is one to choose.
        FillPrinterFaces(hDlg, s, pages::ComboText(hDlg, kDisplayList, pages::ComboIndex(hDlg, kDisplayList)));
        SendDlgItemMessageA(hDlg, kPrinterList, CB_SETCURSEL, 0, 0);
        pages::Enable(hDlg, kConfirm, SendDlgItemMessageA(hDlg, kPrinterList, CB_GETCOUNT, 0, 0) > 0);
      }
      return TRUE;
    case kConfirm: {
      // When editing, the face is what Init left in the buffer; for a new line it is the current
      // choice in the display list.
      std::string face(Line(s), strnlen(Line(s), FONTSUB_LINE));
      if (s->sParam == -1) face = pages::ComboText(hDlg, kDisplayList, pages::ComboIndex(hDlg, kDisplayList));
      const std::string printer = pages::ComboText(hDlg, kPrinterList, pages::ComboIndex(hDlg, kPrinterList));
      // With either half missing, the message is handled but the dialog stays open and the buffer
      // unchanged.
      if (face.empty() || printer.empty()) return TRUE;
      std::string text = face + FONTSUB_SEPARATOR + printer;
      // Cut to leave room for the terminator: the copy below writes size + 1 bytes, at most
      // FONTSUB_LINE.
      if (text.size() >= FONTSUB_LINE) text.resize(FONTSUB_LINE - 1);
      std::memcpy(Line(s), text.c_str(), text.size() + 1);
      // The fonts page takes the buffer over only on 0; cancelling ends with -1.
      EndDialog(hDlg, 0);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIEDITFONTSUBDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* s = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      // The lookup at the top ran before the pointer was stored, so it is repeated here. Without a
      // line buffer in lpPtr, neither Init nor Command runs, as both use it unchecked.
      if ((s = PromptOf(hDlg)) != nullptr && s->lpPtr != nullptr) Init(hDlg, s);
      return TRUE;
    case WM_COMMAND:
      return s != nullptr && s->lpPtr != nullptr ? Command(hDlg, s, LOWORD(wParam), HIWORD(wParam)) : FALSE;
  }
  return FALSE;
}
