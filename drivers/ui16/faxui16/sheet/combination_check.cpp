// The combination check a commit runs: the settings the pages applied are
// tested, for each kind of sheet they produce (main pages, front cover,
// back cover, separators, inserted pages), against the model's rows of
// combinations the device cannot print. The first row that matches is
// traced and shown in the error dialog, and the commit is refused.
//
// Indexes that come from the settings record (the chosen value of each PJL
// option) are checked against the model's lists: a value outside its
// option's rows counts as no value.
#include <cstring>
#include <string>

#include "faxrec/store.h"
#include "sheet.h"
#include "ui16/paper_sizes.h"
#include "ui16/record_views.h"
#include "ui16/trace.h"

namespace {

constexpr int kMostRows = 32;  // output destinations searched
constexpr SHORT kFirstCustom = 256;
constexpr SHORT kNoSourceBit = MEDIA_BIN_BASE;  // source numbers from here on have no bit

// One kind of sheet: what it is printed on.
struct SheetKind {
  SHORT paper;
  SHORT source;
  std::string media;
  SHORT duplex;
};

std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The kinds of sheet the settings produce, by check number (0 to 4); false
// for a kind the settings do not use.
bool KindOf(const DEVMODE& dm, const DDIGUIINFO& g, int check, SheetKind* k) {
  auto paperOr = [&](SHORT paper) { return paper == -1 ? dm.dmPaperSize : paper; };
  switch (check) {
    case 0:
      *k = {dm.dmPaperSize, dm.dmDefaultSource, Bounded(g.cMediaType, sizeof g.cMediaType), dm.dmDuplex};
      return true;
    case 1:
      if (!g.sFrontCover) return false;
      *k = {paperOr(g.sFrontPaperSize), g.sFrontBin, Bounded(g.cFrontMedia, sizeof g.cFrontMedia),
            SHORT(g.sFrontDuplex ? dm.dmDuplex : 1)};
      return true;
    case 2:
      if (!g.sBackCover) return false;
      *k = {paperOr(g.sBackPaperSize), g.sBackBin, Bounded(g.cBackMedia, sizeof g.cBackMedia),
            SHORT(g.sBackDuplex ? dm.dmDuplex : 1)};
      return true;
    case 3:
      if (!g.sSeparators) return false;
      *k = {paperOr(g.sSeparatorPaper), g.sSeparatorBin, Bounded(g.cSeparatorMedia, sizeof g.cSeparatorMedia),
            dm.dmDuplex};
      return true;
    case 4: {
      if (!g.sInsertPages) return false;
      const bool sided = g.sInsertPages == 3 || g.sInsertPages == 5;
      *k = {paperOr(g.sInsertPaper), g.sInsertPageBin, Bounded(g.cInsertPageMedia, sizeof g.cInsertPageMedia),
            SHORT(sided && (dm.dmDuplex == 2 || dm.dmDuplex == 3) ? dm.dmDuplex : 1)};
      return true;
    }
  }
  return false;
}

// Byte and mask of a paper number in a paper set; every number from 256 on
// shares the bit of number 0. A negative number has no bit (mask 0).
void PaperBit(SHORT paper, int* index, BYTE* mask) {
  if (paper >= kFirstCustom) {
    *index = 0;
    *mask = 0x80;
  } else if (paper >= 0) {
    *index = paper / 8;
    *mask = BYTE(0x80 >> (paper % 8));
  } else {
    *index = 0;
    *mask = 0;
  }
}

DWORD SourceBit(const PRNINFO* info, SHORT source) {
  if (source >= kNoSourceBit || !info->lpPaperSource) return 0;
  for (int i = 0; i < info->nPaperSource && info->lpPaperSource[i].dwBit; ++i)
    if (info->lpPaperSource[i].sWinSource == source) return info->lpPaperSource[i].dwBit;
  return 0;
}

DWORD MediaBit(const PRNINFO* info, const std::string& media) {
  if (!info->lpMediaType) return 0;
  for (int i = 0; i < info->nMediaType && info->lpMediaType[i].dwBit; ++i) {
    const QLMEDIA_TYPE& m = info->lpMediaType[i];
    if (Bounded(m.cMedia, sizeof m.cMedia) == media) return m.dwBit;
  }
  return 0;
}

DWORD OutputBit(const PRNINFO* info, SHORT pjlDestination) {
  if (!info->lpOutputDest) return 0;
  for (int i = 0; i < info->nOutputDest && i < kMostRows && info->lpOutputDest[i].dwBit; ++i)
    if (info->lpOutputDest[i].sidPJLDest == pjlDestination) return info->lpOutputDest[i].dwBit;
  return 0;
}

// The PJL string id of the value chosen for PJL option `row`: 0 when the
// chosen index lies outside the option's own rows of values.
SHORT ChosenPjlValue(const PRNINFO* info, const GUI_INFO& working, int row) {
  if (row >= QL_PJLVALUE_COUNT || !info->lpPJLValues) return 0;
  const int first = info->lpPJLOptions[row].sValueIndex;
  // An option's values run up to the next option's first value.
  int end = info->nPJLValues;
  if (row + 1 < info->nPJLOptions && info->lpPJLOptions[row + 1].sValueIndex > first)
    end = std::min<int>(end, info->lpPJLOptions[row + 1].sValueIndex);
  const int chosen = working.sPJLValueIndex[row];
  if (first < 0 || chosen < 0 || first + chosen >= end) return 0;
  return info->lpPJLValues[first + chosen].sidPJL;
}

// Whether the options part of a row holds: the installed options it names
// are there and every PJL option they drive has a value chosen.
bool OptionsHold(const PRNINFO* info, const GUI_INFO& working, DWORD rowOptions, DWORD installed) {
  const DWORD others = rowOptions & ~DWORD{1};
  if (!others) return true;
  if (!(installed & others) || !info->lpPJLOptions || info->nPJLOptions <= 0) return false;
  for (int i = 0; i < info->nPJLOptions; ++i) {
    if (!(info->lpPJLOptions[i].dwOption & installed & rowOptions)) continue;
    if (ChosenPjlValue(info, working, i) == 0) return false;
  }
  return true;
}

bool PaperSetEmpty(const BYTE* set) {
  for (int i = 0; i < 32; ++i)
    if (set[i]) return false;
  return true;
}

}  // namespace

