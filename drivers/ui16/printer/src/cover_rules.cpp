// The cover-sheet dialog's rules without windows (ui16/cover_rules.h).
#include "ui16/cover_rules.h"

#include "ui16/build_hooks.h"

namespace {

// These functions decide which cover controls are usable and which custom papers a cover can take,
// and move the two finished choices into the record. CoverFront and CoverBack differ only in the
// conditions they hand to Side, which does the work for both. CoversUnchanged compares the choices
// with the same record fields that ApplyCovers writes.
constexpr DWORD kGuiNoCoverSource = 0x4;  // model GUI feature: covers from no selectable source
constexpr LONG kLongCustom = 29800, kShortCustom = 19700;

COVER_SIDE Side(SHORT value, bool possible, bool documentSourceOpen, const PRNINFO* info) {
  COVER_SIDE s;
  s.noSource = info && (info->dwGUIFeatures & kGuiNoCoverSource);
  s.possible = possible;
  // A value out of range, or any value while covers are impossible, becomes COVER_NONE, which
  // leaves all three boxes disabled.
  s.value = possible && value >= COVER_NONE && value <= COVER_DOCUMENT ? value : COVER_NONE;
  if (s.value == COVER_OWN) {
    s.paperEnabled = true;
    s.sourceEnabled = !s.noSource;
    s.mediaEnabled = true;
  } else if (s.value == COVER_DOCUMENT) {
    s.fromDocument = true;
    // The paper box stays disabled for a document cover; source and media open only if the caller
    // allows it, which CoverBack ties to one page per sheet.
    s.sourceEnabled = documentSourceOpen && !s.noSource;
    s.mediaEnabled = documentSourceOpen;
  }
  return s;
}

bool SideEqual(const COVER_CHOICE& c, SHORT value, SHORT paper, SHORT source, SHORT media) {
  if (c.value != value) return false;
  // With no cover on either side, leftover paper, source and media values do not count as a
  // change.
  return c.value == COVER_NONE || (c.paper == paper && c.source == source && c.mediaIndex == media);
}

}  // namespace

COVER_SIDE CoverFront(SHORT value, bool poster, bool booklet, int numberEdit, const PRNINFO* info) {
  // A booklet rules out the front cover only above 3: numberEdit 3 still allows it, 4 does not.
  return Side(value, !poster && !(booklet && numberEdit > 3), true, info);
}

COVER_SIDE CoverBack(SHORT value, bool poster, bool booklet, bool onePagePerSheet, const PRNINFO* info) {
  return Side(value, !poster && !booklet, onePagePerSheet, info);
}

int CustomPaperIndex(SHORT paper, int n) {
  const int i = paper - BuildCustomPaperFirst();
  return i >= 0 && i < n ? i : -1;
}

bool CoverSourceTakesCustom(SHORT source, LONG length) {
  // Sources 256 and 258 need at least 29800; other sources take any length.
  return (source != 256 && source != 258) || length >= kLongCustom;
}

bool CoverMediaTakesCustom(int row, LONG length) {
  // Between the two lengths every media takes the paper (as the custom
  // sizes' own filter has it), so no length leaves the list empty.
  if (length >= kLongCustom) return row == 0;
  // At 19700 or less every row but the first fits; from 29800 up only the first does.
  if (length <= kShortCustom) return row != 0;
  return true;
}

void ApplyCovers(QLDEVMODE* r, const COVER_CHOICE& f, const COVER_CHOICE& b) {
  DDIGUIINFO& g = r->gui;
  g.sFrontCover = f.value;
  g.sFrontPaperSize = f.paper;
  g.sFrontWidth = f.width;
  g.sFrontLength = f.length;
  g.sFrontBin = f.source;
  g.sFrontMediaIndex = f.mediaIndex;
  g.sBackCover = b.value;
  g.sBackPaperSize = b.paper;
  g.sBackWidth = b.width;
  g.sBackLength = b.length;
  g.sBackBin = b.source;
  g.sBackMediaIndex = b.mediaIndex;
}

bool CoversUnchanged(const QLDEVMODE& r, const COVER_CHOICE& f, const COVER_CHOICE& b) {
  const DDIGUIINFO& g = r.gui;
  return SideEqual(f, g.sFrontCover, g.sFrontPaperSize, g.sFrontBin, g.sFrontMediaIndex) &&
         SideEqual(b, g.sBackCover, g.sBackPaperSize, g.sBackBin, g.sBackMediaIndex);
}
