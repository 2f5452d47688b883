// The summary every page shows: the size line (control 1920), up to five
// summary lines (1925 to 1929) and the layout preview, from the settings of
// the open pages, else from the record.
#include "summary.h"

#include <cstdio>

#include "sheet.h"
#include "win/resource.h"
#include "ui16/build_hooks.h"
#include "ui16/sheet_controls.h"
#include "ui16/user_locale.h"
#include "win/strings.h"

namespace {

// A refresh starts in UpdateSummary, which has GatherLayout build one LAYOUTSETTINGS and then
// draws the size line, the summary lines and, on request, the preview from that same snapshot.
// GatherLayout asks page by page: an open window answers from its controls, a closed one from the
// DEVMODE and GUI record. Paper sizes are looked up last, because they need the paper and target
// numbers gathered before. The only state carried between refreshes here is the shown paper and
// its unit, kept in the PROMPT.
constexpr ULONG kColourAlways = 42;  // ulColorMode of a device that prints only in colour

HWND Page(const PROMPT* p, int slot) { return p->hWnd[slot]; }

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// Bit 0 in any one of the three option words is enough; without model data the answer is no, and
// GatherLayout then forces one-sided.
bool HasDuplexUnit(const PRNINFO* info) {
  return info && ((info->dwNativeOpt | info->dwPreOpt | info->dwAvailOpt) & 1) != 0;
}

// The record's scaling value: 1 target, scaled and centred; 33 scaled; 68
// centred; 4 neither; 2 zoom; 66 zoom, centred.
void ScalingOfRecord(const DDIGUIINFO& g, LAYOUTSETTINGS* s) {
  switch (g.sScale) {
    case 1: s->target = g.sScaleTarget, s->scaled = s->centred = true; break;
    case 33: s->target = g.sScaleTarget, s->scaled = true; break;
    case 68: s->target = g.sScaleTarget, s->centred = true; break;
    case 4: s->target = g.sScaleTarget; break;
    case 2: s->zoom = g.sScaleZoom; break;
    case 66: s->zoom = g.sScaleZoom, s->centred = true; break;
    // An unlisted value leaves scaling false, so SummaryLines adds no scaling line.
    default: return;
  }
  s->scaling = true;
}

void ScalingOfPage(HWND paper, LAYOUTSETTINGS* s) {
  const LONG target = GetCombo(paper, 1305);
  // The no-target entry that LoadPaperSizes adds carries -1 as its data, so choosing it falls
  // through to the zoom field below.
  if (target != CB_ERR && target != -1) {
    s->target = SHORT(target);
    s->centred = Checked(paper, 1823);
    s->scaled = Checked(paper, 1818);
    s->scaling = true;
    return;
  }
  BOOL ok = FALSE;
  const UINT zoom = GetDlgItemInt(paper, 1506, &ok, FALSE);
  // A zoom of 100 counts as no scaling: 75 sets zoom and scaling, while 100 or an empty field
  // leaves both at their defaults.
  if (ok && zoom != 100) {
    s->zoom = SHORT(zoom);
    s->scaling = true;
  }
}

void PaperPage(const PROMPT* p, LAYOUTSETTINGS* s) {
  const DEVMODE& dm = *p->lpDM;
  const DDIGUIINFO& g = *p->lpGui;
  HWND paper = Page(p, SLOT_PAPER);
  if (!paper) {
    ScalingOfRecord(g, s);
    s->paper = dm.dmPaperSize;
    s->copies = dm.dmCopies;
    s->collate = dm.dmCollate == 1;
    s->orientation = dm.dmOrientation == DMORIENT_LANDSCAPE ? 2 : 1;
    s->rotate180 = g.sRotate180 != 0;
    return;
  }
  ScalingOfPage(paper, s);
  const LONG chosen = GetCombo(paper, 1301);
  s->paper = chosen == CB_ERR ? dm.dmPaperSize : SHORT(chosen);
  BOOL ok = FALSE;
  const UINT copies = GetDlgItemInt(paper, 1501, &ok, FALSE);
  // Clamped before the narrowing to SHORT: an unreadable field or 0 gives 1, and 40000 gives 32767
  // instead of a negative number.
  s->copies = SHORT(ok && copies >= 1 ? (copies > 32767 ? 32767 : copies) : 1);
  s->collate = Checked(paper, 5768);
  s->orientation = Checked(paper, 5764) ? 1 : 2;
  s->rotate180 = Checked(paper, 1802);
}

void SetupPage(const PROMPT* p, LAYOUTSETTINGS* s) {
  const DEVMODE& dm = *p->lpDM;
  const DDIGUIINFO& g = *p->lpGui;
  HWND setup = Page(p, SLOT_SETUP);
  if (!setup) {
    s->duplex = dm.dmDuplex;
    // The record keeps booklet as a flag of its own; it is folded into the pages per sheet as 99,
    // the value the rest of the code tests.
    s->pagesPerSheet = g.sBookletPrint ? 99 : g.lPagesPerSheet;
    s->pageOrder = g.sPageOrder;
    s->borders = g.sPageBorders != 0;
    s->watermark = p->lpGuiInfo->sSetupSelection;
    return;
  }
  s->duplex = Checked(setup, 1206) ? 2 : Checked(setup, 1207) ? 3 : 1;
  const LONG n = GetCombo(setup, 1306);
  s->pagesPerSheet = n == CB_ERR ? g.lPagesPerSheet : n;
  const LONG order = GetCombo(setup, 1323);
  s->pageOrder = order == CB_ERR ? g.sPageOrder : SHORT(order);
  s->borders = Checked(setup, 1803);
  const LONG mark = GetList(setup, 5402);
  s->watermark = mark == LB_ERR ? p->lpGuiInfo->sSetupSelection : SHORT(mark);
  s->firstPageOnly = Checked(setup, 5756);
}

}  // namespace

