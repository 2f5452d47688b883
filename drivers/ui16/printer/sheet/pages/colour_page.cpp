// The Colour page (slot 14, templates 1060 and 8003): colour or monochrome
// printing and, by model, the colour correction and the ICC intent, or for
// the image language the resolution, screening, black text, contrast and
// brightness; the easy-set box, the view switch and the preview as on the
// Setup page. The controls change the pages' working copy at once; apply
// writes the settings record and commits through SetResult. The model's
// rules without windows are ui16/colour_dialogs.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "page_controls.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/colour_dialogs.h"
#include "ui16/defaults.h"
#include "ui16/printer_exports.h"
#include "ui16/quillon_section.h"
#include "ui16/sheet_controls.h"
#include "ui16/xpi_format.h"
#include "win/prsht.h"
#include "win/scrollbar.h"
#include "win/windowsx.h"

namespace {

// Runs the Colour page from opening to apply. On WM_INITDIALOG the shared frame goes first, then
// FillLists loads the texts and lists and ShowRecord sets the choices from the working copy.
// Command takes the controls' notifications, updates the working copy and the dependent controls,
// and ends in CheckColorChanged, which compares the page with the settings record and marks it.
// Apply runs only for a marked page; it reads the controls again, writes the settings record and
// calls SetResult. What the dialogs opened here change shows as a difference from the last
// committed GUI block.
constexpr int kColourLabel = 1114, kColour = 1208, kMono = 1209, kCorrectionLabel = 1132, kCorrectionLabel2 = 1892;
constexpr int kCorrection = 1316, kCorrectionButton = 1711, kIntentLabel = 1964, kIntent = 1331;
constexpr int kResolutionLabel = 1863, kResolution = 1304, kScreeningLabel = 1983, kScreening = 1342;
constexpr int kBlackText = 1809, kContrast = 1530, kContrastBar = 1612, kContrastLabel = 1945;
constexpr int kBrightness = 1531, kBrightnessBar = 1613, kBrightnessLabel = 1946, kToneGroup = 1128;
constexpr int kMoreColour = 1738, kPageCheck = 5204, kIcon = 1670;
// Tone values run from -50 to 50, and three characters hold the longest text, "-50".
constexpr int kToneMost = 50, kToneLength = 3;
constexpr int kColourSample = 1657;
constexpr DWORD kHelp = 500;
const int kHotSpots[] = {kIcon, 0};

const pages::ComboRow kIntents[] = {{0x1, 2205, 2}, {0x2, 2206, 1}, {0x4, 2207, 3}, {0, 0, 0}};

// The pages' working copy (the record itself when it could not be made).
QLDEVMODE& Page(PROMPT* p) { return p->lpPageQLDM ? *p->lpPageQLDM : *p->lpQLDM; }
// The GUI block as last committed.
const GUI_INFO& Committed(const PROMPT* p) { return p->lpAppliedGuiInfo ? *p->lpAppliedGuiInfo : *p->lpGuiInfo; }

bool ImageLanguage(const PROMPT* s) { return s->lpPrnInfo != nullptr && s->lpPrnInfo->sPDL == PDL_IMAGE; }
bool HasCorrections(const PROMPT* s) {
  return s->lpPrnInfo != nullptr && s->lpPrnInfo->lpColorCorrections != nullptr && s->lpPrnInfo->nColorCorrections > 0;
}
// The correction label: 1132 when ICC or user-defined corrections exist, else 1892.
int CorrectionLabel(const PROMPT* s) {
  return (s->dwColorCorrections & (CORRECTION_ICC | CORRECTION_USER)) ? kCorrectionLabel : kCorrectionLabel2;
}

std::string CorrectionName(const PROMPT* s, const COLOR_CORRECTION& row) {
  // A preset row may bring its own name; without one it falls through to string 2204.
  if (row.dwColorCorrection == CORRECTION_PRESET && row.sidCorrection != 0) {
    char text[MAX_PATH] = {};
    GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, row.sidCorrection, text, sizeof text);
    return text;
  }
  switch (row.dwColorCorrection) {
    case CORRECTION_NONE: return pages::Loaded(s->hResource, 2203);
    case CORRECTION_ICC: return pages::Loaded(s->hResource, 2201);
    case CORRECTION_USER: return pages::Loaded(s->hResource, 2202);
    case CORRECTION_PRESET: return pages::Loaded(s->hResource, 2204);
  }
  return {};
}

