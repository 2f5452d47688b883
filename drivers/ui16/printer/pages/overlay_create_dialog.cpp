// The overlay-creation dialog (ui16/overlay_create.h).
#include <cstring>

#include "dialog_text.h"
#include "ui16/overlay_create.h"
#include "win/windowsx.h"
#include "win/winhelp.h"

namespace {

constexpr int kDescription = 1532, kPath = 1533, kOk = 1743, kCancel = 1744;
constexpr int kDescriptionLabel = 1954, kPathLabel = 1955;
constexpr UINT kCaption = 1072, kDescriptionText = 1937, kPathText = 1938;

// Context help of the dialog's controls (pairs ended by 0, 0).
const DWORD kHelpIds[] = {kDescription, 1937, kPath, 1938, 0, 0};

// Whether a help file was found (the path part before ">window" is not empty).
bool HasHelp(const OVERLAYCREATE* r) { return r != nullptr && r->tcHelpFile[0] != '\0' && r->tcHelpFile[0] != '>'; }

OVERLAYCREATE* RecordOf(HWND hDlg) { return reinterpret_cast<OVERLAYCREATE*>(GetWindowLongPtrA(hDlg, DWLP_USER)); }

void Init(HWND hDlg, OVERLAYCREATE* r) {
  HINSTANCE nls = r->hResource;
  SetWindowTextA(hDlg, pages::Loaded(nls, kCaption).c_str());
  pages::SetText(hDlg, nls, kDescriptionLabel, kDescriptionText);
  // The line keeps 47 characters of the description; the field takes no more.
  SendDlgItemMessageA(hDlg, kDescription, EM_LIMITTEXT, OVERLAY_DESCRIPTION_SIZE - 1, 0);
  pages::SetText(hDlg, nls, kPathLabel, kPathText);
  SetDlgItemTextA(hDlg, kPath, r->tcFilename);
  pages::SetText(hDlg, nls, kOk, pages::kOkText);
  pages::SetText(hDlg, nls, kCancel, pages::kCancelText);
  EnableWindow(GetDlgItem(hDlg, kOk), FALSE);
  if (r->bPosition) pages::PlaceBelowOwnerTop(hDlg, 60);
  SetFocus(GetDlgItem(hDlg, kDescription));
}

void DescriptionChanged(HWND hDlg) {
  const bool some = GetWindowTextLengthA(GetDlgItem(hDlg, kDescription)) > 0;
  EnableWindow(GetDlgItem(hDlg, kOk), some ? TRUE : FALSE);
  SendMessageA(hDlg, DM_SETDEFID, some ? kOk : kCancel, 0);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIOVERLAYCREATEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  OVERLAYCREATE* r = RecordOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      if ((r = RecordOf(hDlg)) != nullptr) Init(hDlg, r);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (r == nullptr) return FALSE;
      switch (LOWORD(wParam)) {
        case kDescription:
          if (HIWORD(wParam) == EN_CHANGE) DescriptionChanged(hDlg);
          return TRUE;
        case kPath:
          SetFocus(GetDlgItem(hDlg, kDescription));
          return TRUE;
        case kOk: {
          char text[OVERLAY_DESCRIPTION_SIZE] = {};
          GetDlgItemTextA(hDlg, kDescription, text, sizeof text);
          if (text[0] == '\0') return TRUE;  // OK stays off while the field is empty
          std::memcpy(r->tcDescription, text, sizeof text);
          EndDialog(hDlg, 0);
          return TRUE;
        }
        case IDCANCEL:
        case kCancel:
          EndDialog(hDlg, -1);
          return TRUE;
      }
      return FALSE;
    case WM_HELP:
      if (HasHelp(r))
        WinHelpA(reinterpret_cast<HWND>(reinterpret_cast<const HELPINFO*>(lParam)->hItemHandle), r->tcHelpFile,
                 HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(kHelpIds));
      return TRUE;
    case WM_CONTEXTMENU:
      if (HasHelp(r))
        WinHelpA(reinterpret_cast<HWND>(wParam), r->tcHelpFile, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(kHelpIds));
      return TRUE;
    case WM_DESTROY:
      if (HasHelp(r)) WinHelpA(hDlg, r->tcHelpFile, HELP_QUIT, 0);
      return FALSE;
  }
  return FALSE;
}
