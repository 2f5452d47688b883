// The destinations sheet's state: one record per sheet run, reached by
// both pages through their dialogs' DWLP_USER, freed once the sheet has
// ended (never while a page may still use it).
#pragma once

#include "cover_preview.h"
#include "destination_lists.h"
#include "faxrec/records.h"
#include "win/commctrl.h"
#include "win/user.h"
#include "win/strings.h"
#include "win/winhelp.h"

namespace rcpt {

enum { kDestinationPage = 0, kCoverPage = 1 };
enum { kBookList = 0, kDestinationList = 1 };  // 3801 and 3804

// A list's sort: the column and each column's order (1 ascending, -1
// descending, 0 not yet set).
struct ListSort {
  int column = 0;
  int order[4] = {1, 0, 0, 0};
};

struct RECEIVERSHEETINFO {
  HINSTANCE instance = nullptr;
  HWND pages[2] = {};
  BOOL pendingApply[2] = {};
  HCURSOR hand = nullptr, arrow = nullptr;
  SHORT selectedRow = -1, selectedImage = 0;
  COUNTINFO counters{};          // "CountInfo" as read; "CountPout" when saved
  DestinationLists lists;
  FAXCOVERPAGEINFO cover{};      // saved as "CoverPagePout"
  char directory[260] = {};      // DRIVERSETUP.DriverPath, ending in a backslash
  char prefix[32] = {};
  SHORT destinationCount = 0;
  // The group shown expanded in each list (its key, -1 none): kept for one
  // sheet run only, and moved along when the groups are renumbered.
  int expanded[2] = {-1, -1};
  ListSort sort[2];
  HIMAGELIST images = nullptr;   // the rows' pictures, both lists
  bool saved = false;
  // The Cover Sheet page: its preview, whether it is being filled in, and
  // the image being dragged (with the cursor's offset inside it).
  CoverPreview preview;
  bool initialising = false;
  bool dragging = false;
  POINT grab{};
};

RECEIVERSHEETINFO* StateOf(HWND page);

// At a page's WM_INITDIALOG: keeps the state as the dialog's user data and
// the page's window, and marks the page's apply as pending.
RECEIVERSHEETINFO* AttachPageWindow(HWND page, LPARAM pageRecord, int index);

// Reads the cover-page settings, counters, fax printer location and the
// address book (Part of the sheet's start).
void LoadReceiverState(RECEIVERSHEETINFO* state);
// A page's apply: once no shown page is pending, the destinations are
// written whole to a new file renamed over rcptdlg32.DAT, then
// "CoverPagePout", then "CountPout". False when the destinations could not
// be written (then "CountPout" stays as the job start cleared it).
bool SaveReceiverState(RECEIVERSHEETINFO* state, int pageIndex);
void SetDefaultPaper(FAXCOVERPAGEINFO* cover);

// The sheet: two pages, modal, owned by `owner`. Positive after OK, 0 after
// Cancel, -1 when it could not be made.
INT_PTR RunReceiverPropertySheet(HWND owner, HINSTANCE instance);

// Help on the file directory + prefix + "ML.HLP": a control's context
// (WM_HELP) and a page's (the Help button).
void ShowContextHelp(RECEIVERSHEETINFO* state, HWND page, const HELPINFO* info);
void ShowPageHelp(RECEIVERSHEETINFO* state, HWND page, DWORD context);

// 1400, 1410, 1490 for the Windows 9x family, 2400 and above for NT, 0 when
// unknown; above 1490 is the NT family.
int GetOSVersionCode();
// On the NT family, cuts an edit's text to 32 characters.
void LimitTextLength(HWND dialog, int editId);
// Keeps only the dial characters (blank, # * + - 0-9 P) in a number edit,
// and only the address characters (@ _ - . 0-9 A-Z a-z) in an e-mail edit.
void FilterPhoneNumber(HWND dialog, int editId);
void FilterEmailAddress(HWND dialog, int editId);

// A string of the sheet's resources.
std::string SheetString(const RECEIVERSHEETINFO* state, UINT id);
void ErrorBox(HWND page, const RECEIVERSHEETINFO* state, UINT textId);

INT_PTR CALLBACK DestinationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CoverSheetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SenderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rcpt