// The edit's text as a whole signed number cut to the range: "72" gives 50, "-60" gives -50, while
// an empty text, "-" or "5x" gives `fallback`.
int Tone(HWND hDlg, int id, int fallback) {
  char text[8] = {};
  GetDlgItemTextA(hDlg, id, text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (text[0] == '\0' || end == text || *end != '\0') return fallback;  // no signed number: the default
  return v > kToneMost ? kToneMost : v < -kToneMost ? -kToneMost : int(v);
}
void SetTone(HWND hDlg, int id, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemTextA(hDlg, id, text);
}
// The edits hold the values and the bars only follow them; a text that is no number puts its bar
// at 0.
void SyncBars(HWND hDlg) {
  for (auto [edit, bar] : {std::pair{kContrast, kContrastBar}, std::pair{kBrightness, kBrightnessBar}}) {
    SetScrollRange(GetDlgItem(hDlg, bar), SB_CTL, -kToneMost, kToneMost, FALSE);
    SetScrollPos(GetDlgItem(hDlg, bar), SB_CTL, Tone(hDlg, edit, 0), TRUE);
  }
}

// Withdraws both groups of controls and then offers again what the present choice needs, so a call
// does not depend on what was shown before. `key` is the chosen correction's key.
void ShowColorControls(HWND hDlg, PROMPT* s, bool colour, LONG key) {
  for (int id : {kCorrectionLabel, kCorrectionLabel2, kCorrection, kCorrectionButton, kIntentLabel, kIntent, kIcon,
                 kToneGroup, kContrastLabel, kContrast, kContrastBar, kBrightnessLabel, kBrightness, kBrightnessBar})
    pages::Offer(hDlg, id, false);
  // Monochrome on an image-language model swaps the corrections for the tone controls; their bars
  // are set here as they come into view.
  if (!colour && ImageLanguage(s)) {
    for (int id : {kToneGroup, kContrastLabel, kContrast, kContrastBar, kBrightnessLabel, kBrightness, kBrightnessBar})
      pages::Offer(hDlg, id, true);
    SyncBars(hDlg);
    return;
  }
  const DWORD kinds = s->dwColorCorrections;
  // Just one of these kinds of correction leaves nothing to choose, so the controls stay
  // withdrawn. The user-defined kind alone is not on this list, because its button is still
  // needed.
  if (!HasCorrections(s) || kinds == CORRECTION_NONE || kinds == CORRECTION_ICC || kinds == CORRECTION_PRESET) return;
  pages::Offer(hDlg, CorrectionLabel(s), true);
  pages::Offer(hDlg, kCorrection, true);
  // ICC with intents shows the intent box and not the button; ICC without intents falls to the
  // next branch, where the button is shown but disabled.
  if (key == CORRECTION_ICC && s->lpPrnInfo->dwIntent != 0) {
    pages::Offer(hDlg, kIntentLabel, true);
    pages::Offer(hDlg, kIntent, true);
  } else if (kinds & CORRECTION_USER) {
    pages::Offer(hDlg, kCorrectionButton, true);
    if (key == CORRECTION_NONE || key == CORRECTION_ICC) pages::Enable(hDlg, kCorrectionButton, false);
  }
  // Monochrome leaves the controls offered above in view but disables them, and adds the icon.
  if (!colour) {
    for (int id : {kCorrectionLabel, kCorrectionLabel2, kCorrection, kCorrectionButton, kIntentLabel, kIntent})
      pages::Enable(hDlg, id, false);
    pages::Offer(hDlg, kIcon, true);
  }
}


bool ColourChecked(HWND hDlg) { return pages::Checked(hDlg, kColour); }

void SetColourSample(HWND hDlg, PROMPT* s) {
  ShowColourSample(hDlg, Page(s).gui.gui_info.sResolution);
  RefreshBitmap(hDlg, kColourSample);
  RefreshBitmap(hDlg, IDC_PREVIEW);
}

// The controls' texts and the model's lists (once, as the page opens).
void FillLists(HWND hDlg, PROMPT* s) {
  const PRNINFO* info = s->lpPrnInfo;
  InitInfoIcon(hDlg, kIcon, s->hInfoIcon);
  for (int id : {kColourLabel, kColour, kMono}) pages::SetText(hDlg, s->hResource, id);
  if (HasCorrections(s)) {
    pages::SetText(hDlg, s->hResource, CorrectionLabel(s), kCorrectionLabel);
    SendDlgItemMessageA(hDlg, kCorrection, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < info->nColorCorrections; ++i) {
      const LRESULT at = SendDlgItemMessageA(hDlg, kCorrection, CB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(CorrectionName(s, info->lpColorCorrections[i]).c_str()));
      // The entry's index is what the record stores, its key is what the page's rules test; item
      // data keeps the key beside the index.
      SendDlgItemMessageA(hDlg, kCorrection, CB_SETITEMDATA, WPARAM(at), LPARAM(info->lpColorCorrections[i].dwColorCorrection));
    }
    pages::SetText(hDlg, s->hResource, kCorrectionButton);
    if (info->dwIntent != 0) {
      pages::SetText(hDlg, s->hResource, kIntentLabel);
      pages::LoadCombo(hDlg, s->hResource, kIntent, kIntents, info->dwIntent);
    }
  }
  if (!ImageLanguage(s)) return;
  pages::SetText(hDlg, s->hResource, kResolutionLabel);
  SendDlgItemMessageA(hDlg, kResolution, CB_RESETCONTENT, 0, 0);
  for (int i = 0; info->lpResolutions != nullptr && i < info->nResolutions; ++i) {
    char name[MAX_PATH] = {};
    GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, info->lpResolutions[i].sidResolution, name, sizeof name);
    SendDlgItemMessageA(hDlg, kResolution, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  if (info->lpScreening != nullptr && info->nScreening > 0) {
    pages::SetText(hDlg, s->hResource, kScreeningLabel);
    SendDlgItemMessageA(hDlg, kScreening, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < info->nScreening; ++i) {
      char name[MAX_PATH] = {};
      GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, info->lpScreening[i].sidUser, name, sizeof name);
      SendDlgItemMessageA(hDlg, kScreening, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
  } else {
    pages::Offer(hDlg, kScreeningLabel, false);
    pages::Offer(hDlg, kScreening, false);
  }
  for (int id : {kBlackText, kToneGroup, kBrightnessLabel, kContrastLabel}) pages::SetText(hDlg, s->hResource, id);
  for (int id : {kContrast, kBrightness}) {
    // The limit binds the length typed, not the range: "999" fits, and ToneTyped cuts it to 50.
    SendDlgItemMessageA(hDlg, id, EM_LIMITTEXT, kToneLength, 0);
    SubclassEdit(hDlg, s, id, EDITPROC);
  }
  // The button stays withdrawn; the dialog behind it also opens by a double right click that
  // Logo_RBUTTONDBLCLK accepts.
  pages::Offer(hDlg, kMoreColour, false);
}

// Every choice from record `r` (the working copy as the page opens, the
// settings record after an easy set was applied).
void ShowRecord(HWND hDlg, PROMPT* s, const QLDEVMODE& r) {
  const GUI_INFO& g = r.gui.gui_info;
  const PRNINFO* info = s->lpPrnInfo;
  // A dmColor of 2 is colour; other values, 0 among them, show as monochrome.
  CheckRadioButton(hDlg, kColour, kMono, r.dm.dmColor == 2 ? kColour : kMono);
  // ulColorMode 0 means there is no choice between the two: the buttons are disabled and Apply
  // stores dmColor 0.
  const bool choice = r.gui.ulColorMode != 0;
  for (int id : {kColourLabel, kColour, kMono}) pages::Enable(hDlg, id, choice);
  if (HasCorrections(s)) {
    const int chosen = g.sColorCorrection >= 0 && g.sColorCorrection < info->nColorCorrections ? g.sColorCorrection : 0;
    SendDlgItemMessageA(hDlg, kCorrection, CB_SETCURSEL, WPARAM(chosen), 0);
    if (info->dwIntent != 0) pages::SetCombo(hDlg, kIntent, LONG(r.dm.dmICMIntent));
  }
  if (ImageLanguage(s)) {
    SendDlgItemMessageA(hDlg, kResolution, CB_SETCURSEL, WPARAM(g.sResolution), 0);
    if (info->lpScreening != nullptr && info->nScreening > 0)
      SendDlgItemMessageA(hDlg, kScreening, CB_SETCURSEL, WPARAM(g.sScreening), 0);
    CheckDlgButton(hDlg, kBlackText, r.gui.sBlackText ? BST_CHECKED : BST_UNCHECKED);
    SetTone(hDlg, kContrast, r.gui.sContrast);
    SetTone(hDlg, kBrightness, r.gui.sBrightness);
  }
  CheckDlgButton(hDlg, kPageCheck, g.bColorPageCheck ? BST_CHECKED : BST_UNCHECKED);
  // Comes after the combo is set, since the key is read back from its selection.
  ShowColorControls(hDlg, s, r.dm.dmColor == 2, pages::GetCombo(hDlg, kCorrection));
  SetColourSample(hDlg, s);
}

// Folds case, so profile and screen names that differ only in case count as the same; the cast
// keeps bytes above 127 in the range toupper accepts.
std::string Upper(const char* text) {
  std::string out(text);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The page against the settings record, and what the dialogs changed in
// the record's GUI block against the last commit.
void CheckColorChanged(HWND hDlg, PROMPT* s) {
  const QLDEVMODE& a = *s->lpQLDM;
  const GUI_INFO& work = a.gui.gui_info;
  const GUI_INFO& committed = Committed(s);
  // Thirty-two bytes from sTextOption take in the four option arrays of 8 bytes each only while
  // those stay next to each other in the packed block.
  bool changed = std::memcmp(work.sTextOption, committed.sTextOption, 32) != 0;
  if (a.gui.ulColorMode != 0) changed |= (ColourChecked(hDlg) ? 2 : 1) != a.dm.dmColor;
  if (HasCorrections(s)) changed |= pages::ComboIndex(hDlg, kCorrection) != work.sColorCorrection;
  changed |= Page(s).gui.gui_info.sEasySetIndex != committed.sEasySetIndex;
  changed |= Page(s).gui.gui_info.bColorPageCheck != work.bColorPageCheck;
  // The intent counts only while ICC is chosen, the one case in which Apply stores it.
  if (pages::GetCombo(hDlg, kCorrection) == CORRECTION_ICC && s->lpPrnInfo->dwIntent != 0)
    changed |= DWORD(pages::GetCombo(hDlg, kIntent)) != a.dm.dmICMIntent;
  if (ImageLanguage(s)) {
    changed |= pages::ComboIndex(hDlg, kResolution) != work.sResolution;
    if (s->lpPrnInfo->nScreening > 0) changed |= pages::ComboIndex(hDlg, kScreening) != work.sScreening;
    changed |= SHORT(pages::Checked(hDlg, kBlackText)) != a.gui.sBlackText;
    // The record's own value is the fallback, so a half-typed "-" does not count as a change.
    changed |= Tone(hDlg, kContrast, a.gui.sContrast) != a.gui.sContrast;
    changed |= Tone(hDlg, kBrightness, a.gui.sBrightness) != a.gui.sBrightness;
    changed |= work.dwColorFormat != committed.dwColorFormat || work.sProfile != committed.sProfile ||
               work.sScreen != committed.sScreen;
    // The names matter only with these two settings; otherwise a differing name is no change.
    if (work.sProfile == 2) changed |= Upper(s->tcCurrentProfileName) != Upper(s->tcOldProfileName);
    if (work.sScreen == 1) changed |= Upper(s->tcCurrentScreenName) != Upper(s->tcOldScreenName);
  }
  // bQuickRestore keeps the page marked even when no difference is found.
  MarkPage(hDlg, s, SLOT_COLOUR, changed || s->bQuickRestore);
  // Apply tests this flag, so a choice that was taken back is not written.
  if (!changed && !s->bQuickRestore) s->bChanged[SLOT_COLOUR] = 0;
}

void RunMoreColour(HWND hDlg, PROMPT* s) {
  if (!ImageLanguage(s)) return;
  if (DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_MORE_COLOUR), hDlg, GUIMORECOLORDLGPROC,
                      reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(s))) != 0)
    CheckColorChanged(hDlg, s);
}

void RunCorrection(HWND hDlg, PROMPT* s) {
  // Cleared first, so a dialog that never made its backup leaves nothing to free.
  s->lpPtr = nullptr;
  s->sParam = SHORT(pages::ComboIndex(hDlg, kCorrection));
  const int tpl = HasFourObjects(s->lpPrnInfo) ? IDD_COLOUR_CORRECTION_FOUR : IDD_COLOUR_CORRECTION;
  // The answer is not needed, as the dialog has already written or restored the records; Command
  // then looks for the difference.
  DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(tpl), hDlg, GUICOLORCORRECTIONDLGPROC,
                  reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(s)));
  if (s->lpPtr != nullptr) GlobalFreePtr(s->lpPtr);
  s->lpPtr = nullptr;
}

