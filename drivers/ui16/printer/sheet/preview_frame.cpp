// The layout preview and the logo picture of the pages. The frame draws a
// plain white sheet of the shown paper's proportions inside the preview
// control; the preview pictures replace this file.
#include "sheet.h"
#include "summary.h"
#include "ui16/sheet_controls.h"

void DrawLayoutPreview(HWND hDlg, HDC hdc, PROMPT*, const LAYOUTSETTINGS& s) {
  RECT r;
  if (!ControlRect(hDlg, IDC_PREVIEW, &r)) return;
  LONG w = s.target != -1 ? s.targetWidth : s.width, l = s.target != -1 ? s.targetLength : s.length;
  if (s.orientation == 2) std::swap(w, l);
  const LONG cw = r.right - r.left - 8, ch = r.bottom - r.top - 8;
  if (w <= 0 || l <= 0 || cw <= 0 || ch <= 0) return;
  LONG sw = cw, sl = LONG((long long)cw * l / w);
  if (sl > ch) sl = ch, sw = LONG((long long)ch * w / l);
  const LONG x = r.left + (r.right - r.left - sw) / 2, y = r.top + (r.bottom - r.top - sl) / 2;
  HGDIOBJ old = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  Rectangle(hdc, x, y, x + sw, y + sl);
  SelectObject(hdc, old);
}

void DrawLogo(HWND, HDC, PROMPT*) {}
