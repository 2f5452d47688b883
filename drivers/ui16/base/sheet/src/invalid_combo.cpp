// The model's rows of combinations the device cannot print, tested
// against one kind of sheet.
#include "ui16/invalid_combo.h"

#include <algorithm>
#include <cstring>

#include "ui16/paper_sizes.h"
#include "ui16/trace.h"

namespace {

constexpr int kMostRows = 32;  // output destinations searched
constexpr SHORT kNoSourceBit = MEDIA_BIN_BASE;  // source numbers from here on have no bit

std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Byte and mask of a paper number in a paper set; every number from 256 on
// shares the bit of number 0. A negative number has no bit (mask 0).
void PaperBit(SHORT paper, SHORT firstCustom, int* index, BYTE* mask) {
  if (paper >= firstCustom) {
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

}  // namespace

DWORD ComboSourceBit(const PRNINFO* info, SHORT source) {
  if (source >= kNoSourceBit || !info->lpPaperSource) return 0;
  for (int i = 0; i < info->nPaperSource && info->lpPaperSource[i].dwBit; ++i)
    if (info->lpPaperSource[i].sWinSource == source) return info->lpPaperSource[i].dwBit;
  return 0;
}

DWORD ComboMediaBit(const PRNINFO* info, const std::string& media) {
  if (!info->lpMediaType) return 0;
  for (int i = 0; i < info->nMediaType && info->lpMediaType[i].dwBit; ++i) {
    const QLMEDIA_TYPE& m = info->lpMediaType[i];
    if (Bounded(m.cMedia, sizeof m.cMedia) == media) return m.dwBit;
  }
  return 0;
}

DWORD ComboOutputBit(const PRNINFO* info, SHORT pjlDestination) {
  if (!info->lpOutputDest) return 0;
  for (int i = 0; i < info->nOutputDest && i < kMostRows && info->lpOutputDest[i].dwBit; ++i)
    if (info->lpOutputDest[i].sidPJLDest == pjlDestination) return info->lpOutputDest[i].dwBit;
  return 0;
}

namespace {

// The PJL string id of the value chosen for PJL option `row`: 0 when the
// chosen index lies outside the option's own rows of values.
SHORT ChosenPjlValue(const PRNINFO* info, const SHORT* chosenIndex, int row) {
  if (row >= 32 || !info->lpPJLValues || !chosenIndex) return 0;
  const int first = info->lpPJLOptions[row].sValueIndex;
  // An option's values run up to the next option's first value.
  int end = info->nPJLValues;
  if (row + 1 < info->nPJLOptions && info->lpPJLOptions[row + 1].sValueIndex > first)
    end = std::min<int>(end, info->lpPJLOptions[row + 1].sValueIndex);
  const int chosen = chosenIndex[row];
  if (first < 0 || chosen < 0 || first + chosen >= end) return 0;
  return info->lpPJLValues[first + chosen].sidPJL;
}

// Whether the options part of a row holds: the installed options it names
// are there and every PJL option they drive has a value chosen.
bool OptionsHold(const PRNINFO* info, const SHORT* chosenIndex, DWORD rowOptions, DWORD installed) {
  const DWORD others = rowOptions & ~DWORD{1};
  if (!others) return true;
  if (!(installed & others) || !info->lpPJLOptions || info->nPJLOptions <= 0) return false;
  for (int i = 0; i < info->nPJLOptions; ++i) {
    if (!(info->lpPJLOptions[i].dwOption & installed & rowOptions)) continue;
    if (ChosenPjlValue(info, chosenIndex, i) == 0) return false;
  }
  return true;
}

bool PaperSetEmpty(const BYTE* set) {
  for (int i = 0; i < 32; ++i)
    if (set[i]) return false;
  return true;
}

}  // namespace

int MatchInvalidCombo(const PRNINFO* info, const COMBOSHEET& sheet, const COMBOCONTEXT& x, int check) {
  if (!info || !info->lpInvalidCombo) return -1;
  int paperIndex = 0;
  BYTE paperBit = 0;
  PaperBit(sheet.paper, x.firstCustom, &paperIndex, &paperBit);
  const DWORD sourceBit = ComboSourceBit(info, sheet.source);
  for (int row = 0; row < info->nInvalidCombo && info->lpInvalidCombo[row].sSize; ++row) {
    const INVALIDCOMBO& c = info->lpInvalidCombo[row];
    if (!PaperSetEmpty(c.bPaper)) {
      if (!(c.bPaper[paperIndex] & paperBit)) continue;
      if (sheet.paper >= x.firstCustom) {
        const bool within = sheet.width >= c.sCustomMinWidth && sheet.width <= c.sCustomMaxWidth &&
                            sheet.length >= c.sCustomMinLength && sheet.length <= c.sCustomMaxLength;
        const bool exact = sheet.width == c.sCustomMinWidth && sheet.width == c.sCustomMaxWidth &&
                           sheet.length == c.sCustomMinLength && sheet.length == c.sCustomMaxLength;
        if (sheet.paper > x.lastListed ? !exact : !within) continue;
      }
    }
    if (c.dwSrc && !(c.dwSrc & sourceBit)) continue;
    if (c.dwDst && !(c.dwDst & x.outputBit)) continue;
    if (c.dwMedia && !(c.dwMedia & sheet.mediaBit)) continue;
    if ((c.dwOpt & 1) && (!(x.installed & 1) || (sheet.duplex != 2 && sheet.duplex != 3))) continue;
    if (!OptionsHold(info, x.hasValues ? x.pjlValueIndex : nullptr, c.dwOpt, x.installed)) continue;

    Tracef(2, "   invalid combo=%d  check=%d\n", row, check);
    Tracef(2, "   dwSrc=0x%08lX  dwMedia=0x%08lX\n", c.dwSrc, c.dwMedia);
    Tracef(2, "   dwDst=0x%08lX  dwOpt=0x%08lX\n", c.dwDst, c.dwOpt);
    Tracef(3, "   dm_paper=%d  paper_index=%d  paper_bit=%d\n", sheet.paper, paperIndex, paperBit);
    Tracef(2, "   source=%d  source_bit=0x%08lX\n", sheet.source, sourceBit);
    Tracef(2, "   type='%s'  type_bit=0x%08lX\n", sheet.media.c_str(), sheet.mediaBit);
    Tracef(3, "   output_bit=0x%08lX  Options=0x%08lX  duplex=%d\n", x.outputBit, x.installed, sheet.duplex);
    return row;
  }
  return -1;
}
