// The Colour page (ui16/colour_dialogs.h): colour or monochrome printing
// and, by model, the colour correction and the ICC intent, or for the image
// language the resolution, screening, black text, contrast and brightness.
// The controls change the pages' working copy at once; apply writes the
// settings being edited.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "ui16/colour_dialogs.h"
#include "ui16/defaults.h"
#include "ui16/printer_exports.h"
#include "ui16/quillon_section.h"
#include "ui16/xpi_format.h"
#include "win/prsht.h"
#include "win/scrollbar.h"
#include "win/windowsx.h"

namespace {

constexpr int kColourLabel = 1114, kColour = 1208, kMono = 1209, kCorrectionLabel = 1132, kCorrectionLabel2 = 1892;
constexpr int kCorrection = 1316, kCorrectionButton = 1711, kIntentLabel = 1964, kIntent = 1331;
constexpr int kResolutionLabel = 1863, kResolution = 1304, kScreeningLabel = 1983, kScreening = 1342;
constexpr int kBlackText = 1809, kContrast = 1530, kContrastBar = 1612, kContrastLabel = 1945;
constexpr int kBrightness = 1531, kBrightnessBar = 1613, kBrightnessLabel = 1946, kToneGroup = 1128;
constexpr int kMoreColour = 1738, kPageCheck = 5204, kIcon = 1670;
// Limit of contrast and brightness in both directions: each runs from -50 to 50, in the edit
// fields as on the scroll bars.
constexpr int kToneMost = 50;

// The third column is the value kept in dmICMIntent: Init selects the row by it, and
// ApplyCorrection stores the chosen row's value. The row of zeros ends the table.
const pages::ComboRow kIntents[] = {{0x1, 2205, 2}, {0x2, 2206, 1}, {0x4, 2207, 3}, {0, 0, 0}};

// Null until WM_INITDIALOG has stored the session, so the dialog procedure tests it before each
// use.
ColourSession* SessionOf(HWND hDlg) { return reinterpret_cast<ColourSession*>(GetWindowLongPtrA(hDlg, DWLP_USER)); }

bool ImageLanguage(const ColourSession* s) { return s->lpPrnInfo != nullptr && s->lpPrnInfo->sPDL == PDL_IMAGE; }
// True only with a model, a table and at least one row, so code behind this test may use lpPrnInfo
// and row 0 without further checks.
bool HasCorrections(const ColourSession* s) {
  return s->lpPrnInfo != nullptr && s->lpPrnInfo->lpColorCorrections != nullptr && s->lpPrnInfo->nColorCorrections > 0;
}
// The correction label: 1132 when ICC or user-defined corrections exist, else 1892.
int CorrectionLabel(const ColourSession* s) {
  return (s->dwColorCorrections & (CORRECTION_ICC | CORRECTION_USER)) ? kCorrectionLabel : kCorrectionLabel2;
}

// A preset takes the model's own string when it has one, and the general preset text 2204 when its
// string id is 0. An unknown key gives an empty name; Init still adds that row, so the combo keeps
// the table's numbering.
std::string CorrectionName(const ColourSession* s, const COLOR_CORRECTION& row) {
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

// Reads a tone field and cuts it to the range: "75" gives 50 and "-80" gives -50. Empty text, a
// lone "-" or "12a" gives `fallback`, which each caller picks: the value to keep while the user is
// still typing, or 0 for the bars.
int Tone(HWND hDlg, int id, int fallback) {
  char text[8] = {};
  GetDlgItemTextA(hDlg, id, text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (text[0] == '\0' || end == text || *end != '\0') return fallback;  // no signed number: the default
  return v > kToneMost ? kToneMost : v < -kToneMost ? -kToneMost : int(v);
}
// Setting the text of a single-line edit sends EN_CHANGE, so a call also runs Command for that
// field, which updates the page copy and repeats the change check.
void SetTone(HWND hDlg, int id, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemTextA(hDlg, id, text);
}
// The bars follow the edit fields, which hold the value; text that is no number puts the bar at 0.
void SyncBars(HWND hDlg) {
  for (auto [edit, bar] : {std::pair{kContrast, kContrastBar}, std::pair{kBrightness, kBrightnessBar}}) {
    SetScrollRange(GetDlgItem(hDlg, bar), SB_CTL, -kToneMost, kToneMost, FALSE);
    SetScrollPos(GetDlgItem(hDlg, bar), SB_CTL, Tone(hDlg, edit, 0), TRUE);
  }
}

// Hides the whole group first and then offers what fits, so each call starts from the same state
// whatever was shown before. `key` is the correction key of the chosen combo row. The combos keep
// their selection while hidden, and the change check and apply go on reading it.
void ShowColorControls(HWND hDlg, ColourSession* s, bool colour, LONG key) {
  for (int id : {kCorrectionLabel, kCorrectionLabel2, kCorrection, kCorrectionButton, kIntentLabel, kIntent, kIcon,
                 kToneGroup, kContrastLabel, kContrast, kContrastBar, kBrightnessLabel, kBrightness, kBrightnessBar})
    pages::Offer(hDlg, id, false);
  if (!colour && ImageLanguage(s)) {
    for (int id : {kToneGroup, kContrastLabel, kContrast, kContrastBar, kBrightnessLabel, kBrightness, kBrightnessBar})
      pages::Offer(hDlg, id, true);
    SyncBars(hDlg);
    return;
  }
  const DWORD kinds = s->dwColorCorrections;
  // `kinds` is the OR of the keys of all rows. When it equals one of these three keys there is no
  // choice between kinds to offer, so even several rows that are all presets stay hidden. A table
  // with user-defined rows alone does get its controls.
  if (!HasCorrections(s) || kinds == CORRECTION_NONE || kinds == CORRECTION_ICC || kinds == CORRECTION_PRESET) return;
  pages::Offer(hDlg, CorrectionLabel(s), true);
  pages::Offer(hDlg, kCorrection, true);
  // The intent and the correction button exclude each other: ICC on a model with intents shows the
  // intent combo. Otherwise the button appears if the model has a user-defined row, greyed while
  // the chosen row is "none" or ICC.
  if (key == CORRECTION_ICC && s->lpPrnInfo->dwIntent != 0) {
    pages::Offer(hDlg, kIntentLabel, true);
    pages::Offer(hDlg, kIntent, true);
  } else if (kinds & CORRECTION_USER) {
    pages::Offer(hDlg, kCorrectionButton, true);
    if (key == CORRECTION_NONE || key == CORRECTION_ICC) pages::Enable(hDlg, kCorrectionButton, false);
  }
  // Reached for monochrome off the image language only, as that language returned above: the
  // correction stays visible but greyed, with the icon beside it.
  if (!colour) {
    for (int id : {kCorrectionLabel, kCorrectionLabel2, kCorrection, kCorrectionButton, kIntentLabel, kIntent})
      pages::Enable(hDlg, id, false);
    pages::Offer(hDlg, kIcon, true);
  }
}

bool ColourChecked(HWND hDlg) { return pages::Checked(hDlg, kColour); }

// Fills the controls from the pages' working copy. The kinds are gathered first because
// CorrectionLabel and ShowColorControls read them, and ShowColorControls runs after the combos are
// filled because it needs the chosen row's key.
void Init(HWND hDlg, ColourSession* s) {
  const QLDEVMODE& r = *s->lpPage;
  const GUI_INFO& g = r.gui.gui_info;
  const PRNINFO* info = s->lpPrnInfo;
  s->dwColorCorrections = 0;
  for (int i = 0; HasCorrections(s) && i < info->nColorCorrections; ++i)
    s->dwColorCorrections |= info->lpColorCorrections[i].dwColorCorrection;
  for (int id : {kColourLabel, kColour, kMono}) pages::SetText(hDlg, s->hResource, id);
  CheckRadioButton(hDlg, kColour, kMono, r.dm.dmColor == 2 ? kColour : kMono);
  // A record with colour mode 0 has no choice to make: the radio buttons are greyed, and Apply
  // later writes 0 to dmColor.
  if (r.gui.ulColorMode == 0)
    for (int id : {kColourLabel, kColour, kMono}) pages::Enable(hDlg, id, false);
  if (HasCorrections(s)) {
    pages::SetText(hDlg, s->hResource, CorrectionLabel(s), kCorrectionLabel);
    SendDlgItemMessageA(hDlg, kCorrection, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < info->nColorCorrections; ++i) {
      // The combo index is stored as sColorCorrection and used as the row of the model's table, so
      // the combo has to keep the table's order and must not sort.
      const LRESULT at = SendDlgItemMessageA(hDlg, kCorrection, CB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(CorrectionName(s, info->lpColorCorrections[i]).c_str()));
      SendDlgItemMessageA(hDlg, kCorrection, CB_SETITEMDATA, WPARAM(at), LPARAM(info->lpColorCorrections[i].dwColorCorrection));
    }
    // The record may carry an index this model lacks: 5 with three rows, or a negative one,
    // selects row 0.
    const int chosen = g.sColorCorrection >= 0 && g.sColorCorrection < info->nColorCorrections ? g.sColorCorrection : 0;
    SendDlgItemMessageA(hDlg, kCorrection, CB_SETCURSEL, WPARAM(chosen), 0);
    pages::SetText(hDlg, s->hResource, kCorrectionButton);
    if (info->dwIntent != 0) {
      pages::SetText(hDlg, s->hResource, kIntentLabel);
      pages::LoadCombo(hDlg, s->hResource, kIntent, kIntents, info->dwIntent);
      pages::SetCombo(hDlg, kIntent, LONG(r.dm.dmICMIntent));
    }
  }
  if (ImageLanguage(s)) {
    pages::SetText(hDlg, s->hResource, kResolutionLabel);
    SendDlgItemMessageA(hDlg, kResolution, CB_RESETCONTENT, 0, 0);
    for (int i = 0; info->lpResolutions != nullptr && i < info->nResolutions; ++i) {
      char name[MAX_PATH] = {};
      GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, info->lpResolutions[i].sidResolution, name, sizeof name);
      SendDlgItemMessageA(hDlg, kResolution, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendDlgItemMessageA(hDlg, kResolution, CB_SETCURSEL, WPARAM(g.sResolution), 0);
    if (info->lpScreening != nullptr && info->nScreening > 0) {
      pages::SetText(hDlg, s->hResource, kScreeningLabel);
      SendDlgItemMessageA(hDlg, kScreening, CB_RESETCONTENT, 0, 0);
      for (int i = 0; i < info->nScreening; ++i) {
        char name[MAX_PATH] = {};
        GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, info->lpScreening[i].sidUser, name, sizeof name);
        SendDlgItemMessageA(hDlg, kScreening, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      }
      SendDlgItemMessageA(hDlg, kScreening, CB_SETCURSEL, WPARAM(g.sScreening), 0);
    } else {
      pages::Offer(hDlg, kScreeningLabel, false);
      pages::Offer(hDlg, kScreening, false);
    }
    for (int id : {kBlackText, kToneGroup, kBrightnessLabel, kContrastLabel}) pages::SetText(hDlg, s->hResource, id);
    CheckDlgButton(hDlg, kBlackText, r.gui.sBlackText ? BST_CHECKED : BST_UNCHECKED);
    // Three characters are enough for "-50"; a longer range would need a higher limit here.
    SendDlgItemMessageA(hDlg, kContrast, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessageA(hDlg, kBrightness, EM_LIMITTEXT, 3, 0);
    // The tones come after the combos and the black-text box because the EN_CHANGE they cause
    // already runs CheckColorChanged, which reads those controls. While contrast is being set, the
    // brightness field may still be empty; its fallback then stands for "unchanged".
    SetTone(hDlg, kContrast, r.gui.sContrast);
    SetTone(hDlg, kBrightness, r.gui.sBrightness);
    // With the button hidden, a double click of the right button on the page opens the same
    // dialog.
    pages::Offer(hDlg, kMoreColour, false);
  }
  CheckDlgButton(hDlg, kPageCheck, g.bColorPageCheck ? BST_CHECKED : BST_UNCHECKED);
  ShowColorControls(hDlg, s, r.dm.dmColor == 2, pages::GetCombo(hDlg, kCorrection));
  SetFocus(GetDlgItem(hDlg, kCorrection));
}

std::string Upper(const char* text) {
  std::string out(text);
  // The cast matters for accented letters: toupper is undefined for a negative char.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Compares the controls, and the fields no control here holds, with the committed record, then
// tells the sheet. It recomputes everything on each call, so putting a control back to its
// committed value makes the page unchanged again.
void CheckColorChanged(HWND hDlg, ColourSession* s) {
  const QLDEVMODE& a = *s->lpApplied;
  const GUI_INFO& work = s->lpWorking->gui.gui_info;
  const GUI_INFO& page = s->lpPage->gui.gui_info;
  // Compares 32 bytes starting at sTextOption, so a change to the layout of GUI_INFO at that place
  // changes what counts as a difference.
  bool changed = std::memcmp(work.sTextOption, a.gui.gui_info.sTextOption, 32) != 0;
  // Skipped for colour mode 0: there dmColor is 0 while the greyed buttons read as 1, which would
  // mark an untouched page as changed.
  if (a.gui.ulColorMode != 0) changed |= (ColourChecked(hDlg) ? 2 : 1) != a.dm.dmColor;
  if (HasCorrections(s)) changed |= pages::ComboIndex(hDlg, kCorrection) != a.gui.gui_info.sColorCorrection;
  changed |= page.sEasySetIndex != a.gui.gui_info.sEasySetIndex;
  if (pages::GetCombo(hDlg, kCorrection) == CORRECTION_ICC && s->lpPrnInfo->dwIntent != 0)
    changed |= DWORD(pages::GetCombo(hDlg, kIntent)) != a.dm.dmICMIntent;
  if (ImageLanguage(s)) {
    changed |= pages::ComboIndex(hDlg, kResolution) != a.gui.gui_info.sResolution;
    if (s->lpPrnInfo->nScreening > 0) changed |= pages::ComboIndex(hDlg, kScreening) != a.gui.gui_info.sScreening;
    changed |= SHORT(pages::Checked(hDlg, kBlackText)) != a.gui.sBlackText;
    // The committed value is the fallback, so a field that is empty or holds just "-" does not
    // count as a change.
    changed |= Tone(hDlg, kContrast, a.gui.sContrast) != a.gui.sContrast;
    changed |= Tone(hDlg, kBrightness, a.gui.sBrightness) != a.gui.sBrightness;
    changed |= work.dwColorFormat != a.gui.gui_info.dwColorFormat || work.sProfile != a.gui.gui_info.sProfile ||
               work.sScreen != a.gui.gui_info.sScreen;
    // The names matter only for these settings of sProfile and sScreen, and are compared without
    // regard to case.
    if (work.sProfile == 2) changed |= Upper(s->tcCurrentProfileName) != Upper(s->tcOldProfileName);
    if (work.sScreen == 1) changed |= Upper(s->tcCurrentScreenName) != Upper(s->tcOldScreenName);
  }
  // During a quick restore the page stays marked for the sheet even when nothing differs, and
  // bChanged keeps its value. Apply does nothing unless bChanged is set.
  if (!changed && !s->bQuickRestore) s->bChanged = 0;
  if (changed) s->bChanged = 1;
  SendMessageA(GetParent(hDlg), changed || s->bQuickRestore ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(hDlg), 0);
}

void RunMoreColour(HWND hDlg, ColourSession* s) {
  // The button and the right double click both come through here, so this test alone keeps the
  // dialog to the image language. The check below is needed for the double click, which does not
  // pass through Command.
  if (!ImageLanguage(s)) return;
  if (DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_MORE_COLOUR), hDlg, GUIMORECOLORDLGPROC,
                      reinterpret_cast<LPARAM>(s)) != 0)
    CheckColorChanged(hDlg, s);
}

// Carries a control's new value into the pages' working copy and then runs the change check.
// Notifications that change nothing, such as a combo gaining the focus, return before it.
void Command(HWND hDlg, ColourSession* s, int id, int code) {
  QLDEVMODE& page = *s->lpPage;
  switch (id) {
    case kColour:
    case kMono:
      ShowColorControls(hDlg, s, ColourChecked(hDlg), pages::GetCombo(hDlg, kCorrection));
      page.dm.dmColor = ColourChecked(hDlg) ? 2 : 1;
      break;
    case kResolution:
      if (code != CBN_SELCHANGE) return;
      page.gui.gui_info.sResolution = SHORT(pages::ComboIndex(hDlg, kResolution));
      break;
    case kScreening:
      if (code != CBN_SELCHANGE) return;
      page.gui.gui_info.sScreening = SHORT(pages::ComboIndex(hDlg, kScreening));
      break;
    case kCorrection:
      if (code != CBN_SELCHANGE) return;
      ShowColorControls(hDlg, s, ColourChecked(hDlg), pages::GetCombo(hDlg, kCorrection));
      // ShowColorControls has just hidden the combo and offered it anew, so the focus is put back
      // on it.
      SetFocus(GetDlgItem(hDlg, kCorrection));
      page.gui.gui_info.sColorCorrection = SHORT(pages::ComboIndex(hDlg, kCorrection));
      break;
    case kContrast:
    case kBrightness: {
      if (code != EN_CHANGE) return;
      const SHORT previous = id == kContrast ? page.gui.sContrast : page.gui.sBrightness;
      char typed[8] = {};
      GetDlgItemTextA(hDlg, id, typed, sizeof typed);
      const SHORT field = SHORT(Tone(hDlg, id, previous));
      if (id == kContrast) page.gui.sContrast = field;
      else page.gui.sBrightness = field;
      // A number beyond the range is shown as the limit it was cut to.
      char* end = nullptr;
      const long v = std::strtol(typed, &end, 10);
      // Typing "75" stores 50 and rewrites the field; the nested EN_CHANGE then reads 50, finds it
      // equal and stops. Unfinished text such as "-" is left alone, so that "-5" can be typed.
      if (end != typed && *end == '\0' && v != field) SetTone(hDlg, id, field);
      SyncBars(hDlg);
      break;
    }
    case kBlackText:
      page.gui.sBlackText = SHORT(pages::Checked(hDlg, kBlackText));
      break;
    case kCorrectionButton: {
      // lpPtr is cleared before the dialog runs, and a block left in it afterwards is freed here;
      // sParam tells the dialog which correction row it works on.
      s->lpPtr = nullptr;
      s->sParam = SHORT(pages::ComboIndex(hDlg, kCorrection));
      const int tpl = HasFourObjects(s->lpPrnInfo) ? IDD_COLOUR_CORRECTION_FOUR : IDD_COLOUR_CORRECTION;
      DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(tpl), hDlg, GUICOLORCORRECTIONDLGPROC, reinterpret_cast<LPARAM>(s));
      if (s->lpPtr != nullptr) GlobalFreePtr(s->lpPtr);
      s->lpPtr = nullptr;
      break;
    }
    case kMoreColour:
      RunMoreColour(hDlg, s);
      break;
    case kPageCheck:
      page.gui.gui_info.bColorPageCheck = SHORT(pages::Checked(hDlg, kPageCheck));
      break;
    default:
      return;
  }
  CheckColorChanged(hDlg, s);
}

// Moves the edit field, not a record: SetTone's EN_CHANGE lets Command store the value. A page
// step from 48 gives 53, which is cut to 50.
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
  v = v > kToneMost ? kToneMost : v < -kToneMost ? -kToneMost : v;
  SetTone(hDlg, edit, v);
  SyncBars(hDlg);
}

// The colour correction's part of apply, by the chosen row's key.
void ApplyCorrection(HWND hDlg, ColourSession* s) {
  QLDEVMODE& r = *s->lpWorking;
  DDIGUIINFO& g = r.gui;
  r.dm.dmICMMethod = 1;
  r.dm.dmICMIntent = 0;
  // Cleared for every choice, since "none", ICC and all rows on the image language never reach
  // SetColorCommands; offsets, lengths and the count of an earlier choice would otherwise stay in
  // the record.
  g.sTextHdrOffset = g.sTextHdrLength = g.sImageHdrOffset = g.sImageHdrLength = 0;
  g.sGraphicsHdrOffset = g.sGraphicsHdrLength = 0;
  g.sTextOffset = g.sTextLength = g.sImageOffset = g.sImageLength = g.sGraphicsOffset = g.sGraphicsLength = 0;
  g.sGenColorCmdCount = 0;
  const int index = pages::ComboIndex(hDlg, kCorrection);
  // Stored before the switch because the helpers below receive only the record's fields and the
  // model, not the index. A combo without a selection counts as row 0.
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
      if (!ImageLanguage(s)) SetColorCommands(&g, s->lpPrnInfo);
      break;
  }
}

// Runs on PSN_APPLY and writes to lpWorking, reading most values from the controls again. The
// page-check and easy-set fields come from the pages' copy.
void Apply(HWND hDlg, ColourSession* s) {
  if (!s->bChanged) return;
  QLDEVMODE& r = *s->lpWorking;
  r.dm.dmColor = r.gui.ulColorMode == 0 ? 0 : ColourChecked(hDlg) ? 2 : 1;
  // Comes after dmColor is written, so the record passed on already holds the new colour choice.
  FollowRenderedWatermark(&r, s->lpPrnInfo, s->lpWatermarks, s->nWatermarks);
  if (HasCorrections(s)) ApplyCorrection(hDlg, s);
  if (ImageLanguage(s)) {
    SelectResolution(&r, s->lpPrnInfo, pages::ComboIndex(hDlg, kResolution));
    if (s->lpPrnInfo->nScreening > 0) r.gui.gui_info.sScreening = SHORT(pages::ComboIndex(hDlg, kScreening));
    r.gui.sBlackText = SHORT(pages::Checked(hDlg, kBlackText));
    r.gui.sContrast = SHORT(Tone(hDlg, kContrast, r.gui.sContrast));
    r.gui.sBrightness = SHORT(Tone(hDlg, kBrightness, r.gui.sBrightness));
    SetScreen(s->tcPrinterName, s->tcCurrentScreenName);
    SetProfile(s->tcPrinterName, s->tcCurrentProfileName);
  }
  r.gui.gui_info.bColorPageCheck = s->lpPage->gui.gui_info.bColorPageCheck;
  r.gui.gui_info.sEasySetIndex = s->lpPage->gui.gui_info.sEasySetIndex;
  // With the flag cleared, a second apply without a new change does nothing.
  s->bChanged = 0;
  s->bApplied = 1;
}

}  // namespace

