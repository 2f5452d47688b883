// The overlays dialog (template 1070): the overlay mode and files of the
// settings, the folder's overlays with their properties, deleting them and
// changing the folder (ui16/overlay_dialogs.h). OK leaves the choice in the
// working record; deletions are collected and carried out by the Paper
// page's apply, so a Cancel of the dialog or of the sheet keeps every file.
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "ui16/model_defaults.h"
#include "ui16/overlay_dialogs.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"
#include "win/files.h"
#include "win/prsht.h"
#include "win/windowsx.h"

namespace {

constexpr int kIcon = 1679, kMode = 1343, kUnder = 1822, kFirstList = 1407, kSecondList = 1409;
constexpr int kFirstLabel = 1932, kSecondLabel = 1987, kProperties = 1735, kPicture = 1751;
constexpr int kDelete = 1736, kFolder = 1737, kOk = 1702, kCancel = 1703;
constexpr UINT kCaption = 6021, kTwoFirstLabel = 1986;
constexpr int kTexts[] = {kOk, kCancel, 1984, kUnder, kFolder, kDelete, kFirstLabel, kSecondLabel};

// These values are stored in sOverlay, and their order matters: from kOne up the first file
// counts, above kOneUnder the second one too.
constexpr SHORT kNone = 0, kCapture = 1, kOne = 2, kOneUnder = 4, kTwo = 5, kTwoUnder = 6;

// The two under modes have no row; the dialog shows them as kOne or kTwo with the kUnder box
// checked. The row of zeros ends the table.
const pages::ComboRow kModes[] = {
    {0xFFFFFFFF, 2304, kNone},
    {OVERLAY_FLAG_CAPTURE, 2305, kCapture},
    {OVERLAY_FLAG_ONE, 2306, kOne},
    {OVERLAY_FLAG_TWO, 2308, kTwo},
    {0, 0, 0},
};

OverlaySession* SessionOf(HWND hDlg) {
  return reinterpret_cast<OverlaySession*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

// Needs lpWorking, which RunOverlaysDialog checks before it opens the dialog.
DDIGUIINFO& Working(OverlaySession* s) { return s->lpWorking->gui; }

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The overlay whose description is the list's selected text (the first
// such), or null.
const OVERLAYINFO* GetSelectedOverlay(HWND hDlg, const OverlaySession* s, int list) {
  const LRESULT at = SendDlgItemMessageA(hDlg, list, LB_GETCURSEL, 0, 0);
  // LB_ERR is negative: nothing is selected or the list is empty.
  if (at < 0) return nullptr;
  const LRESULT length = SendDlgItemMessageA(hDlg, list, LB_GETTEXTLEN, WPARAM(at), 0);
  // LB_GETTEXT copies without a limit, so the length is checked first. The terminator needs a byte
  // of its own, hence >= and not >.
  if (length < 0 || length >= OVERLAY_DESCRIPTION_SIZE) return nullptr;
  char text[OVERLAY_DESCRIPTION_SIZE] = {};
  SendDlgItemMessageA(hDlg, list, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
  for (const OVERLAYINFO* o = s->lpOverlayHead; o != nullptr; o = o->lpNext)
    if (std::strcmp(o->tcDescription, text) == 0) return o;
  return nullptr;
}

std::string SelectedFile(HWND hDlg, const OverlaySession* s, int list) {
  const OVERLAYINFO* o = GetSelectedOverlay(hDlg, s, list);
  return o != nullptr ? Field(o->tcFilename, sizeof o->tcFilename) : std::string();
}

void FillOverlayLists(HWND hDlg, const OverlaySession* s) {
  for (int list : {kFirstList, kSecondList}) {
    SendDlgItemMessageA(hDlg, list, LB_RESETCONTENT, 0, 0);
    // Rows are added in list order, which is the order SelectOverlay counts in.
    for (const OVERLAYINFO* o = s->lpOverlayHead; o != nullptr; o = o->lpNext)
      SendDlgItemMessageA(hDlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(o->tcDescription));
  }
}

// The first item, then the item of the overlay file `name` (by its
// description's place in the list).
void SelectOverlay(HWND hDlg, const OverlaySession* s, int list, const std::string& name) {
  // This selection stands when the name is empty or its file is no longer in the list. A file that
  // is third in the list gets index 2 below.
  SendDlgItemMessageA(hDlg, list, LB_SETCURSEL, 0, 0);
  int index = 0;
  for (const OVERLAYINFO* o = s->lpOverlayHead; o != nullptr; o = o->lpNext, ++index) {
    if (Field(o->tcFilename, sizeof o->tcFilename) != name) continue;
    SendDlgItemMessageA(hDlg, list, LB_SETCURSEL, WPARAM(index), 0);
    return;
  }
}

void EnableOverlayControls(HWND hDlg, const OverlaySession* s) {
  const bool any = s->lpOverlayHead != nullptr;
  const LONG mode = pages::GetCombo(hDlg, kMode);
  const bool two = mode != kNone && mode != kCapture && mode != kOne;  // 5, or no selection
  for (int id : {kProperties, kDelete, kFirstLabel, kFirstList}) pages::Enable(hDlg, id, any);
  for (int id : {kSecondLabel, kSecondList}) pages::Enable(hDlg, id, any && two);
  pages::Enable(hDlg, kUnder, any && mode != kNone && mode != kCapture);
}

// The mode the controls choose, with "under the page" folded in.
SHORT ChosenMode(HWND hDlg) {
  SHORT m = SHORT(pages::GetCombo(hDlg, kMode));
  // With no row selected the combo gives CB_ERR, which is -1 and counts as no overlay.
  if (m == CB_ERR) m = kNone;
  // 2 becomes 4 and 5 becomes 6. For kNone and kCapture the box is ignored, even when it is still
  // checked from an earlier mode.
  if (pages::Checked(hDlg, kUnder) && (m == kOne || m == kTwo)) m = m == kOne ? kOneUnder : kTwoUnder;
  return m;
}

// Whether the dialog's choice differs from the working record's, or
// overlays were deleted (the page that opened it marks itself changed
// after it).
void CheckOverlaysChanged(HWND hDlg, OverlaySession* s) {
  const DDIGUIINFO& g = Working(s);
  const SHORT m = ChosenMode(hDlg);
  bool same = m == g.sOverlay;
  // Files are compared just where the mode uses them, so a selection left in a list that does not
  // count is no change.
  if (same && m >= kOne) same = SelectedFile(hDlg, s, kFirstList) == Field(g.wcOverlayFile, sizeof g.wcOverlayFile);
  if (same && m > kOneUnder)
    same = SelectedFile(hDlg, s, kSecondList) == Field(g.wcOverlayFile2, sizeof g.wcOverlayFile2);
  // This list may also hold deletions from an earlier, confirmed run that have not been applied
  // yet.
  if (same && s->lpDeletedOverlayHead != nullptr) same = false;
  if (!same) s->bChanged = 1;
  else if (!s->bQuickRestore) s->bChanged = 0;
}

// After a deletion or a folder change: the lists, the modes offered and the
// choice again.
void Refresh(HWND hDlg, OverlaySession* s) {
  // Read before LoadCombo fills the combo again below.
  const LONG previous = pages::GetCombo(hDlg, kMode);
  FillOverlayLists(hDlg, s);
  const DWORD flags = GetOverlayFlags(s);
  pages::Enable(hDlg, kSecondLabel, (flags & OVERLAY_FLAG_TWO) != 0);
  pages::Enable(hDlg, kSecondList, (flags & OVERLAY_FLAG_TWO) != 0);
  pages::LoadCombo(hDlg, s->hResource, kMode, kModes, flags);
  LONG mode = previous == CB_ERR ? kNone : previous;
  // Deleting one of two overlays takes OVERLAY_FLAG_TWO away, and mode 5 becomes 2.
  if (mode == kTwo && !(flags & OVERLAY_FLAG_TWO)) mode = kOne;
  pages::SetCombo(hDlg, kMode, mode);
  // Filling the lists dropped their selections; both start at the first row again, whatever files
  // the record names.
  SendDlgItemMessageA(hDlg, kFirstList, LB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(hDlg, kSecondList, LB_SETCURSEL, 0, 0);
  EnableOverlayControls(hDlg, s);
}

void Init(HWND hDlg, OverlaySession* s) {
  if (s->hInfoIcon != nullptr) SendDlgItemMessageA(hDlg, kIcon, STM_SETICON, WPARAM(s->hInfoIcon), 0);
  SetWindowTextA(hDlg, pages::Loaded(s->hResource, kCaption).c_str());
  for (int id : kTexts) pages::SetText(hDlg, s->hResource, id);
  // Comes before the flags and the list boxes, as the flags count the list this fills and the
  // boxes show it.
  ReadOverlayFolder(s);
  const DWORD flags = GetOverlayFlags(s);
  DDIGUIINFO& g = Working(s);
  if (!(flags & OVERLAY_FLAG_TWO)) {
    // The record itself is lowered, so CheckOverlaysChanged does not take this for a choice of the
    // user. RunOverlaysDialog puts the old mode back if the dialog is not confirmed.
    if (g.sOverlay == kTwo) g.sOverlay = kOne;
    if (g.sOverlay == kTwoUnder) g.sOverlay = kOneUnder;
  }
  // The icon tells why two overlays are not offered.
  pages::Offer(hDlg, kIcon, !(flags & OVERLAY_FLAG_TWO) && s->bBooklet);
  pages::LoadCombo(hDlg, s->hResource, kMode, kModes, flags);
  pages::Offer(hDlg, kProperties, true);
  pages::Offer(hDlg, kPicture, false);
  FillOverlayLists(hDlg, s);
  // The combo has no rows for 4 and 6: they are shown as 2 and 5, and the kUnder box carries the
  // difference.
  SHORT shown = g.sOverlay;
  if (shown == kOneUnder) shown = kOne;
  if (shown == kTwoUnder) shown = kTwo;
  pages::SetCombo(hDlg, kMode, shown);
  CheckDlgButton(hDlg, kUnder, g.sOverlay == kOneUnder || g.sOverlay == kTwoUnder ? BST_CHECKED : BST_UNCHECKED);
  SelectOverlay(hDlg, s, kFirstList, Field(g.wcOverlayFile, sizeof g.wcOverlayFile));
  SelectOverlay(hDlg, s, kSecondList, Field(g.wcOverlayFile2, sizeof g.wcOverlayFile2));
  EnableOverlayControls(hDlg, s);
  pages::PositionWindow(hDlg, -1, s->bApplicationSettings ? 60 : 80);
}

void SetName(char* field, size_t size, const std::string& name) {
  std::memset(field, 0, size);
  // One byte of the zeroed field is kept as terminator: a name of 200 characters in a field of 160
  // is cut to 159.
  std::memcpy(field, name.c_str(), name.size() < size ? name.size() : size - 1);
}

// The record the dialog chooses into.
template <class F>
void BothRecords(OverlaySession* s, F change) {
  // Changes the working record alone; the copy RunOverlaysDialog took stays as it was for a
  // cancel.
  change(Working(s));
}

// A folder that is missing and cannot be made, or (for capture) cannot be
// written, is replaced by the driver's own folder.
void EnsureFolder(OverlaySession* s, bool writable) {
  const std::string folder = Field(Working(s).gui_info.tcOverlayDir, sizeof Working(s).gui_info.tcOverlayDir);
  // An empty name counts as missing, and no attempt is made to create it.
  DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && !folder.empty()) {
    // Makes only the last level of the path. Its result is not looked at: the second query of the
    // attributes decides.
    CreateDirectoryA(folder.c_str(), nullptr);
    attributes = GetFileAttributesA(folder.c_str());
  }
  // A plain file of that name does not pass. The read-only attribute matters for capture alone.
  const bool usable = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                      !(writable && (attributes & FILE_ATTRIBUTE_READONLY));
  if (usable) return;
  char fallback[MAX_PATH] = {};
  GetDefaultDriverFileDir(s->tcPrinterName, fallback);
  Tracef(1, "   overlay folder '%s' replaced by '%s'\n", folder.c_str(), fallback);
  BothRecords(s, [&](DDIGUIINFO& g) { SetName(g.gui_info.tcOverlayDir, sizeof g.gui_info.tcOverlayDir, fallback); });
}

// The language-feature bit of image-language colour models that take it.
bool FeatureModel(const OverlaySession* s) {
  const PRNINFO* info = s->lpPrnInfo;
  return info != nullptr && info->sPDL == PDL_IMAGE && info->sColorMode == COLORMODE_COLOR &&
         (info->dwLanguageFeatures & 0x1) != 0;
}

void ApplyOverlays(HWND hDlg, OverlaySession* s) {
  // Relies on CheckOverlaysChanged having run just before, which sets or clears the mark.
  if (!s->bChanged) return;
  EnsureFolder(s, false);
  // The mode as the combo has it, without the kUnder box, so the branches below have only 0, 1, 2
  // and 5 to tell apart.
  const LONG chosen = pages::GetCombo(hDlg, kMode);
  const SHORT mode = chosen == CB_ERR ? kNone : SHORT(chosen);
  BothRecords(s, [&](DDIGUIINFO& g) { g.sOverlay = mode; });
  if (mode == kNone) {
    BothRecords(s, [&](DDIGUIINFO& g) {
      SetName(g.wcOverlayFile, sizeof g.wcOverlayFile, "");
      SetName(g.wcOverlayFile2, sizeof g.wcOverlayFile2, "");
    });
  } else if (mode == kCapture) {
    // Checked again, now for writing. The first file name is left as it was; only the second is
    // cleared.
    EnsureFolder(s, true);
    BothRecords(s, [&](DDIGUIINFO& g) { SetName(g.wcOverlayFile2, sizeof g.wcOverlayFile2, ""); });
    // Capture takes the bit away, and the other modes set it at the end. Models that fail
    // FeatureModel keep the bit they had.
    if (FeatureModel(s)) BothRecords(s, [&](DDIGUIINFO& g) { g.ulLanguageFeatures &= ~DWORD(1); });
  } else if (s->lpOverlayHead != nullptr) {
    const std::string first = SelectedFile(hDlg, s, kFirstList);
    const std::string second = mode == kTwo ? SelectedFile(hDlg, s, kSecondList) : std::string();
    // Replaces the plain mode written above: with the box checked, 5 is stored as 6.
    const SHORT final = ChosenMode(hDlg);
    BothRecords(s, [&](DDIGUIINFO& g) {
      SetName(g.wcOverlayFile, sizeof g.wcOverlayFile, first);
      SetName(g.wcOverlayFile2, sizeof g.wcOverlayFile2, second);
      g.sOverlay = final;
    });
  } else {
    // An overlay mode was chosen but the folder's list is empty, so the record falls back to no
    // overlay.
    BothRecords(s, [&](DDIGUIINFO& g) {
      g.sOverlay = kNone;
      SetName(g.wcOverlayFile, sizeof g.wcOverlayFile, "");
      SetName(g.wcOverlayFile2, sizeof g.wcOverlayFile2, "");
    });
  }
  if (mode != kCapture && FeatureModel(s)) BothRecords(s, [&](DDIGUIINFO& g) { g.ulLanguageFeatures |= 1; });
  s->bChanged = 0;
}

// Moves the overlay selected in the first list to the deleted ones.
void DeleteSelected(HWND hDlg, OverlaySession* s) {
  // The entry belongs to the session's own list; const comes only from the lookup.
  auto* o = const_cast<OVERLAYINFO*>(GetSelectedOverlay(hDlg, s, kFirstList));
  if (o == nullptr) return;
  // The neighbours are joined first, while o still holds its links to them.
  if (o->lpPrev != nullptr) o->lpPrev->lpNext = o->lpNext;
  else s->lpOverlayHead = o->lpNext;
  if (o->lpNext != nullptr) o->lpNext->lpPrev = o->lpPrev;
  o->lpPrev = nullptr;
  // New deletions go to the front, and RunOverlaysDialog counts on that order when it drops those
  // of a cancelled run. The file itself is not touched here.
  o->lpNext = s->lpDeletedOverlayHead;
  if (o->lpNext != nullptr) o->lpNext->lpPrev = o;
  s->lpDeletedOverlayHead = o;
  Refresh(hDlg, s);
}

void ShowProperties(HWND hDlg, OverlaySession* s, int list) {
  const OVERLAYINFO* o = GetSelectedOverlay(hDlg, s, list);
  if (o == nullptr) return;
  // Lent to the properties dialog while it is open. It is cleared afterwards because the next read
  // of the folder frees the entry.
  s->lpPtr = o;
  DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_OVERLAY_PROPERTIES), hDlg, GUIOVERLAYPROPERTIESDLGPROC,
                  reinterpret_cast<LPARAM>(s));
  s->lpPtr = nullptr;
}

// A case that ends in break goes on to CheckOverlaysChanged at the bottom; one that returns skips
// it.
void Command(HWND hDlg, OverlaySession* s, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCancel:
      EndDialog(hDlg, -1);
      return;
    case kOk:
      // The kUnder box has no case of its own, so a click on it may first be noticed here.
      // ApplyOverlays does nothing unless bChanged is set.
      CheckOverlaysChanged(hDlg, s);
      ApplyOverlays(hDlg, s);
      EndDialog(hDlg, 0);
      return;
    case kMode:
      if (code != CBN_SELCHANGE) return;
      pages::SetText(hDlg, s->hResource, kFirstLabel,
                     pages::GetCombo(hDlg, kMode) == kTwo ? kTwoFirstLabel : UINT(kFirstLabel));
      pages::SetText(hDlg, s->hResource, kSecondLabel);
      EnableOverlayControls(hDlg, s);
      break;
    case kProperties:
      ShowProperties(hDlg, s, kFirstList);
      break;
    case kFirstList:
    case kSecondList:
      if (code == LBN_DBLCLK) ShowProperties(hDlg, s, id);
      break;
    case kDelete:
      DeleteSelected(hDlg, s);
      break;
    case kFolder:
      // The folder dialog answers 0 once it has stored a folder. The list must be read before
      // Refresh, which shows what is in it.
      if (DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_OVERLAY_FOLDER), hDlg, GUIOVERLAYDIRDLGPROC,
                          reinterpret_cast<LPARAM>(s)) == 0) {
        ReadOverlayFolder(s);
        Refresh(hDlg, s);
      }
      break;
    default:
      return;
  }
  CheckOverlaysChanged(hDlg, s);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIOVERLAYSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the session, as some messages come before it.
  OverlaySession* s = SessionOf(hDlg);
  if (s != nullptr && pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      if ((s = SessionOf(hDlg)) != nullptr) Init(hDlg, s);
      // Init sets no focus, so TRUE lets the system give it to the default control.
      return TRUE;
    case WM_COMMAND:
      if (s != nullptr) Command(hDlg, s, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      if (s != nullptr) {
        // Frees the folder's list alone. The deleted entries stay with the session until they are
        // applied or dropped.
        FreeOverlayList(s->lpOverlayHead);
        s->lpOverlayHead = nullptr;
      }
      return FALSE;
  }
  return FALSE;
}

