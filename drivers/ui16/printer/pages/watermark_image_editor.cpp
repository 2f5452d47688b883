// The picture watermark editor: a name, a picture file, a scale, a
// placement code and a position. The list dialog opens it for picture
// records and for a new record the type dialog calls a picture.
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "watermark_controls.h"
#include "watermark_dialogs.h"
#include "win/commdlg.h"
#include "win/messages.h"
#include "win/paint.h"
#include "win/scrollbar.h"

namespace {

// Edits one picture record of the sheet, the one at index sParam, through the handlers given to
// the shared EditorProc. OnInitDialog copies the record into the controls, and from then on the
// controls hold the working values. Each change goes through OnCommand or OnScroll, which repaint
// the preview from the temporary record that Shown builds. Only OnOk writes the controls back to
// the record, ending the dialog with 0; the cancel buttons end it with -1.
constexpr int kName = 1516, kPath = 1514, kBrowse = 1754, kScale = 1515, kPlacement = 1357, kX = 1511, kY = 1512;
constexpr int kUnits = 1746, kPreview = 1684, kOkNew = 1722, kOkEdit = 1723, kCancel = 1703;
constexpr int kScaleSpin = 1607, kXSpin = 1624, kYSpin = 1625;
constexpr int kStringNew = 1041, kStringEdit = 1042, kStringBrowse = 1755, kStringPictures = 2424;
constexpr int kStringAllFiles = 2423, kStringOk = 1702, kStringAdd = 1752;

// The placement rows in display order: the text's string and the code.
constexpr struct {
  int text;
  // Kept as the combo row's item data and stored in sPlacement; it is not the row number: "Top
  // centre" is row 2 but code 6.
  SHORT code;
  const char* fallback;
} kPlacements[] = {
    {2517, 0, "Centre"},        {2518, 1, "Top left"},     {2523, 6, "Top centre"},
    {2519, 2, "Top right"},     {2524, 7, "Left centre"},  {2520, 3, "Bottom left"},
    {2526, 9, "Right centre"},  {2521, 4, "Bottom right"}, {2525, 8, "Bottom centre"},
    {2522, 5, "Tiled"},
};

// The scale limits depend on sPDL: a typed 450 stays 450 when it is 3 and becomes 400 otherwise.
int ScaleMin(const WATERMARKSHEET* s) { return s->sPDL == 3 ? 20 : 25; }
int ScaleMax(const WATERMARKSHEET* s) { return s->sPDL == 3 ? 500 : 400; }
// A new record is edited in the slot just past the last one, so lpWatermarks needs room for
// sNumWatermarks + 1 entries.
bool IsNew(const WATERMARKSHEET* s) { return s->sParam == s->sNumWatermarks; }

bool HasText(HWND dlg, int id) { return GetWindowTextLengthA(GetDlgItem(dlg, id)) > 0; }

BOOL BrowseWatermarkImage(HWND dlg, char (&path)[WM_PATH_SIZE], const WATERMARKSHEET* s) {
  // The file dialog reads this buffer as its initial file name, and the caller passes it
  // uninitialised.
  std::memset(path, 0, sizeof path);
  const char* pattern = s->sPDL == 4 ? "*.JPG;*.TIF;*.PNG;*.WMP" : "*.BMP";
  std::string filter = wmui::LoadText(s, kStringPictures, "Pictures");
  // The filter is pairs of label and pattern, each ended by a NUL; the terminator of c_str() adds
  // the second NUL that closes the list. The NULs are appended as characters because appending the
  // literal "\0" would add nothing.
  filter += '\0';
  filter += pattern;
  filter += '\0';
  filter += wmui::LoadText(s, kStringAllFiles, "All files");
  filter += '\0';
  filter += "*.*";
  filter += '\0';
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dlg;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrInitialDir = "My Documents";
  ofn.lpstrDefExt = pattern;
  return GetOpenFileNameA(&ofn);
}

BOOL OnInitDialog(HWND dlg, WATERMARKSHEET* s) {
  // Stored before any field is filled: setting an edit's text sends EN_CHANGE, which reaches
  // OnCommand with this state.
  SetWindowLongPtr(dlg, WM_STATE_LONG, LONG_PTR(s));
  watermark& r = s->lpWatermarks[s->sParam];
  if (IsNew(s)) {
    std::memset(r.tcImageName, 0, sizeof r.tcImageName);
    r.lScaleX = 100;
  }
  SetWindowTextA(dlg, wmui::LoadText(s, IsNew(s) ? kStringNew : kStringEdit, IsNew(s) ? "New Watermark" : "Edit Watermark")
                          .c_str());
  // The template holds an OK button for each mode; the other mode's is hidden.
  ShowWindow(GetDlgItem(dlg, IsNew(s) ? kOkEdit : kOkNew), SW_HIDE);
  // The texts of the language module (the template's stay where it has none).
  for (int id : {1894, 1878, 1893, 1877, 1147, 1875, 1876, kUnits}) wmui::SetTextFrom(dlg, id, s, id);
  wmui::SetTextFrom(dlg, kBrowse, s, kStringBrowse);
  if (r.ulWMType != 0)
    wmui::SetTextFrom(dlg, kOkEdit, s, kStringOk);
  else
    wmui::SetTextFrom(dlg, kOkNew, s, kStringAdd);
  wmui::SetTextFrom(dlg, kCancel, s, kCancel);
  SendDlgItemMessage(dlg, kName, EM_LIMITTEXT, 64, 0);
  SendDlgItemMessage(dlg, kPath, EM_LIMITTEXT, WM_PATH_SIZE - 1, 0);
  SendDlgItemMessage(dlg, kScale, EM_LIMITTEXT, 3, 0);
  for (int id : {kX, kY}) SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 8, 0);
  for (int id : {kScale, kX, kY}) wmui::SubclassNumberEdit(dlg, s, id);
  for (const auto& row : kPlacements) {
    const std::string text = wmui::LoadText(s, row.text, row.fallback);
    const LRESULT at = SendDlgItemMessage(dlg, kPlacement, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    // The data goes to the index CB_ADDSTRING returned, so it stays with its text even if the
    // combo sorts its rows.
    SendDlgItemMessage(dlg, kPlacement, CB_SETITEMDATA, WPARAM(at), LPARAM(row.code));
  }
  SetDlgItemTextA(dlg, kName, std::string(r.tcWMString, strnlen(r.tcWMString, sizeof r.tcWMString)).c_str());
  // A record of another kind shows no picture path (its bytes are a face).
  const std::string picture =
      r.ulWMType == WM_KIND_IMAGE || IsNew(s) ? std::string(r.tcImageName, strnlen(r.tcImageName, sizeof r.tcImageName)) : "";
  SetDlgItemTextA(dlg, kPath, picture.c_str());
  wmui::SetInt(dlg, kScale, int(r.lScaleX));
  // A code that no row carries selects row 0, and OK then stores that row's code.
  if (wmui::SelectByData(dlg, kPlacement, r.sPlacement, true) < 0)
    SendDlgItemMessage(dlg, kPlacement, CB_SETCURSEL, 0, 0);
  // Must precede Metric and both SetLength calls, which show the positions in the unit it sets.
  wmui::StartUnits(dlg, s);
  const bool metric = wmui::Metric(s);
  wmui::SetLength(dlg, kX, r.ptlWMPosition.x, metric);
  wmui::SetLength(dlg, kY, r.ptlWMPosition.y, metric);
  wmui::EnableOk(dlg, IsNew(s) ? kOkNew : kOkEdit, HasText(dlg, kName) && HasText(dlg, kPath));
  pages::PositionWindow(dlg, -1, s->bApplicationSettings ? 60 : 80);
  return TRUE;
}

// The preview's record: the picture as the controls give it (the preview
// sizes a picture that has no rendered file itself).
watermark Shown(HWND dlg, const WATERMARKSHEET* s) {
  watermark r{};
  r.ulWMType = WM_KIND_IMAGE;
  GetDlgItemTextA(dlg, kPath, r.tcImageName, sizeof r.tcImageName);
  const int scale = wmui::GetInt(dlg, kScale);
  // Limits the value used, not the field: a "4" on the way to "400", or an empty field read as 0,
  // previews at the minimum.
  r.lScaleX = r.lScaleY = scale < ScaleMin(s) ? ScaleMin(s) : scale > ScaleMax(s) ? ScaleMax(s) : scale;
  r.sPlacement = SHORT(wmui::SelectedData(dlg, kPlacement, true, 0));
  r.ptlWMPosition.x = wmui::GetLength(dlg, kX, wmui::Metric(s));
  r.ptlWMPosition.y = wmui::GetLength(dlg, kY, wmui::Metric(s));
  return r;
}

void OnOk(HWND dlg, WATERMARKSHEET* s) {
  watermark& r = s->lpWatermarks[s->sParam];
  // Copied before the record is cleared, because KeptLength below needs the old position.
  const auto stored = r.ptlWMPosition;
  // Clears what the record held as another kind, such as a face or rendered file names; whatever
  // is not set below stays zero.
  std::memset(&r, 0, sizeof r);
  r.ulWMType = WM_KIND_IMAGE;
  // 64 characters, the edit's limit, and the terminator.
  GetDlgItemTextA(dlg, kName, r.tcWMString, 65);
  GetDlgItemTextA(dlg, kPath, r.tcImageName, sizeof r.tcImageName);
  const int scale = wmui::GetInt(dlg, kScale);
  r.lScaleX = r.lScaleY = scale < ScaleMin(s) ? ScaleMin(s) : scale > ScaleMax(s) ? ScaleMax(s) : scale;
  r.sTransparency = 50;
  r.sPlacement = SHORT(wmui::SelectedData(dlg, kPlacement, true, 0));
  // With 1234 stored, the metric field shows 12.3; if untouched, 1234 is kept instead of 1230.
  r.ptlWMPosition.x = wmui::KeptLength(dlg, kX, wmui::Metric(s), stored.x);
  r.ptlWMPosition.y = wmui::KeptLength(dlg, kY, wmui::Metric(s), stored.y);
  if (s->sPDL == 4) {
    // The marker used in place of rendered files; the cleared record supplies the terminator.
    std::memcpy(r.tcMonoName, r.tcWMString, strnlen(r.tcWMString, sizeof r.tcWMString));
    r.sWMResolution = 1;
    r.lWidth = r.lHeight = 1;
  }
  wmui::KeepUnits(s);
  EndDialog(dlg, 0);
}

// Cases that break repaint the preview. Browse can return, since setting the path sends the
// EN_CHANGE that repaints it.
void OnCommand(HWND dlg, WATERMARKSHEET* s, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCancel: EndDialog(dlg, -1); return;
    case kX:
    case kY:
      if (code == EN_CHANGE) wmui::ClampLength(dlg, id, wmui::Metric(s));
      break;
    case kName:
    case kPath:
      if (code == EN_CHANGE) wmui::EnableOk(dlg, IsNew(s) ? kOkNew : kOkEdit, HasText(dlg, kName) && HasText(dlg, kPath));
      break;
    case kScale:
      // Only the maximum is enforced while typing; a minimum here would replace the "1" of "100"
      // at once.
      if (code == EN_CHANGE) wmui::CapInt(dlg, kScale, ScaleMax(s));
      break;
    case kUnits: wmui::SwitchUnits(dlg, s); break;
    case kBrowse: {
      char path[WM_PATH_SIZE];
      if (BrowseWatermarkImage(dlg, path, s)) SetDlgItemTextA(dlg, kPath, path);
      return;
    }
    case kOkNew:
    case kOkEdit: OnOk(dlg, s); return;
    default: break;
  }
  wmui::RefreshBitmap(dlg, kPreview);
}

void OnScroll(HWND dlg, WATERMARKSHEET* s, int code, HWND bar) {
  // Other codes, such as the SB_ENDSCROLL that follows a click, must not step the value again.
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  const int step = code == SB_LINEUP ? 1 : -1;
  switch (GetDlgCtrlID(bar)) {
    case kScaleSpin: wmui::StepInt(dlg, kScale, step, ScaleMin(s), ScaleMax(s)); break;
    case kXSpin: wmui::StepLength(dlg, kX, step, wmui::Metric(s)); break;
    case kYSpin: wmui::StepLength(dlg, kY, step, wmui::Metric(s)); break;
    default: return;
  }
  wmui::RefreshBitmap(dlg, kPreview);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIEDITIMAGEWATERMARKDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // The handlers are matched by position; paint and mouse keep their null defaults.
  return wmui::EditorProc({OnInitDialog, OnCommand, OnScroll, Shown}, dlg, message, wParam, lParam);
}
