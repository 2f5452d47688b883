// The overlay folder dialog (template 1073): the folder the overlay files
// are kept in.
#include <cstring>

#include "dialog_text.h"
#include "ui16/model_defaults.h"
#include "ui16/overlay_dialogs.h"

namespace {

constexpr int kFolder = 1527, kOk = 1742, kCancel = 1703, kLabel = 1940, kHint = 1737;
constexpr UINT kCaption = 1073, kHintText = 1747;

// The settings keep 159 characters of the folder; the field takes no more.
constexpr int kFolderMost = int(sizeof(GUI_INFO::tcOverlayDir)) - 1;

void Init(HWND hDlg, OverlaySession* s) {
  SetWindowTextA(hDlg, pages::Loaded(s->hResource, kCaption).c_str());
  pages::SetText(hDlg, s->hResource, kLabel);
  pages::SetText(hDlg, s->hResource, kHint, kHintText);
  // EM_LIMITTEXT holds back what the user enters but not text the program sets, so the folder is
  // cut by hand below before it goes into the field.
  SendDlgItemMessageA(hDlg, kFolder, EM_LIMITTEXT, kFolderMost, 0);
  const GUI_INFO& g = s->lpWorking->gui.gui_info;
  char folder[MAX_PATH] = {};
  // The record's field may be full with no terminator, so the copy is bounded by its size and the
  // zeroed buffer ends the string.
  std::memcpy(folder, g.tcOverlayDir, strnlen(g.tcOverlayDir, sizeof g.tcOverlayDir));
  if (folder[0] == '\0') GetDefaultDriverFileDir(s->tcPrinterName, folder);
  // A default folder can be longer than the settings hold; cut to 159 characters, it fits what
  // Store can keep.
  folder[kFolderMost] = '\0';
  SetDlgItemTextA(hDlg, kFolder, folder);
  pages::SetText(hDlg, s->hResource, kOk, pages::kOkText);
  pages::SetText(hDlg, s->hResource, kCancel, pages::kCancelText);
  pages::Enable(hDlg, kOk, folder[0] != '\0');
  SetFocus(GetDlgItem(hDlg, kFolder));
  pages::PositionWindow(hDlg, -1, 60);
}

// Into the record the overlays dialog chooses into; the Paper page's apply
// takes it on.
void Store(OverlaySession* s, const char* folder) {
  GUI_INFO* g = &s->lpWorking->gui.gui_info;
  std::memset(g->tcOverlayDir, 0, sizeof g->tcOverlayDir);
  // At most 159 bytes are copied over 160 zeroed ones, so the stored folder is terminated however
  // long the input is.
  std::memcpy(g->tcOverlayDir, folder, strnlen(folder, sizeof g->tcOverlayDir - 1));
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIOVERLAYDIRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<OverlaySession*>(GetWindowLongPtrA(hDlg, DWLP_USER));
  if (s != nullptr && pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      // Stored before Init runs, since setting the folder text sends EN_CHANGE back here and that
      // needs the session.
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      s = reinterpret_cast<OverlaySession*>(lParam);
      if (s != nullptr) Init(hDlg, s);
      // FALSE keeps the focus Init gave the folder field; TRUE would let the system choose.
      return FALSE;
    case WM_COMMAND:
      if (s == nullptr) return FALSE;
      switch (LOWORD(wParam)) {
        case kFolder:
          if (HIWORD(wParam) == EN_CHANGE) pages::Enable(hDlg, kOk, GetWindowTextLengthA(GetDlgItem(hDlg, kFolder)) > 0);
          return TRUE;
        case kOk: {
          char folder[MAX_PATH] = {};
          // The count includes the terminator: 159 characters and a zero.
          GetDlgItemTextA(hDlg, kFolder, folder, kFolderMost + 1);
          if (folder[0] == '\0') return TRUE;
          Store(s, folder);
          // An answer of 0 makes the overlays dialog read the folder again; -1 leaves its list
          // alone.
          EndDialog(hDlg, 0);
          return TRUE;
        }
        case IDCANCEL:
        case kCancel:
          EndDialog(hDlg, -1);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