INT_PTR RunOverlaysDialog(HWND owner, OverlaySession* s) {
  if (s->lpWorking == nullptr) return -1;
  // The dialog works directly in the record, so a copy is taken to go back to.
  const DDIGUIINFO opened = s->lpWorking->gui;
  // Marks where this run's deletions end: entries in front of it are new.
  OVERLAYINFO* const deleted = s->lpDeletedOverlayHead;
  s->bChanged = 0;
  const INT_PTR answer = DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_OVERLAYS), owner, GUIOVERLAYSDLGPROC,
                                         reinterpret_cast<LPARAM>(s));
  // Any other answer counts as not confirmed, including -1 from a dialog that could not be
  // created.
  if (answer == 0) return answer;
  // Not confirmed: the choice (the folder too) and the deletions as they
  // were; this run's deletions are the newest in the list.
  CopyOverlayChoice(&s->lpWorking->gui, opened);
  // With A deleted earlier and B and C in this run the list is C, B, A: C and B are freed and A
  // stays. With no earlier deletion the list ends empty.
  while (s->lpDeletedOverlayHead != nullptr && s->lpDeletedOverlayHead != deleted) {
    OVERLAYINFO* o = s->lpDeletedOverlayHead;
    s->lpDeletedOverlayHead = o->lpNext;
    if (o->lpNext != nullptr) o->lpNext->lpPrev = nullptr;
    GlobalFreePtr(o);
  }
  s->bChanged = 0;
  return answer;
}
