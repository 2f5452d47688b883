// The text watermark editor (template 1041): text, face, size, bold,
// italic, outline, angle, grey level or colour, position. Before it takes
// a text the printer cannot draw itself, the watermark maker renders a
// trial of it, so that outlines too thin and faces it had to replace are
// told while the user can still change them.
#include <cstring>

#include "ui16/font_faces.h"
#include "ui16/watermark_apply.h"
#include "dialog_text.h"
#include "watermark_controls.h"
#include "watermark_dialogs.h"
#include "win/commdlg.h"
#include "win/images.h"
#include "win/messages.h"
#include "win/paint.h"
#include "win/scrollbar.h"

namespace {

constexpr int kText = 1507, kFace = 1317, kSize = 1508, kAngle = 1509, kGrey = 1510, kX = 1511, kY = 1512;
constexpr int kBold = 1804, kItalic = 1805, kOutline = 1806, kColourButton = 1725, kSample = 1654;
constexpr int kUnits = 1746, kPreview = 1684, kOkNew = 1722, kOkEdit = 1723, kCancel = 1703, kClose = 1732;
constexpr int kSizeSpin = 1603, kAngleSpin = 1604, kGreySpin = 1605, kXSpin = 1624, kYSpin = 1625;
constexpr int kGreyLabel = 1874, kGreyUnit = 1998, kColourLabel = 1115;
constexpr int kNote = 1979, kStringNote = 2458;
constexpr int kStringNew = 1041, kStringEdit = 1042;
// The message dialog's ids for the trial's warnings, and their lines.
constexpr int kMessageThinOutline = 1092, kMessageFontChanged = 1098;
constexpr UINT kThinOutlineLines = 2505, kFontChangedLines = 2537;

bool ColourModel(const WATERMARKSHEET* s) { return s->sColorMode == 1 || s->sColorMode == 42; }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The character set the display's font list gives the face; the Western
// set for a face it does not list.
int FaceCharSet(const WATERMARKSHEET* s, const char* face) {
  const int charSet = s->lpFontList != nullptr ? FontName2CharSet(s->lpFontList, face) : -2;
  return charSet < 0 ? ANSI_CHARSET : charSet;
}

// The text field reads from right to left, aligned right, or from left to
// right.
void SetReadingOrder(HWND dlg, bool rightToLeft) {
  HWND edit = GetDlgItem(dlg, kText);
  const LONG ex = GetWindowLongA(edit, GWL_EXSTYLE), style = GetWindowLongA(edit, GWL_STYLE);
  SetWindowLongA(edit, GWL_EXSTYLE, rightToLeft ? ex | WS_EX_RTLREADING : ex & ~LONG(WS_EX_RTLREADING));
  SetWindowLongA(edit, GWL_STYLE, rightToLeft ? style | ES_RIGHT : style & ~LONG(ES_RIGHT));
}

// The text field's font: the chosen face in its character set, so that
// what is typed there is kept in the set the record stores with it.
void SetTextFont(HWND dlg, const WATERMARKSHEET* s) {
  LOGFONTA lf{};
  GetDlgItemTextA(dlg, kFace, lf.lfFaceName, sizeof lf.lfFaceName);
  lf.lfHeight = -11;
  lf.lfCharSet = BYTE(FaceCharSet(s, lf.lfFaceName));
  HWND edit = GetDlgItem(dlg, kText);
  auto old = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&lf)), TRUE);
  if (old) DeleteObject(old);
}

