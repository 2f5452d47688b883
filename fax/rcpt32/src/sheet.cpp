// The two-page destinations sheet: building and running it, the pages'
// shared state, help, and the small routines both pages use.
#include <memory>
#include <string>
#include <vector>

#include "sheet_state.h"
#include "win/resource.h"
#include "win/system.h"
#include "win/winhelp.h"

namespace rcpt {
namespace {

// Runs the destinations sheet around a single state record. RunReceiverPropertySheet creates and
// loads the record, hands its address to both pages and waits in PropertySheetA until the sheet
// closes. A page takes the address over with AttachPageWindow, and StateOf then finds it for later
// messages. Resource texts and the help file's name come from the same record, so its instance,
// directory and prefix must be filled before they are asked for. The edit routines need only the
// dialog and write a text back only when it has to change.
const DWORD kDestinationHelp = 501, kCoverHelp = 600;

// Control id -> help context of both pages.
const DWORD kHelpIds[] = {
    3800, 501, 3809, 502, 3805, 503, 3806, 503, 3807, 504, 3808, 504, 3801, 505, 3802, 506, 3803, 507,
    3810, 508, 3804, 508, 3811, 509, 3830, 600, 3602, 601, 3604, 601, 3605, 602, 3606, 602, 3607, 602,
    3608, 602, 3615, 602, 3609, 603, 3610, 603, 3617, 603, 3616, 603, 3611, 604, 3612, 604, 3613, 604,
    3614, 604, 3618, 604, 3619, 604, 3620, 605, 3621, 606, 3622, 606, 3626, 607, 3623, 608, 3624, 608,
    3625, 609, 0, 0};

// The page record points into `title`, so the caller owns that string and keeps it in place until
// the sheet has ended.
HPROPSHEETPAGE CreateSheetPage(HINSTANCE instance, int templateId, UINT titleId, DLGPROC proc,
                               RECEIVERSHEETINFO* state, std::string& title) {
  title = SheetString(state, titleId).substr(0, 65);
  PROPSHEETPAGEA page{};
  page.dwSize = sizeof page;
  // PSP_HASHELP enables the Help button for this page; the sheet's header needs PSH_HASHELP as
  // well.
  page.dwFlags = PSP_USETITLE | PSP_HASHELP;
  page.hInstance = instance;
  page.pszTemplate = MAKEINTRESOURCE(templateId);
  page.pszTitle = title.c_str();
  page.pfnDlgProc = proc;
  page.lParam = reinterpret_cast<LPARAM>(state);
  return CreatePropertySheetPageA(&page);
}

// The directory already ends in a backslash, so nothing is put between the parts:
// "C:\WINDOWS\SYSTEM\" and a prefix "AB" give "C:\WINDOWS\SYSTEM\ABML.HLP".
std::string HelpFile(const RECEIVERSHEETINFO* state) {
  return std::string(state->directory) + state->prefix + "ML.HLP";
}

}  // namespace

std::string SheetString(const RECEIVERSHEETINFO* state, UINT id) {
  // Starts empty so that an id without a string yields "" and not stack contents; longer strings
  // are cut to 255 characters.
  char text[256] = "";
  LoadStringA(state->instance, id, text, sizeof text);
  return text;
}

void ErrorBox(HWND page, const RECEIVERSHEETINFO* state, UINT textId) {
  MessageBoxA(page, SheetString(state, textId).c_str(), SheetString(state, 8068).c_str(), MB_OK);
}

// Null until AttachPageWindow has run, and a dialog gets messages such as WM_SETFONT before
// WM_INITDIALOG.
RECEIVERSHEETINFO* StateOf(HWND page) {
  return reinterpret_cast<RECEIVERSHEETINFO*>(GetWindowLongPtrA(page, DWLP_USER));
}

RECEIVERSHEETINFO* AttachPageWindow(HWND page, LPARAM pageRecord, int index) {
  auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(pageRecord);
  auto* state = record ? reinterpret_cast<RECEIVERSHEETINFO*>(record->lParam) : nullptr;
  SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
  if (state) {
    state->pages[index] = page;
    // A page's dialog is created when it is first shown, so a page the user never opens stays
    // FALSE here and is not waited for on apply.
    state->pendingApply[index] = TRUE;
  }
  return state;
}

INT_PTR RunReceiverPropertySheet(HWND owner, HINSTANCE instance) {
  // The state outlives every page: it is freed here, after the sheet and
  // its pages are gone, whether the sheet was accepted or not.
  auto state = std::make_unique<RECEIVERSHEETINFO>();
  state->instance = instance;
  LoadReceiverState(state.get());
  std::string titles[2];
  HPROPSHEETPAGE pages[2] = {
      CreateSheetPage(instance, 3800, 8042, DestinationPageProc, state.get(), titles[0]),
      CreateSheetPage(instance, 3830, 8045, CoverSheetPageProc, state.get(), titles[1]),
  };
  const std::string caption = SheetString(state.get(), 8042).substr(0, 127);
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_NOAPPLYNOW | PSH_HASHELP;
  header.hwndParent = owner;
  header.hInstance = instance;
  header.pszCaption = caption.c_str();
  header.nPages = 2;
  header.nStartPage = 0;
  header.phpage = pages;
  // Modal, so the titles, the caption and the state on this stack frame outlive every use the
  // pages make of them. The pictures may go only after it returns.
  const INT_PTR result = PropertySheetA(&header);
  if (state->images) ImageList_Destroy(state->images);
  FreeCoverPreview(&state->preview);
  return result;
}

void ShowContextHelp(RECEIVERSHEETINFO* state, HWND page, const HELPINFO* info) {
  // The item handle is a window only for this context type; for a menu it would be a menu handle.
  if (!info || info->iContextType != HELPINFO_WINDOW) return;
  // WinHelp looks the control's id up in the pairs and stops at the closing 0, 0; control 3805,
  // for example, opens context 503.
  WinHelpA(static_cast<HWND>(info->hItemHandle), HelpFile(state).c_str(), HELP_WM_HELP,
           reinterpret_cast<ULONG_PTR>(kHelpIds));
  (void)page;
}

void ShowPageHelp(RECEIVERSHEETINFO* state, HWND page, DWORD context) {
  WinHelpA(page, HelpFile(state).c_str(), HELP_CONTEXT, context);
}

int GetOSVersionCode() {
  OSVERSIONINFOA v{};
  // GetVersionExA fails unless the size is set first.
  v.dwOSVersionInfoSize = sizeof v;
  if (!GetVersionExA(&v)) return 0;
  if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    // The higher minor version is tested first: 4.90 gives 1490, 4.10 gives 1410 and 4.0 falls
    // through to 1400.
    if (v.dwMajorVersion == 4 && v.dwMinorVersion >= 90) return 1490;
    if (v.dwMajorVersion == 4 && v.dwMinorVersion >= 10) return 1410;
    return 1400;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (v.dwMajorVersion < 5) return 2400;
    // 5.0 gives 2500, 5.1 and 5.2 both give 2501, and every major version above 5 ends at 2502.
    if (v.dwMajorVersion == 5) return v.dwMinorVersion == 0 ? 2500 : 2501;
    return 2502;
  }
  return 0;
}

