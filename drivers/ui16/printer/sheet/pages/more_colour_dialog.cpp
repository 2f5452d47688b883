// The Colour page's more-colour dialog (sheet.h): the colour format handed
// to the output module, and a colour profile file and a halftone screen
// file of the user's, or none, written into the settings record's GUI
// block and the sheet's current names at OK.
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "sheet.h"
#include "ui16/colour_dialogs.h"
#include "win/commdlg.h"

namespace {

constexpr int kOk = 1740, kCancel = 1703, kFormat = 1333, kProfile = 1334, kScreen = 1335;
constexpr int kProfilePath = 1538, kScreenPath = 1539, kProfileBrowse = 1748, kScreenBrowse = 1749;
constexpr int kFormatLabel = 1966, kProfileLabel = 1135, kScreenLabel = 1136;
constexpr UINT kCaption = 1021, kBrowseText = 1755, kAllFilesText = 2423;
constexpr LONG kProfileFile = 2, kScreenFile = 1;

// Each row but the last carries one bit as both its first and its third number. The third is the
// value the box hands back for dwColorFormat. The first belongs with the mask from
// OfferedColourFormats, which limits the list to what the model and colour mode allow. The row of
// zeros ends the table.
const pages::ComboRow kFormats[] = {
    {0x2, 2209, 0x2},         {0x8, 2210, 0x8},         {0x1, 2216, 0x1},         {0x4, 2217, 0x4},
    {0x100, 2211, 0x100},     {0x200, 2212, 0x200},     {0x1000, 2213, 0x1000},   {0x2000, 2214, 0x2000},
    {0x4000, 2215, 0x4000},   {0x8000, 2218, 0x8000},   {0x10000, 2219, 0x10000}, {0x20000, 2225, 0x20000},
    {0x10, 2220, 0x10},       {0x20, 2221, 0x20},       {0x40, 2222, 0x40},       {0x80, 2223, 0x80},
    {0, 0, 0},
};
// All bits are set in the first number here and in the mask Init passes, so neither list is
// narrowed. The values must agree with kProfileFile and kScreenFile: the file choice is 2 among
// the profiles but 1 among the screens, although both rows use string 2667.
const pages::ComboRow kProfiles[] = {{0xFFFFFFFF, 2666, 0}, {0xFFFFFFFF, 2665, 1}, {0xFFFFFFFF, 2667, 2}, {0, 0, 0}};
const pages::ComboRow kScreens[] = {{0xFFFFFFFF, 2666, 0}, {0xFFFFFFFF, 2667, 1}, {0, 0, 0}};

// Needs s->lpQLDM, which the dialog procedure checks before the call. Each box is filled before
// its choice is set, since a choice can only fall on a row that is there.
void Init(HWND hDlg, PROMPT* s) {
  HINSTANCE nls = s->hResource;
  const GUI_INFO& g = s->lpQLDM->gui.gui_info;
  pages::PositionWindow(hDlg, -1, s->bApplicationSettings ? 60 : 80);
  SetWindowTextA(hDlg, pages::Loaded(nls, kCaption).c_str());
  pages::SetText(hDlg, nls, kOk, pages::kOkText);
  pages::SetText(hDlg, nls, kCancel, pages::kCancelText);
  pages::SetText(hDlg, nls, kFormatLabel);
  pages::LoadCombo(hDlg, nls, kFormat, kFormats, OfferedColourFormats(s->lpPrnInfo, s->lpQLDM->gui.ulColorMode));
  pages::SetCombo(hDlg, kFormat, LONG(g.dwColorFormat));
  pages::SetText(hDlg, nls, kProfileLabel);
  pages::LoadCombo(hDlg, nls, kProfile, kProfiles, 0xFFFFFFFF);
  pages::SetCombo(hDlg, kProfile, g.sProfile);
  // The path field and its button are open only for the file choice. Setting a combo box from code
  // sends no CBN_SELCHANGE, so Command's handling does not run here and the state has to be set by
  // hand.
  pages::Enable(hDlg, kProfilePath, g.sProfile == kProfileFile);
  pages::Enable(hDlg, kProfileBrowse, g.sProfile == kProfileFile);
  SetDlgItemTextA(hDlg, kProfilePath, s->tcCurrentProfileName);
  pages::SetText(hDlg, nls, kScreenLabel);
  pages::LoadCombo(hDlg, nls, kScreen, kScreens, 0xFFFFFFFF);
  pages::SetCombo(hDlg, kScreen, g.sScreen);
  pages::Enable(hDlg, kScreenPath, g.sScreen == kScreenFile);
  pages::Enable(hDlg, kScreenBrowse, g.sScreen == kScreenFile);
  SetDlgItemTextA(hDlg, kScreenPath, s->tcCurrentScreenName);
  pages::SetText(hDlg, nls, kProfileBrowse, kBrowseText);
  pages::SetText(hDlg, nls, kScreenBrowse, kBrowseText);
}

// The common open dialog with one filter of the caller's and "all files".
void Browse(HWND hDlg, PROMPT* s, int edit, const char* name, const char* pattern) {
  const std::string all = pages::Loaded(s->hResource, kAllFilesText);
  // The open dialog wants pairs of strings, each ended by a null, and one more null after the
  // last. The nulls are added as characters because joining C strings would stop at them. The
  // closing second null is the one c_str() supplies.
  std::string filter = std::string(name) + '\0' + pattern + '\0' + all + '\0' + "*.*" + '\0';
  // The buffer goes both ways: the field's present text is the dialog's starting name, and the
  // chosen path comes back in it.
  char path[MAX_PATH] = {};
  GetDlgItemTextA(hDlg, edit, path, sizeof path);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hDlg;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // A cancelled or failed dialog returns zero, and the field then keeps its text.
  if (GetOpenFileNameA(&ofn)) SetDlgItemTextA(hDlg, edit, path);
}

// Runs after kOk has found a choice in all three boxes, so no CB_ERR reaches the record. Each name
// is emptied first and read only for the file choice: with sProfile 1 the stored name is empty
// even if the closed path field still shows one.
void Store(HWND hDlg, PROMPT* s) {
  GUI_INFO& g = s->lpQLDM->gui.gui_info;
  g.dwColorFormat = DWORD(pages::GetCombo(hDlg, kFormat));
  g.sProfile = SHORT(pages::GetCombo(hDlg, kProfile));
  s->tcCurrentProfileName[0] = '\0';
  if (g.sProfile == kProfileFile)
    GetDlgItemTextA(hDlg, kProfilePath, s->tcCurrentProfileName, sizeof s->tcCurrentProfileName);
  g.sScreen = SHORT(pages::GetCombo(hDlg, kScreen));
  s->tcCurrentScreenName[0] = '\0';
  if (g.sScreen == kScreenFile)
    GetDlgItemTextA(hDlg, kScreenPath, s->tcCurrentScreenName, sizeof s->tcCurrentScreenName);
}

void Command(HWND hDlg, PROMPT* s, int id, int code) {
  switch (id) {
    // Esc and the close box arrive as IDCANCEL, the dialog's own button as kCancel. Both end it
    // with 0 and store nothing, while OK ends it with 1.
    case IDCANCEL:
    case kCancel:
      EndDialog(hDlg, 0);
      break;
    case kProfile:
      if (code != CBN_SELCHANGE) break;
      pages::Enable(hDlg, kProfilePath, pages::GetCombo(hDlg, kProfile) == kProfileFile);
      pages::Enable(hDlg, kProfileBrowse, pages::GetCombo(hDlg, kProfile) == kProfileFile);
      break;
    case kScreen:
      if (code != CBN_SELCHANGE) break;
      pages::Enable(hDlg, kScreenPath, pages::GetCombo(hDlg, kScreen) == kScreenFile);
      pages::Enable(hDlg, kScreenBrowse, pages::GetCombo(hDlg, kScreen) == kScreenFile);
      break;
    case kOk:
      // Nothing is stored unless each box has a choice.
      if (pages::GetCombo(hDlg, kFormat) == CB_ERR || pages::GetCombo(hDlg, kProfile) == CB_ERR ||
          pages::GetCombo(hDlg, kScreen) == CB_ERR)
        break;
      Store(hDlg, s);
      EndDialog(hDlg, 1);
      break;
    case kProfileBrowse:
      Browse(hDlg, s, kProfilePath, "Kesh Color Worlds and ICC Profiles", "*.cw;*.icm;*.icc");
      break;
    case kScreenBrowse:
      Browse(hDlg, s, kScreenPath, "Kesh Screens", "*.hft");
      break;
  }
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIMORECOLORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* s = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      // The sheet's pointer arrives in lParam and is kept with the window. It has to be stored
      // before PromptOf is asked again, as the answer taken at the top predates it.
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      s = PromptOf(hDlg);
      if (s != nullptr && s->lpQLDM != nullptr) Init(hDlg, s);
      return TRUE;
    case WM_COMMAND:
      if (s != nullptr && s->lpQLDM != nullptr) Command(hDlg, s, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
  }
  // The remaining messages take the common handling under the colour dialogs' slot. The answer
  // stays FALSE unless that handling sets it.
  INT_PTR answer = FALSE;
  Generic_DialogMessage(hDlg, message, wParam, lParam, &answer, SLOT_COLOUR_DIALOGS);
  return answer;
}