// The record the controls describe, as OK writes it.
watermark FromControls(HWND dlg, const WATERMARKSHEET* s, const watermark& base) {
  watermark r = base;
  r.ulWMType = WM_KIND_TEXT;
  std::memset(r.tcWMString, 0, sizeof r.tcWMString);
  GetDlgItemTextA(dlg, kText, r.tcWMString, 65);
  std::memset(r.tcWMFace, 0, sizeof r.tcWMFace);
  GetDlgItemTextA(dlg, kFace, r.tcWMFace, sizeof r.tcWMFace);
  r.ucWMCharSet = BYTE(FaceCharSet(s, r.tcWMFace));
  r.bRTL = (GetWindowLongA(GetDlgItem(dlg, kText), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
  r.sWMPtSize = SHORT(Clamp(wmui::GetInt(dlg, kSize), 6, 300));
  r.bWMBold = pages::Checked(dlg, kBold);
  r.bWMItalic = pages::Checked(dlg, kItalic);
  r.bOutline = pages::Checked(dlg, kOutline);
  r.sWMAngle = SHORT(Clamp(wmui::GetInt(dlg, kAngle) * 10, 0, 3599));
  r.ulWMColor = ColourModel(s) ? s->rgbWMColor : ColourOfPercent(wmui::GetInt(dlg, kGrey));
  r.ptlWMPosition.x = wmui::KeptLength(dlg, kX, wmui::Metric(s), r.ptlWMPosition.x);
  r.ptlWMPosition.y = wmui::KeptLength(dlg, kY, wmui::Metric(s), r.ptlWMPosition.y);
  return r;
}

// The preview's record: as OK would write it, the size at least 6.
watermark Shown(HWND dlg, const WATERMARKSHEET* s) { return FromControls(dlg, s, s->lpWatermarks[s->sParam]); }

// The message of `stringId` with OK and Cancel: 0 to go on, 1 to stay.
// A warning of the trial rendering: the sheet's message dialog `message`
// (its caption string, its four lines); without a sheet a message box of
// the same texts. 0 keeps the text, 1 stays in the editor.
int Warn(HWND dlg, const WATERMARKSHEET* s, int message, UINT firstLine, const char* fallback) {
  if (s->pfnMessage != nullptr) return s->pfnMessage(dlg, s->lpSheet, message);
  std::string text;
  for (UINT id = firstLine; id < firstLine + 4; ++id) {
    const std::string line = wmui::LoadText(s, int(id), "");
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  if (text.empty()) text = fallback;
  return MessageBoxA(dlg, text.c_str(), wmui::LoadText(s, message, "Watermarks").c_str(),
                     MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? 0 : 1;
}

// The trial rendering: 0 to take the text, 1 to stay in the editor.
int TrialRendering(HWND dlg, WATERMARKSHEET* s) {
  watermark trial{};
  const watermark fromControls = FromControls(dlg, s, trial);
  trial = fromControls;
  trial.ulWMColor = 0xC0C0C0;
  const DWORD result = MakeWatermarkFiles(MakerTargetOf(s), &trial, TRUE);
  int answer = 0;
  if (result == 1 && trial.bOutline) {
    answer = Warn(dlg, s, kMessageThinOutline, kThinOutlineLines, "The outline is too thin to print at this size.");
    if (answer) SetFocus(GetDlgItem(dlg, kSize));
  }
  if (answer == 0 && trial.bChanged) {
    answer = Warn(dlg, s, kMessageFontChanged, kFontChangedLines, "The watermark maker had to use another font.");
    if (answer) SetFocus(GetDlgItem(dlg, kFace));
  }
  DeleteWatermarkFiles(s->tcPrinterFolder, &trial);
  return answer;
}

void OnOk(HWND dlg, WATERMARKSHEET* s) {
  if (s->sPDL != 4 && TrialRendering(dlg, s) != 0) return;
  watermark& r = s->lpWatermarks[s->sParam];
  r = FromControls(dlg, s, r);
  if (s->sPDL == 4 || (!r.bOutline && s->sPDL != 3)) {
    // Drawn by the printer: the marker instead of rendered files.
    std::memset(r.tcMonoName, 0, sizeof r.tcMonoName);
    std::memcpy(r.tcMonoName, r.tcWMString, strnlen(r.tcWMString, sizeof r.tcWMString));
    r.sWMResolution = 1;
    r.lWidth = r.lHeight = 1;
  }
  wmui::KeepUnits(s);
  EndDialog(dlg, 0);
}

BOOL OnInitDialog(HWND dlg, WATERMARKSHEET* s) {
  SetWindowLongPtr(dlg, WM_STATE_LONG, LONG_PTR(s));
  watermark& r = s->lpWatermarks[s->sParam];
  const bool isNew = s->sParam == s->sNumWatermarks;
  const bool colour = ColourModel(s);
  if (isNew) r.ulWMColor = colour ? 0x0000FF : 0xC0C0C0;
  SetWindowTextA(dlg, wmui::LoadText(s, isNew ? kStringNew : kStringEdit, isNew ? "New Watermark" : "Edit Watermark")
                          .c_str());
  ShowWindow(GetDlgItem(dlg, isNew ? kOkEdit : kOkNew), SW_HIDE);
  // The texts of the language module (the template's stay where it has none).
  for (int id : {1870, 1871, 1872, 1873, 1875, 1876, 1106, kUnits, kBold, kItalic, kOutline})
    wmui::SetTextFrom(dlg, id, s, id);
  wmui::SetTextFrom(dlg, kNote, s, kStringNote);
  for (int id : {kColourLabel, kColourButton, kGreyLabel, kGreyUnit}) {
    const bool colourControl = id == kColourLabel || id == kColourButton;
    if (colourControl == colour) wmui::SetTextFrom(dlg, id, s, id);
  }
  wmui::SetTextFrom(dlg, isNew ? kOkNew : kOkEdit, s, isNew ? kOkNew : kOkEdit);
  wmui::SetTextFrom(dlg, kCancel, s, kCancel);
  SendDlgItemMessage(dlg, kText, EM_LIMITTEXT, 64, 0);
  for (int id : {kSize, kAngle, kGrey}) SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 3, 0);
  for (int id : {kX, kY}) SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 8, 0);
  for (int id : {kSize, kAngle, kX, kY}) wmui::SubclassNumberEdit(dlg, s, id);
  if (!colour) wmui::SubclassNumberEdit(dlg, s, kGrey);
  for (const std::string& family : s->fontFamilies)
    SendDlgItemMessage(dlg, kFace, CB_ADDSTRING, 0, LPARAM(family.c_str()));
  static constexpr int kGreyControls[] = {kGreyLabel, kGrey, kGreySpin, kGreyUnit};
  static constexpr int kColourControls[] = {kColourLabel, kColourButton, kSample};
  if (colour)
    for (int id : kGreyControls) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
  else
    for (int id : kColourControls) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);

  SetReadingOrder(dlg, r.bRTL != 0);
  SetDlgItemTextA(dlg, kText, std::string(r.tcWMString, strnlen(r.tcWMString, sizeof r.tcWMString)).c_str());
  const std::string face(r.tcWMFace, strnlen(r.tcWMFace, sizeof r.tcWMFace));
  SendDlgItemMessage(dlg, kFace, CB_SETCURSEL,
                     WPARAM(SendDlgItemMessage(dlg, kFace, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(face.c_str()))), 0);
  SetTextFont(dlg, s);
  wmui::SetInt(dlg, kSize, r.sWMPtSize);
  CheckDlgButton(dlg, kBold, r.bWMBold ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, kItalic, r.bWMItalic ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, kOutline, r.bOutline ? BST_CHECKED : BST_UNCHECKED);
  if (!colour) wmui::SetInt(dlg, kGrey, GreyPercent(r.ulWMColor));
  wmui::SetInt(dlg, kAngle, r.sWMAngle / 10);
  wmui::StartUnits(dlg, s);
  const bool metric = wmui::Metric(s);
  wmui::SetLength(dlg, kX, r.ptlWMPosition.x, metric);
  wmui::SetLength(dlg, kY, r.ptlWMPosition.y, metric);
  s->rgbWMColor = r.ulWMColor;
  if (s->hHandCursor == nullptr) s->hHandCursor = LoadCursorA(nullptr, IDC_HAND);
  wmui::EnableOk(dlg, isNew ? kOkNew : kOkEdit, r.tcWMString[0] != '\0');
  pages::PositionWindow(dlg, -1, s->bApplicationSettings ? 60 : 80);
  return TRUE;
}

void ChooseWatermarkColor(HWND dlg, WATERMARKSHEET* s) {
  // The same 16 custom colours each time the dialog opens.
  COLORREF custom[16] = {0x0000FF, 0x0000C0, 0x000080, 0x000040, 0x008000, 0x00C000, 0x008000, 0x004000,
                                0xFF0000, 0xC00000, 0x800000, 0x400000, 0x000000, 0x404040, 0x808080, 0xC0C0C0};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = dlg;
  cc.rgbResult = s->rgbWMColor;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (ChooseColorA(&cc)) {
    s->rgbWMColor = cc.rgbResult;
    wmui::RefreshBitmap(dlg, kSample);
    wmui::RefreshBitmap(dlg, kPreview);
  }
}

// The colour sample's rectangle when the mouse can reach it (a colour
// model shows it).
bool OverSample(HWND dlg, const WATERMARKSHEET* s, POINT pt) {
  const HWND sample = GetDlgItem(dlg, kSample);
  RECT r;
  return ColourModel(s) && sample != nullptr && IsWindowVisible(sample) && wmui::ControlRect(dlg, kSample, &r) &&
         PtInRect(&r, pt);
}

// The colour sample: drawn in the colour being chosen.
void PaintSample(HWND dlg, HDC dc, const WATERMARKSHEET* s) {
  RECT r;
  if (ColourModel(s) && IsWindowVisible(GetDlgItem(dlg, kSample)) && wmui::ControlRect(dlg, kSample, &r))
    wmui::DisplayColor(dlg, dc, &r, s->rgbWMColor);
}

// Over the colour sample the cursor is the hand (the one before it comes
// back when the mouse leaves); a click on the sample chooses the colour.
void OnMouse(HWND dlg, WATERMARKSHEET* s, UINT message, POINT pt) {
  const bool over = OverSample(dlg, s, pt);
  const bool handShown = s->hHandCursor != nullptr && GetCursor() == s->hHandCursor;
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      if (over && !handShown && s->hHandCursor != nullptr) s->hCursor = SetCursor(s->hHandCursor);
      if (!over && handShown && message == WM_MOUSEMOVE) SetCursor(s->hCursor);
      return;
    case WM_LBUTTONUP:
      if (over) ChooseWatermarkColor(dlg, s);
      return;
    default: return;
  }
}