// A contrast or brightness edit changed: kept within its range in the
// working copy, and shown as the limit it was cut to.
void ToneTyped(HWND hDlg, PROMPT* s, int id) {
  QLDEVMODE& page = Page(s);
  // The record is packed: its fields are copied, never bound.
  const SHORT previous = id == kContrast ? page.gui.sContrast : page.gui.sBrightness;
  char typed[8] = {};
  GetDlgItemTextA(hDlg, id, typed, sizeof typed);
  // Text that is not yet a number keeps the previous value, so deleting the old digits does not
  // reset the setting.
  const SHORT field = SHORT(Tone(hDlg, id, previous));
  if (id == kContrast) page.gui.sContrast = field;
  else page.gui.sBrightness = field;
  char* end = nullptr;
  const long v = std::strtol(typed, &end, 10);
  // Rewriting only a number that was cut, as "72" to 50, leaves a half-typed "-" alone. It also
  // ends the loop: SetTone raises EN_CHANGE again, but 50 then equals the field.
  if (end != typed && *end == '\0' && v != field) SetTone(hDlg, id, field);
  SyncBars(hDlg);
}

// Answers false for a notification the page does not use, which skips the change check at the end.
bool Command(HWND hDlg, PROMPT* s, int id, int code) {
  QLDEVMODE& page = Page(s);
  switch (id) {
    case kColour:
    case kMono:
      ShowColorControls(hDlg, s, ColourChecked(hDlg), pages::GetCombo(hDlg, kCorrection));
      page.dm.dmColor = ColourChecked(hDlg) ? 2 : 1;
      SetColourSample(hDlg, s);
      break;
    case kResolution:
      if (code != CBN_SELCHANGE) return false;
      page.gui.gui_info.sResolution = SHORT(pages::ComboIndex(hDlg, kResolution));
      ShowColourSample(hDlg, page.gui.gui_info.sResolution);
      break;
    case kScreening:
      if (code != CBN_SELCHANGE) return false;
      page.gui.gui_info.sScreening = SHORT(pages::ComboIndex(hDlg, kScreening));
      break;
    case kCorrection:
      if (code != CBN_SELCHANGE) return false;
      ShowColorControls(hDlg, s, ColourChecked(hDlg), pages::GetCombo(hDlg, kCorrection));
      SetColourSample(hDlg, s);
      // ShowColorControls withdraws this combo before offering it again, which can cost it the
      // focus.
      SetFocus(GetDlgItem(hDlg, kCorrection));
      page.gui.gui_info.sColorCorrection = SHORT(pages::ComboIndex(hDlg, kCorrection));
      break;
    case kIntent:
      if (code != CBN_SELCHANGE) return false;
      // Not kept in the working copy: the change check and Apply read the combo itself.
      break;
    case kContrast:
    case kBrightness:
      if (code != EN_CHANGE) return false;
      ToneTyped(hDlg, s, id);
      break;
    case kBlackText:
      page.gui.sBlackText = SHORT(pages::Checked(hDlg, kBlackText));
      break;
    case kCorrectionButton:
      RunCorrection(hDlg, s);
      break;
    case kMoreColour:
      RunMoreColour(hDlg, s);
      break;
    case kPageCheck:
      page.gui.gui_info.bColorPageCheck = SHORT(pages::Checked(hDlg, kPageCheck));
      break;
    default:
      if (!ViewCommand(hDlg, s, id)) return false;
      break;
  }
  // Every handled command comes through here, so icon and changed mark follow each accepted
  // choice.
  RefreshIcon(s, SLOT_COLOUR, kIcon);
  CheckColorChanged(hDlg, s);
  return true;
}

