// The decimal edit fields of the pages (lengths in hundredths of a
// millimetre, shown in the record's unit) and the signed integer check.
#include <cctype>
#include <cstring>
#include <string>

#include "page_controls.h"
#include "ui16/build_hooks.h"
#include "ui16/paper_sizes.h"
#include "ui16/sheet_controls.h"

namespace {

constexpr LONG kMm = 100;
constexpr LONG kInch = 2540;

// The model's custom-size limits are tenths of a millimetre.
LONG CustomLimit(const PROMPT* p, bool width, bool max) {
  const PRNINFO* i = p->lpPrnInfo;
  if (!i) return 0;
  return LONG(width ? (max ? i->sCustomMaxWidth : i->sCustomMinWidth) : (max ? i->sCustomMaxLength : i->sCustomMinLength)) * 10;
}

LONG RoundUpToUnit(LONG v, LONG unit) { return v % unit == 0 ? v : (v / unit + 1) * unit; }

// The unprintable margin of one side for the Paper page's paper (else the
// record's), its orientation and resolution, in hundredths of a millimetre.
LONG DeviceMargin(const PROMPT* p, int id) {
  SHORT paper = p->lpDM->dmPaperSize;
  if (HWND page = p->hWnd[SLOT_PAPER]) {
    const LONG chosen = GetCombo(page, IDC_PAPER_SIZE);
    if (chosen != CB_ERR) paper = SHORT(chosen);
  }
  LONG resolution = LONG(p->lpGui->ulResolution & 0xFFFF);
  if (resolution <= 0) resolution = 600;
  SHORT out[2] = {};
  const bool second = id == 1536 || id == 1537;
  GetMargins(p->tcDeviceName, p->lpPrnInfo, SHORT(second ? -paper : paper), p->lpDM->dmOrientation, resolution, out);
  const SHORT dots = out[(id - 1534) % 2];
  return LONG((long long)dots * kInch / resolution);
}

}  // namespace

bool DecimalRange(const PROMPT* p, HWND, int id, LONG* min, LONG* home, LONG* max, BOOL* metric) {
  *metric = p->lpGuiInfo->bMetric ? TRUE : FALSE;
  const LONG unit = *metric ? kMm : kInch;
  auto span = [&](LONG mm, LONG in) { return *metric ? mm * kMm : in * kInch; };
  *home = 0;
  switch (id) {
    case 1502: *min = -span(100, 4), *max = span(100, 4); return true;
    case 1504:
    case 1505: {
      const bool width = id == 1504;
      *min = CustomLimit(p, width, false);
      *max = CustomLimit(p, width, true);
      *home = RoundUpToUnit(*min, unit);
      return true;
    }
    case 1511:
    case 1512: *min = -span(250, 10), *max = span(250, 10); return true;
    case 1528: *metric = TRUE, *min = 0, *home = 60 * kMm, *max = 600 * kMm; return true;
    case 1529: *metric = TRUE, *min = 0, *home = 45 * kMm, *max = 360 * kMm; return true;
    case 1534:
    case 1535:
    case 1536:
    case 1537: *min = 0, *home = DeviceMargin(p, id), *max = span(100, 4); return true;
    case 1540:
    case 1541: *min = 0, *max = span(100, 4); return true;
  }
  return false;
}

LRESULT CALLBACK EDITFLOATPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND page = GetParent(hWnd);
  PROMPT* p = PromptOf(page);
  const int id = GetDlgCtrlID(hWnd);
  LONG min = 0, home = 0, max = 0;
  BOOL metric = TRUE;
  if (message == WM_KEYDOWN && EditStepKey(wParam) && p && DecimalRange(p, page, id, &min, &home, &max, &metric)) {
    const LONG value = GetFloat(page, id, metric);
    const LONG unit = metric ? kMm : kInch;
    const LONG clamped = SteppedValue(wParam, value, unit / 10, unit, min, home, max);
    if (clamped != value) SetFloat(page, id, clamped, metric, clamped == min || clamped == max ? 2 : 0);
    return 0;
  }
  return p && p->pfnOldEditProc ? CallWindowProcA(p->pfnOldEditProc, hWnd, message, wParam, lParam) : 0;
}

void CheckSignedInt(HWND hDlg, int edit, int length, int fallback) {
  std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
  GetDlgItemTextA(hDlg, edit, text.data(), int(text.size()));
  text.resize(strnlen(text.c_str(), text.size()));
  size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  bool digits = at < text.size();
  for (size_t i = at; i < text.size(); ++i) digits = digits && std::isdigit(static_cast<unsigned char>(text[i]));
  if (!digits) {
    SetDlgItemInt(hDlg, edit, UINT(fallback), TRUE);
    return;
  }
  const bool negative = text[0] == '-';
  std::string number = text.substr(at);
  const size_t first = number.find_first_not_of('0');
  number = first == std::string::npos ? "0" : number.substr(first);
  const std::string shown = (negative ? "-" : "") + number;
  if (shown != text) SetDlgItemTextA(hDlg, edit, shown.c_str());
}