// Fills the three outputs on every path; the result only tells whether the number itself was
// found. GatherLayout ignores it and so shows the default paper's size for an unknown number.
bool PaperDimensions(const PROMPT* p, SHORT paper, LONG* width, LONG* length, bool* metric) {
  const PRNINFO* info = p->lpPrnInfo;
  // The table ends at its count or at the first row without a name id, whichever comes first.
  for (int i = 0; info && info->lpPaperSize && i < info->nPaperSize && info->lpPaperSize[i].sidPaper; ++i) {
    const PAPER_SIZE& row = info->lpPaperSize[i];
    if (row.sPrnPaper != paper) continue;
    *width = LONG(row.sWidth) * 10;
    *length = LONG(row.sLength) * 10;
    *metric = row.sMetric != 0;
    return true;
  }
  // Custom numbers run on from the first one: with 448 as the first, paper 450 is entry 2.
  const int custom = paper - BuildCustomPaperFirst();
  if (custom >= 0 && custom < p->sNumCustomSizes && p->lpCustomSizes) {
    *width = p->lpCustomSizes[custom].lWidth;
    *length = p->lpCustomSizes[custom].lLength;
    *metric = p->lpCustomSizes[custom].bMetric != 0;
    return true;
  }
  SHORT w = 0, l = 0;
  const SHORT fallback = GetDefaultPaper();
  *metric = BuildDimensions(p->tcDeviceName, info, fallback, &w, &l) != 0;
  *width = LONG(w) * 10;
  *length = LONG(l) * 10;
  return false;
}

LAYOUTSETTINGS GatherLayout(const PROMPT* p) {
  LAYOUTSETTINGS s;
  PaperPage(p, &s);
  SetupPage(p, &s);
  const DDIGUIINFO& g = *p->lpGui;
  s.reverse = g.sReverseOrder != 0;
  if (HWND cover = Page(p, SLOT_COVER)) {
    const LONG front = GetCombo(cover, 1310), back = GetCombo(cover, 1313);
    s.frontCover = front == CB_ERR ? g.sFrontCover : SHORT(front);
    s.backCover = back == CB_ERR ? g.sBackCover : SHORT(back);
  } else {
    s.frontCover = g.sFrontCover;
    s.backCover = g.sBackCover;
  }
  // Must follow SetupPage, as it overrides whatever duplex value the page or the record gave.
  if (!HasDuplexUnit(p->lpPrnInfo)) s.duplex = 1;
  s.colourDevice = p->lpPrnInfo && p->lpPrnInfo->sColorMode == COLORMODE_COLOR;
  if (g.ulColorMode == kColourAlways) {
    s.colour = true;
  } else if (HWND colour = Page(p, SLOT_COLOUR)) {
    s.colour = Checked(colour, 1208);
  } else {
    s.colour = p->lpDM->dmColor == DMCOLOR_COLOR;
  }
  PaperDimensions(p, s.paper, &s.width, &s.length, &s.paperMetric);
  // The target is looked up second on purpose: it overwrites paperMetric, so the flag ends up
  // belonging to the target, which is the paper UpdateSummary shows.
  if (s.target != -1) PaperDimensions(p, s.target, &s.targetWidth, &s.targetLength, &s.paperMetric);
  return s;
}