// Moves the tone edit that belongs to `bar`; a bar other than these two is ignored. The working
// copy is updated through the EN_CHANGE that writing the edit raises.
void Scroll(HWND hDlg, HWND bar, int code, int position) {
  const int edit = bar == GetDlgItem(hDlg, kContrastBar) ? kContrast : bar == GetDlgItem(hDlg, kBrightnessBar) ? kBrightness : 0;
  if (edit == 0) return;
  int v = Tone(hDlg, edit, 0);
  switch (code) {
    case SB_LINEUP: v -= 1; break;
    case SB_LINEDOWN: v += 1; break;
    case SB_PAGEUP: v -= 5; break;
    case SB_PAGEDOWN: v += 5; break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = kToneMost; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = position; break;
    default: return;
  }
  // A page step down from 48 gives 53 and is cut to 50 here.
  v = v > kToneMost ? kToneMost : v < -kToneMost ? -kToneMost : v;
  SetTone(hDlg, edit, v);
  SyncBars(hDlg);
}

// The colour correction's part of apply, by the chosen row's key.
void ApplyCorrection(HWND hDlg, PROMPT* s) {
  QLDEVMODE& r = *s->lpQLDM;
  DDIGUIINFO& g = r.gui;
  // Method 1 leaves colour matching off and is the start for each correction; ICC alone changes it
  // to 2.
  r.dm.dmICMMethod = 1;
  r.dm.dmICMIntent = 0;
  // Cleared for each correction, so commands set for an earlier one do not stay behind where the
  // new one sets none.
  g.sTextHdrOffset = g.sTextHdrLength = g.sImageHdrOffset = g.sImageHdrLength = 0;
  g.sGraphicsHdrOffset = g.sGraphicsHdrLength = 0;
  g.sTextOffset = g.sTextLength = g.sImageOffset = g.sImageLength = g.sGraphicsOffset = g.sGraphicsLength = 0;
  g.sGenColorCmdCount = 0;
  const int index = pages::ComboIndex(hDlg, kCorrection);
  // Stored before the switch, since SetColorSelections and SetColorCommands are given only the GUI
  // block and the model.
  g.gui_info.sColorCorrection = SHORT(index < 0 ? 0 : index);
  switch (pages::GetCombo(hDlg, kCorrection)) {
    case CORRECTION_PRESET:
      SetColorSelections(&g.gui_info, s->lpPrnInfo);
      if (!ImageLanguage(s)) SetColorCommands(&g, s->lpPrnInfo);
      break;
    case CORRECTION_ICC:
      r.dm.dmICMMethod = 2;
      if (s->lpPrnInfo->dwIntent != 0) r.dm.dmICMIntent = DWORD(pages::GetCombo(hDlg, kIntent));
      break;
    case CORRECTION_USER:
      // The user-defined values are already in the record, put there by the dialog, so
      // SetColorSelections is not called over them.
      if (!ImageLanguage(s)) SetColorCommands(&g, s->lpPrnInfo);
      break;
  }
}

