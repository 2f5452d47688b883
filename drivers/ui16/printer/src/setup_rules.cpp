// The Setup page's rules without windows (ui16/setup_rules.h).
#include "ui16/setup_rules.h"

namespace {

constexpr SHORT kAutoSource = 7, kAutoSelect = 1025;
constexpr int kAutoMediaBins = 2000;

bool ModelOffersSource(const PRNINFO* info, SHORT source) {
  if (!info || !info->lpPaperSource) return false;
  for (int i = 0; i < info->nPaperSource; ++i)
    if (info->lpPaperSource[i].sWinSource == source) return true;
  return false;
}

int MediaCount(const PRNINFO* info) { return info && info->lpMediaType ? info->nMediaType : 0; }

bool Booklet(const QLDEVMODE& r) { return r.gui.sBookletPrint != 0; }
bool Poster(const QLDEVMODE& r) { return r.gui.sPosterGrowth >= 2; }

}  // namespace

const CHOICE_ROW kPagesPerSheetRows[] = {
    {CHOICE_ALL, 2320, 1}, {PPS_MASK_DUPLEX, 2322, PPS_BOOKLET}, {CHOICE_ALL, 2321, 2}, {CHOICE_ALL, 2323, 4},
    {CHOICE_ALL, 2324, 6}, {CHOICE_ALL, 2326, 9},                {CHOICE_ALL, 2327, 16}, {0, 0, 0}};

const CHOICE_ROW kPageOrderRows[] = {
    {ORDER_MASK_GRID, 2330, 0},      {ORDER_MASK_GRID, 2331, 1},      {ORDER_MASK_GRID, 2332, 2},
    {ORDER_MASK_GRID, 2333, 3},      {ORDER_MASK_GRID, 2334, 16},     {ORDER_MASK_GRID, 2335, 17},
    {ORDER_MASK_GRID, 2336, 18},     {ORDER_MASK_GRID, 2337, 19},     {ORDER_MASK_PORTRAIT, 2338, 0},
    {ORDER_MASK_PORTRAIT, 2339, 1},  {ORDER_MASK_LANDSCAPE, 2340, 0}, {ORDER_MASK_LANDSCAPE, 2341, 1},
    {0, 0, 0}};

bool ChoiceOffered(const CHOICE_ROW& row, DWORD mask) { return row.dwMask == CHOICE_ALL || (row.dwMask & mask); }

DWORD PagesPerSheetMask(bool duplexInstalled, bool pdl3) {
  return (duplexInstalled ? PPS_MASK_DUPLEX : 0) | (pdl3 ? PPS_MASK_OCM : 0);
}

DWORD PageOrderMask(LONG pps, SHORT orientation, bool poster) {
  if (pps <= 1 || poster) return 0;
  if (pps == 2 || pps == PPS_BOOKLET) return orientation == 2 ? ORDER_MASK_LANDSCAPE : ORDER_MASK_PORTRAIT;
  return ORDER_MASK_GRID;
}

int PageOrderLabel(LONG pps) { return pps == 2 || pps == PPS_BOOKLET ? 2346 : 1919; }

bool ModelHasDuplexUnit(const PRNINFO* info) {
  return info && ((info->dwNativeOpt | info->dwPreOpt | info->dwAvailOpt) & DI_OPTION_DUPLEX);
}

bool DuplexInstalled(const DEVICE_INFO& d) { return d.dwOptions & DI_OPTION_DUPLEX; }

bool MediaAllowsDuplex(int item) { return item != 2 && item != 4; }

SOURCE_MEDIA SourceAndMedia(const QLDEVMODE& r, const PRNINFO* info) {
  SOURCE_MEDIA out{r.dm.dmDefaultSource, r.gui.sMediaTypeIndex};
  if (r.dm.dmDefaultSource < kAutoMediaBins) return out;
  out.source = ModelOffersSource(info, kAutoSource)    ? kAutoSource
               : ModelOffersSource(info, kAutoSelect) ? kAutoSelect
               : info                                  ? info->sDefaultWinSource
                                                       : kAutoSelect;
  // A bin is outside data: only an item of the model's table selects media.
  const int item = r.dm.dmDefaultSource - kAutoMediaBins;
  if (item >= 1 && item <= MediaCount(info)) out.mediaItem = SHORT(item);
  return out;
}