std::string SizeLine(LONG width, LONG length, bool metric, const char* dot, const char* unit) {
  auto side = [&](LONG value) {
    int whole = 0, fraction = 0;
    hundredths2integers(value, metric, 0, &whole, &fraction);
    char text[32];
    if (fraction == 0) {
      std::snprintf(text, sizeof text, "%d", whole);
    } else if (metric || fraction % 10 == 0) {
      std::snprintf(text, sizeof text, "%d%s%d", whole, dot, metric ? fraction : fraction / 10);
    } else {
      std::snprintf(text, sizeof text, "%d%s%02d", whole, dot, fraction);
    }
    return std::string(text);
  };
  return side(width) + " x " + side(length) + " " + unit;
}

int SummaryLines(const PROMPT* p, const LAYOUTSETTINGS& s, UINT ids[5], SHORT* copiesArgument) {
  const DDIGUIINFO& g = *p->lpGui;
  const bool booklet = s.pagesPerSheet == 99;
  int n = 0;
  // More than five conditions can hold at once, so the order of the calls is a priority: once five
  // ids are stored, later ones such as duplex and scaling are dropped.
  auto add = [&](bool when, UINT id) {
    if (when && n < 5) ids[n++] = id;
  };
  add(booklet, 2611);
  add(s.colourDevice && !s.colour, 2613);
  add(s.copies > 1, s.collate || booklet ? 2602 : 2601);
  *copiesArgument = s.copies;
  add(s.reverse, 2603);
  add(s.frontCover == 1 || s.frontCover == 2, s.frontCover == 1 ? 2604 : 2605);
  add(s.backCover == 1 || s.backCover == 2, s.backCover == 1 ? 2606 : 2614);
  add(g.sSeparators == 1 || g.sSeparators == 2, g.sSeparators == 1 ? 2607 : 2608);
  add(!booklet && (s.duplex == 2 || s.duplex == 3), s.duplex == 2 ? 2609 : 2610);
  add(s.scaling, 2612);
  return n;
}

void UpdateSummary(HWND hDlg, HDC hdc, PROMPT* p, BOOL draw) {
  if (!p || !p->lpDM) return;
  const LAYOUTSETTINGS s = GatherLayout(p);
  const SHORT shown = s.target != -1 ? s.target : s.paper;
  // The unit follows the paper only when the shown paper changes; otherwise bLayoutMetric stays as
  // it is in the PROMPT.
  if (shown != p->sLayoutPaper) {
    p->sLayoutPaper = shown;
    p->bLayoutMetric = s.paperMetric ? 1 : 0;
  }
  if (GetDlgItem(hDlg, IDC_SIZE_LINE)) {
    LONG width = s.target != -1 ? s.targetWidth : s.width, length = s.target != -1 ? s.targetLength : s.length;
    const bool portrait = s.orientation == 1;
    const bool sideways = s.pagesPerSheet == 2 || s.pagesPerSheet == 6 || s.pagesPerSheet == 8;
    // Layouts of 2, 6 and 8 pages turn the sheet. Portrait with 2 pages swaps the sides, and so
    // does landscape with 1 page; landscape with 2 pages turns twice and keeps them.
    if (portrait == sideways) std::swap(width, length);
    char unit[32] = {};
    LoadStringA(p->hResource, p->bLayoutMetric ? IDS_MILLIMETRES : IDS_INCHES, unit, sizeof unit);
    SetDlgItemTextA(hDlg, IDC_SIZE_LINE, SizeLine(width, length, p->bLayoutMetric != 0, p->tcDot, unit).c_str());
  }
  if (GetDlgItem(hDlg, IDC_SUMMARY_FIRST)) {
    UINT ids[5] = {};
    SHORT copies = 1;
    const int n = SummaryLines(p, s, ids, &copies);
    // Runs over all the line controls, not just n, so that lines left from an earlier refresh are
    // emptied.
    for (int i = 0; i <= IDC_SUMMARY_LAST - IDC_SUMMARY_FIRST; ++i) {
      char format[128] = {}, text[160] = {};
      if (i < n) {
        LoadStringA(p->hResource, ids[i], format, sizeof format);
        // Only the two copies strings take a number; the others are copied without being read as a
        // format.
        if (ids[i] == 2601 || ids[i] == 2602) {
          mfp::wsprintfn(text, sizeof text, format, int(copies));
        } else {
          lstrcpyn(text, format, sizeof text);
        }
      }
      SetDlgItemTextA(hDlg, IDC_SUMMARY_FIRST + i, text);
    }
  }
  if (draw && hdc) DrawLayoutPreview(hDlg, hdc, p, s);
}