BOOL FindInvalidCombo(const PROMPT* p, int* foundRow, int* foundCheck) {
  const PRNINFO* info = p->lpPrnInfo;
  if (!info || !info->lpInvalidCombo || !p->lpDM || !p->lpGui || !p->ZRB_lpGuiInfo) return FALSE;
  const DEVMODE& dm = *p->lpDM;
  const DDIGUIINFO& g = *p->lpGui;
  const GUI_INFO& working = *p->ZRB_lpGuiInfo;
  const DWORD installed = p->lpDeviceInfo ? p->lpDeviceInfo->dwOptions : 0;
  const DWORD outputBit = OutputBit(info, working.sOutputPJLsid);
  const int lastForm = kFirstCustom + p->sNumCustomSizes + p->sNumForms;

  for (int check = 0; check <= 4; ++check) {
    SheetKind kind;
    if (!KindOf(dm, g, check, &kind)) continue;
    if (g.sScale == 1) kind.paper = g.sScaleTarget;
    int paperIndex = 0;
    BYTE paperBit = 0;
    PaperBit(kind.paper, &paperIndex, &paperBit);
    const DWORD sourceBit = SourceBit(info, kind.source);
    const DWORD mediaBit = MediaBit(info, kind.media);
    SHORT width = 0, length = 0;
    if (kind.paper >= kFirstCustom) GetDimensions(p->tcDeviceName, info, kind.paper, &width, &length);

    for (int row = 0; row < info->nInvalidCombo && info->lpInvalidCombo[row].sSize; ++row) {
      const INVALIDCOMBO& c = info->lpInvalidCombo[row];
      if (!PaperSetEmpty(c.bPaper)) {
        if (!(c.bPaper[paperIndex] & paperBit)) continue;
        if (kind.paper >= kFirstCustom) {
          const bool within = width >= c.sCustomMinWidth && width <= c.sCustomMaxWidth &&
                              length >= c.sCustomMinLength && length <= c.sCustomMaxLength;
          const bool exact = width == c.sCustomMinWidth && width == c.sCustomMaxWidth &&
                             length == c.sCustomMinLength && length == c.sCustomMaxLength;
          if (kind.paper > lastForm ? !exact : !within) continue;
        }
      }
      if (c.dwSrc && !(c.dwSrc & sourceBit)) continue;
      if (c.dwDst && !(c.dwDst & outputBit)) continue;
      if (c.dwMedia && !(c.dwMedia & mediaBit)) continue;
      if ((c.dwOpt & 1) && (!(installed & 1) || (kind.duplex != 2 && kind.duplex != 3))) continue;
      if (!OptionsHold(info, working, c.dwOpt, installed)) continue;

      Tracef(2, "   invalid combo=%d  check=%d\n", row, check);
      Tracef(2, "   dwSrc=0x%08lX  dwMedia=0x%08lX\n", c.dwSrc, c.dwMedia);
      Tracef(2, "   dwDst=0x%08lX  dwOpt=0x%08lX\n", c.dwDst, c.dwOpt);
      Tracef(3, "   dm_paper=%d  paper_index=%d  paper_bit=%d\n", kind.paper, paperIndex, paperBit);
      Tracef(2, "   source=%d  source_bit=0x%08lX\n", kind.source, sourceBit);
      Tracef(2, "   type='%s'  type_bit=0x%08lX\n", kind.media.c_str(), mediaBit);
      Tracef(3, "   output_bit=0x%08lX  Options=0x%08lX  duplex=%d\n", outputBit, installed, kind.duplex);
      if (foundRow) *foundRow = row;
      if (foundCheck) *foundCheck = check;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL InvalidCombo(HWND page, PROMPT* p) {
  TraceEnter("InvalidCombo");
  const BOOL found = FindInvalidCombo(p, nullptr, nullptr);
  if (found) {
    p->sParam = IDS_INVALID_COMBO;
    DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_ERROR), page, GUIERRORDLGPROC,
                    reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  }
  Tracef(1, "<- InvalidCombo  rc=%d\n", found ? 1 : 0);
  return found;
}