void ApplyBookletRules(QLDEVMODE* w, int numberEdit) {
  w->dm.dmDuplex = 3;
  w->gui.sSeparators = 0;
  w->gui.sBackCover = 0;
  if (w->gui.sScale == 2 && w->gui.sScaleZoom != 100) {
    w->gui.sScale = 0;
    w->gui.sScaleZoom = 100;
  }
  if (numberEdit > 3) w->gui.sFrontCover = 0;
}

SETUP_CHOICES SetupChoicesOf(const QLDEVMODE& r, const PRNINFO* info, const DEVICE_INFO& installed) {
  SETUP_CHOICES c;
  const SOURCE_MEDIA sm = SourceAndMedia(r, info);
  c.source = sm.source;
  c.mediaItem = sm.mediaItem;
  if (ModelHasDuplexUnit(info) && DuplexInstalled(installed)) {
    c.duplex = Booklet(r) ? 3 : (r.dm.dmDuplex >= 1 && r.dm.dmDuplex <= 3 ? r.dm.dmDuplex : 1);
    if (!Booklet(r) && !MediaAllowsDuplex(c.mediaItem)) c.duplex = 1;
  }
  if (Poster(r)) {
    c.pagesPerSheet = 1;
  } else {
    c.pagesPerSheet = Booklet(r) ? PPS_BOOKLET : r.gui.lPagesPerSheet;
    c.borders = r.gui.sPageBorders;
    c.pageOrder = Booklet(r) ? 0 : r.gui.sPageOrder;
  }
  c.watermark = r.gui.gui_info.sSetupSelection;
  c.firstPageOnly = c.watermark == -1 ? 0 : r.gui.sWMOnePage;
  c.easySetIndex = r.gui.gui_info.sEasySetIndex;
  return c;
}

void ApplySetupChoices(QLDEVMODE* r, const SETUP_CHOICES& c, const PRNINFO* info, const DEVICE_INFO& installed) {
  r->dm.dmDefaultSource = c.source;
  r->gui.sMediaTypeIndex = c.mediaItem;
  if (c.mediaItem >= 1 && c.mediaItem <= MediaCount(info))
    r->dm.dmMediaType = info->lpMediaType[c.mediaItem - 1].dwMediaType;
  const bool booklet = c.pagesPerSheet == PPS_BOOKLET;
  r->gui.sBookletPrint = booklet ? 1 : 0;
  r->gui.lPagesPerSheet = c.pagesPerSheet;  // 99 with booklet, as the list holds it
  if (c.pagesPerSheet > 1) r->gui.sPosterGrowth = 0;
  if (ModelHasDuplexUnit(info)) r->dm.dmDuplex = DuplexInstalled(installed) ? c.duplex : 0;
  r->gui.gui_info.sSetupSelection = c.watermark;
  r->gui.sWMOnePage = c.firstPageOnly;
  r->gui.sPageBorders = c.borders;
  r->gui.sPageOrder = c.pageOrder;
  r->gui.gui_info.sEasySetIndex = c.easySetIndex;
}

bool SetupUnchanged(const QLDEVMODE& r, const SETUP_CHOICES& c, const PRNINFO* info, const DEVICE_INFO& installed,
                    SHORT committedEasySet) {
  const bool booklet = c.pagesPerSheet == PPS_BOOKLET;
  if (booklet != Booklet(r)) return false;
  if (!booklet && c.pagesPerSheet != r.gui.lPagesPerSheet) return false;
  if (c.pagesPerSheet > 1) {
    if (c.pageOrder != r.gui.sPageOrder) return false;
    if (!booklet && c.borders != r.gui.sPageBorders) return false;
  }
  if (ModelHasDuplexUnit(info) && DuplexInstalled(installed)) {
    const SHORT stored = r.dm.dmDuplex == 0 ? 1 : r.dm.dmDuplex;
    if (c.duplex != stored) return false;
  }
  return c.source == r.dm.dmDefaultSource && c.mediaItem == r.gui.sMediaTypeIndex &&
         c.watermark == r.gui.gui_info.sSetupSelection && c.easySetIndex == committedEasySet &&
         c.firstPageOnly == r.gui.sWMOnePage;
}