void Apply(HWND hDlg, PROMPT* s) {
  if (!s->bChanged[SLOT_COLOUR]) return;
  QLDEVMODE& r = *s->lpQLDM;
  r.dm.dmColor = r.gui.ulColorMode == 0 ? 0 : ColourChecked(hDlg) ? 2 : 1;
  FollowRenderedWatermark(&r, s->lpPrnInfo, s->watermarks.lpWatermarks, s->watermarks.sNumWatermarks);
  if (HasCorrections(s)) ApplyCorrection(hDlg, s);
  if (ImageLanguage(s)) {
    SelectResolution(&r, s->lpPrnInfo, pages::ComboIndex(hDlg, kResolution));
    if (s->lpPrnInfo->nScreening > 0) r.gui.gui_info.sScreening = SHORT(pages::ComboIndex(hDlg, kScreening));
    r.gui.sBlackText = SHORT(pages::Checked(hDlg, kBlackText));
    r.gui.sContrast = SHORT(Tone(hDlg, kContrast, r.gui.sContrast));
    r.gui.sBrightness = SHORT(Tone(hDlg, kBrightness, r.gui.sBrightness));
    SetScreen(s->tcDeviceName, s->tcCurrentScreenName);
    SetProfile(s->tcDeviceName, s->tcCurrentProfileName);
  }
  // These two come from the working copy and are not read from a control.
  r.gui.gui_info.bColorPageCheck = Page(s).gui.gui_info.bColorPageCheck;
  r.gui.gui_info.sEasySetIndex = Page(s).gui.gui_info.sEasySetIndex;
  SetResult(s, SLOT_COLOUR);
}