// The sheet passes the session in the page's lParam. From there, commands and scrolling change the
// pages' copy, CheckColorChanged compares the state with the committed record, and PSN_APPLY moves
// the choices into the settings being edited.
extern "C" INT_PTR CALLBACK GUICOLORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  ColourSession* s = SessionOf(hDlg);
  switch (message) {
    case WM_INITDIALOG: {
      const auto* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
      // Has to be stored before Init, whose SetTone calls send WM_COMMAND back into this procedure
      // while it is still running.
      SetWindowLongPtrA(hDlg, DWLP_USER, psp != nullptr ? psp->lParam : 0);
      s = SessionOf(hDlg);
      if (s != nullptr && s->lpWorking != nullptr && s->lpPage != nullptr && s->lpApplied != nullptr) Init(hDlg, s);
      // FALSE keeps the focus where Init put it; TRUE would let the dialog manager choose the
      // control.
      return FALSE;
    }
    case WM_COMMAND:
      if (s != nullptr && s->lpPage != nullptr) Command(hDlg, s, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HSCROLL:
      // The position arrives as an unsigned 16-bit half: -30 comes as 65506, and the cast to SHORT
      // makes it -30 again.
      if (s != nullptr) Scroll(hDlg, reinterpret_cast<HWND>(lParam), LOWORD(wParam), SHORT(HIWORD(wParam)));
      return TRUE;
    case WM_RBUTTONDBLCLK:
      if (s != nullptr) RunMoreColour(hDlg, s);
      return TRUE;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lParam);
      if (s != nullptr && n != nullptr && n->code == UINT(PSN_APPLY)) {
        Apply(hDlg, s);
        // A dialog procedure hands its answer to a notification over through DWLP_MSGRESULT, and
        // returning TRUE makes it count.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}
