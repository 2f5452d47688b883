// The rules of the cover-sheet dialog that need no window: when a front or
// back cover is possible, which of a side's controls the chosen value
// opens, which sources and media a custom target paper keeps, and the
// choices written into the settings record.
#pragma once

#include "ui16/settings_record.h"
#include "ui16/xpi.h"

#define COVER_NONE 0
#define COVER_OWN 1       // a cover with its own paper, source and media
#define COVER_DOCUMENT 2  // a cover taken from the document's paper, source and media

// What one side of the dialog shows.
struct COVER_SIDE {
  bool possible = true;   // false: the value is held at 0 and the side disabled (info icon 1682 / 1663)
  SHORT value = COVER_NONE;
  bool paperEnabled = false;
  bool sourceEnabled = false;
  bool mediaEnabled = false;
  bool fromDocument = false;  // info icon 1666 / 1667
  bool noSource = false;      // the model takes covers from no selectable source (icon 1669 / 1671)
};
// The front side: impossible with a poster, or with booklet while the
// Setup page's number edit holds more than 3.
COVER_SIDE CoverFront(SHORT value, bool poster, bool booklet, int numberEdit, const PRNINFO* info);
// The back side: impossible with booklet or a poster; a cover from the
// document opens its source and media only with one page per sheet.
COVER_SIDE CoverBack(SHORT value, bool poster, bool booklet, bool onePagePerSheet, const PRNINFO* info);

// Custom paper i is paper number first + i (the printer build numbers them
// from 448); answers i, or -1 for another paper.
int CustomPaperIndex(SHORT paper, int numCustomSizes);
// Sources 256 and 258 take only custom papers at least 298 mm long. A
// custom paper that long takes only the first media type, one at most
// 197 mm long only the others; between the two every media takes it.
bool CoverSourceTakesCustom(SHORT source, LONG lengthHundredths);
bool CoverMediaTakesCustom(int mediaRow, LONG lengthHundredths);  // row counted from 0

// A side's choices as the dialog holds them.
struct COVER_CHOICE {
  SHORT value = COVER_NONE;
  SHORT paper = 1;
  SHORT width = 0, length = 0;  // tenths of a millimetre
  SHORT source = 0;
  SHORT mediaIndex = 0;
};
// Writes both sides into a record (the dialog's apply; the caller also
// writes them into the pages' working copy).
void ApplyCovers(QLDEVMODE* record, const COVER_CHOICE& front, const COVER_CHOICE& back);
// Whether the choices hold what the record holds (paper, source and media
// compared only for a side in use).
bool CoversUnchanged(const QLDEVMODE& record, const COVER_CHOICE& front, const COVER_CHOICE& back);
