// The printer build's one message dialog (template 1090, GUIERRORDLGPROC):
// caption string sParam, an icon in 1652 and four lines 1921 to 1924 (or
// the model's text in 1916), chosen by the message id. The icon goes to
// its static as STM_SETICON (the 16-bit system's WM_USER).
#include <cstdio>
#include <memory>
#include <string>

#include "dialogs.h"
#include "sheet.h"
#include "ui16/printer_exports.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kModelText = 1916, kFirstLine = 1921, kLines = 4, kIcon = 1652;
constexpr int kFirst = 1702, kSecond = 1703, kClose = 1732;

struct MessageRow {
  int message;
  LPCSTR icon;     // a system icon, or null
  UINT firstText;  // strings of 1921 to 1924 (0: filled otherwise)
  bool twoButtons; // 1702 and 1703 named, else 1732
};

const MessageRow kRows[] = {
    {MSG_SETTINGS_CONFLICT, IDI_HAND, 2533, false}, {MSG_MODEL_TEXT, IDI_HAND, 2509, false},
    {MSG_CUSTOM_LIMITS, IDI_HAND, 0, false},        {MSG_THIN_OUTLINE, IDI_EXCLAMATION, 2505, true},
    {MSG_OVERLAY_REFUSED, IDI_HAND, 2529, false},   {MSG_FONT_CHANGED, IDI_EXCLAMATION, 2537, true},
};

std::string Loaded(const PROMPT* p, UINT id) {
  char text[256] = {};
  LoadStringA(p->hResource, id, text, sizeof text);
  return text;
}

// A length of tenths of a millimetre in the user's unit.
std::string Length(const PROMPT* p, SHORT tenths) {
  int whole = 0, fraction = 0;
  const BOOL metric = p->lpGuiInfo && p->lpGuiInfo->bMetric;
  hundredths2integers(LONG(tenths) * 10, metric, 0, &whole, &fraction);
  char text[32];
  std::snprintf(text, sizeof text, metric ? "%d%s%d" : "%d%s%02d", whole, p->tcDot, fraction);
  return text;
}

void FillLines(HWND hDlg, PROMPT* p, const MessageRow& row) {
  if (row.message == MSG_MODEL_TEXT && p->sParam2 != 0) {
    ShowControl(hDlg, kModelText, true);
    for (int i = 0; i < kLines; ++i) ShowControl(hDlg, kFirstLine + i, false);
    char text[129] = {};
    GetXPIidStringEx(p->hXPI, p->sLanguage, p->hResource, p->sParam2, text, sizeof text);
    SetDlgItemTextA(hDlg, kModelText, text);
    return;
  }
  if (row.message == MSG_CUSTOM_LIMITS) {
    const PRNINFO* info = p->lpPrnInfo;
    const SHORT limits[kLines] = {SHORT(info ? info->sCustomMinWidth : 0), SHORT(info ? info->sCustomMaxWidth : 0),
                                  SHORT(info ? info->sCustomMinLength : 0), SHORT(info ? info->sCustomMaxLength : 0)};
    for (int i = 0; i < kLines; ++i) {
      char line[300] = {};
      mfp::wsprintfn(line, sizeof line, Loaded(p, UINT(2513 + i)).c_str(), Length(p, limits[i]).c_str());
      SetDlgItemTextA(hDlg, kFirstLine + i, line);
    }
    return;
  }
  for (int i = 0; i < kLines; ++i) SetDlgItemTextA(hDlg, kFirstLine + i, Loaded(p, row.firstText + UINT(i)).c_str());
}

void Init(HWND hDlg, PROMPT* p) {
  SetWindowTextA(hDlg, Loaded(p, UINT(p->sParam)).c_str());
  ShowControl(hDlg, kModelText, false);
  const MessageRow* row = nullptr;
  for (const MessageRow& r : kRows)
    if (r.message == p->sParam) row = &r;
  if (row) {
    SendDlgItemMessageA(hDlg, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, row->icon)), 0);
    FillLines(hDlg, p, *row);
    // The template carries all three buttons; the message keeps its own.
    for (int id : {kFirst, kSecond}) ShowControl(hDlg, id, row->twoButtons);
    ShowControl(hDlg, kClose, !row->twoButtons);
    for (int id : {kFirst, kSecond, kClose})
      if ((id == kClose) != row->twoButtons) SetDlgItemTextA(hDlg, id, Loaded(p, UINT(id)).c_str());
  }
  if (p->sParam == MSG_OVERLAY_REFUSED) {
    SetActiveWindow(hDlg);
  } else {
    PositionWindow(hDlg, -1, 25);
  }
}

}  // namespace

int ShowSheetMessage(HWND owner, PROMPT* p, int message, int text) {
  p->sParam = SHORT(message);
  p->sParam2 = SHORT(text);
  return int(DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_MESSAGE), owner, GUIERRORDLGPROC,
                             reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p))));
}

int ShowLanguageMessage(HWND owner, HINSTANCE language, LPCSTR helpFile, int message, int text) {
  if (language == nullptr) return -1;
  const auto scratch = std::make_unique<PROMPT>();
  scratch->hResource = language;
  // Help as on the sheet's own message dialog: the printer's help file and
  // the sheet's table of topics.
  scratch->rules = &kPrinterSheetRules;
  if (helpFile != nullptr) lstrcpyn(scratch->tcHelpFile, helpFile, sizeof scratch->tcHelpFile);
  return ShowSheetMessage(owner, scratch.get(), message, text);
}

extern "C" INT_PTR CALLBACK GUIERRORDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{IDCANCEL, 1}, {kSecond, 1}, {kClose, 1}, {kFirst, 0}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { Init(d, static_cast<PROMPT*>(s)); }, kButtons);
}