void OnCommand(HWND dlg, WATERMARKSHEET* s, int id, int code) {
  const bool isNew = s->sParam == s->sNumWatermarks;
  switch (id) {
    case IDCANCEL:
    case kCancel:
    case kClose: EndDialog(dlg, -1); return;
    case kText:
      if (code == EN_CHANGE) wmui::EnableOk(dlg, isNew ? kOkNew : kOkEdit, GetWindowTextLengthA(GetDlgItem(dlg, kText)) > 0);
      break;
    case kSize: if (code == EN_CHANGE) wmui::CapInt(dlg, kSize, 300); break;
    case kAngle: if (code == EN_CHANGE) wmui::CapInt(dlg, kAngle, 359); break;
    case kGrey: if (code == EN_CHANGE) wmui::CapInt(dlg, kGrey, 100); break;
    case kX:
    case kY: if (code == EN_CHANGE) wmui::ClampLength(dlg, id, wmui::Metric(s)); break;
    case kUnits: wmui::SwitchUnits(dlg, s); break;
    case kFace: if (code == CBN_SELCHANGE) SetTextFont(dlg, s); break;
    case kOutline:
      if (pages::Checked(dlg, kOutline)) wmui::SetInt(dlg, kGrey, 100);
      break;
    case kColourButton: ChooseWatermarkColor(dlg, s); return;
    case kOkNew:
    case kOkEdit: OnOk(dlg, s); return;
    default: break;
  }
  wmui::RefreshBitmap(dlg, kPreview);
}