void LimitTextLength(HWND dialog, int editId) {
  if (GetOSVersionCode() <= 1490) return;  // the 9x family's edits hold 32 already
  char text[128] = "";
  GetDlgItemTextA(dialog, editId, text, sizeof text);
  if (std::string(text).size() <= FAX_TEXT_LIMIT) return;
  text[FAX_TEXT_LIMIT] = '\0';
  SetDlgItemTextA(dialog, editId, text);
  // Setting the text puts the caret at the start, so it is moved behind the last kept character
  // for typing to go on there.
  SendDlgItemMessageA(dialog, editId, EM_SETSEL, FAX_TEXT_LIMIT, FAX_TEXT_LIMIT);
}

namespace {

// Drops every character outside `allowed` and keeps the order of the rest: "030 12ab34" in a
// number edit becomes "030 1234".
void KeepOnly(HWND dialog, int editId, const std::string& allowed) {
  char text[256] = "";
  GetDlgItemTextA(dialog, editId, text, sizeof text);
  std::string kept;
  const std::string before = text;
  for (char c : before)
    if (c != '\0' && allowed.find(c) != std::string::npos) kept += c;
  // An unchanged text is not set again. This keeps the user's caret and ends the round of change
  // notifications that setting the text starts.
  if (kept == before) return;
  SetDlgItemTextA(dialog, editId, kept.c_str());
  // The caret where the text ended before it was filtered (as the sheet did).
  SendDlgItemMessageA(dialog, editId, EM_SETSEL, before.size(), before.size());
}

}  // namespace

// Only the capital P passes; a typed "p" is removed.
void FilterPhoneNumber(HWND dialog, int editId) { KeepOnly(dialog, editId, " #*+-0123456789P"); }

void FilterEmailAddress(HWND dialog, int editId) {
  KeepOnly(dialog, editId, "@_-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

}  // namespace rcpt