// After an easy set was applied: every choice from the settings record,
// and the page counts as changed.
void Refresh(HWND hDlg, PROMPT* s) {
  ShowRecord(hDlg, s, *s->lpQLDM);
  MarkPage(hDlg, s, SLOT_COLOUR, TRUE);
}

// The page becomes active: the view switch by the sheet's view, the tone
// edits hold signed numbers.
void Activated(HWND hDlg, PROMPT* s) {
  if (!ImageLanguage(s)) return;
  CheckSignedInt(hDlg, kContrast, kToneLength, s->lpQLDM->gui.sContrast);
  CheckSignedInt(hDlg, kBrightness, kToneLength, s->lpQLDM->gui.sBrightness);
}

}  // namespace

BOOL Colour_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(hDlg);
  return p && Command(hDlg, p, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
}

extern "C" INT_PTR CALLBACK GUICOLORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  switch (NotifyCode(message, lParam)) {
    case PSN_APPLY:
      if (p) Apply(hDlg, p);
      return TRUE;
    case PSN_SETACTIVE:
      if (p) Activated(hDlg, p);
      // No return here: the frame does its own set-active work in PrinterPageMessage below.
      break;
    default:
      break;
  }
  switch (message) {
    case SHEET_REFRESH_PAGE:
      if (p) Refresh(hDlg, p);
      return TRUE;
    case WM_HSCROLL:
      if (p) {
        // The word is unsigned: position -20 arrives as 65516, and the SHORT cast restores the
        // sign.
        Scroll(hDlg, reinterpret_cast<HWND>(lParam), LOWORD(wParam), SHORT(HIWORD(wParam)));
        CheckColorChanged(hDlg, p);
      }
      return TRUE;
    case WM_RBUTTONDBLCLK:
      if (p && Logo_RBUTTONDBLCLK(hDlg, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)))) RunMoreColour(hDlg, p);
      return TRUE;
  }
  const INT_PTR answer = PrinterPageMessage(hDlg, message, wParam, lParam, SLOT_COLOUR, kHelp, kHotSpots);
  // The state is looked up again because the lookup at the top ran before the frame had
  // initialised the page.
  if (message == WM_INITDIALOG && (p = PromptOf(hDlg))) {
    // Selections need the entries, so the lists are filled first.
    FillLists(hDlg, p);
    ShowRecord(hDlg, p, Page(p));
    SetFocus(GetDlgItem(hDlg, kCorrection));
  }
  return answer;
}