void OnScroll(HWND dlg, WATERMARKSHEET* s, int code, HWND bar) {
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  const int step = code == SB_LINEUP ? 1 : -1;
  switch (GetDlgCtrlID(bar)) {
    case kSizeSpin: wmui::StepInt(dlg, kSize, step, 6, 300); break;
    case kAngleSpin: wmui::StepInt(dlg, kAngle, step, 0, 359); break;
    case kGreySpin: wmui::StepInt(dlg, kGrey, step, 1, 100); break;
    case kXSpin: wmui::StepLength(dlg, kX, step, wmui::Metric(s)); break;
    case kYSpin: wmui::StepLength(dlg, kY, step, wmui::Metric(s)); break;
    default: return;
  }
  wmui::RefreshBitmap(dlg, kPreview);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIEDITWATERMARKDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) DeleteObject(reinterpret_cast<HGDIOBJ>(SendDlgItemMessage(dlg, kText, WM_GETFONT, 0, 0)));
  return wmui::EditorProc({OnInitDialog, OnCommand, OnScroll, Shown, PaintSample, OnMouse}, dlg, message, wParam, lParam);
}

extern "C" INT_PTR CALLBACK GUIWATERMARKTYPEDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr int kTextKind = 1201, kImageKind = 1202, kOk = 1753;
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<WATERMARKSHEET*>(lParam);
    SetWindowLongPtr(dlg, WM_STATE_LONG, LONG_PTR(s));
    SetWindowTextA(dlg, wmui::LoadText(s, 1045, "Watermark Type").c_str());
    for (int id : {1146, kTextKind, kImageKind}) wmui::SetTextFrom(dlg, id, s, id);
    wmui::SetTextFrom(dlg, kOk, s, 1702);
    wmui::SetTextFrom(dlg, kCancel, s, kCancel);
    CheckRadioButton(dlg, kTextKind, kImageKind, kTextKind);
    pages::PositionWindow(dlg, -1, s->bApplicationSettings ? 60 : 80);
    return TRUE;
  }
  if (const WATERMARKSHEET* s = WatermarkSheetOf(dlg);
      s != nullptr && pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds))
    return TRUE;
  if (message == WM_DESTROY) {
    if (const WATERMARKSHEET* s = WatermarkSheetOf(dlg)) wmui::CloseHelp(dlg, s);
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kOk: EndDialog(dlg, pages::Checked(dlg, kImageKind) ? 2 : 1); return TRUE;
    case IDCANCEL:
    case kCancel: EndDialog(dlg, -1); return TRUE;
    default: return FALSE;
  }
}
