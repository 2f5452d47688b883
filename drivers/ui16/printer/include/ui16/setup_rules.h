// The rules of the Setup page that need no window: which pages-per-sheet
// and page-order rows it offers, how booklet and the media type bound the
// duplex choice, which source and media an automatic-media bin selects,
// what booklet does to the working copy, and the page's choices written to
// and compared with the settings record.
#pragma once

#include "ui16/settings_record.h"
#include "ui16/xpi.h"

// A row of a choice list: offered when its mask is all ones or shares a bit
// with the page's mask; tables end with a row of string id 0.
struct CHOICE_ROW {
  DWORD dwMask;
  SHORT sIds;
  LONG lValue;
};
#define CHOICE_ALL 0xFFFFFFFFu
bool ChoiceOffered(const CHOICE_ROW& row, DWORD mask);

#define PPS_BOOKLET 99
// Bits of the pages-per-sheet mask.
#define PPS_MASK_DUPLEX 0x1  // the duplex option is installed
#define PPS_MASK_OCM 0x2     // the model's page language is 3
extern const CHOICE_ROW kPagesPerSheetRows[];
// Masks of the page-order rows.
#define ORDER_MASK_GRID 16    // 4 pages per sheet and more
#define ORDER_MASK_PORTRAIT 1 // 2 pages per sheet or booklet, portrait
#define ORDER_MASK_LANDSCAPE 2
extern const CHOICE_ROW kPageOrderRows[];

DWORD PagesPerSheetMask(bool duplexInstalled, bool pdl3);
// The page-order rows for a pages-per-sheet value (PPS_BOOKLET for booklet)
// and orientation; 0 when no order applies (one page, or a poster).
DWORD PageOrderMask(LONG pagesPerSheet, SHORT orientation, bool poster);
// The label of the page-order box: 1919, or 2346 for two pages and booklet.
int PageOrderLabel(LONG pagesPerSheet);

// Whether the model has a duplex unit at all (bit 0 of any option mask) and
// whether it is installed.
bool ModelHasDuplexUnit(const PRNINFO* info);
bool DuplexInstalled(const DEVICE_INFO& installed);
// Long- and short-edge duplex are open only for media items 1 and 3 (items
// counted from 1; 0: none chosen).
bool MediaAllowsDuplex(int mediaItem);

// The source and media a record's dmDefaultSource selects. A source of
// 2000 or more means "media item (source - 2000) from the automatic
// source": the source becomes 7 when the model offers it, else 1025, and
// the media that item. An item beyond the model's media table, or 0, keeps
// sMediaTypeIndex (the bin is outside data).
struct SOURCE_MEDIA {
  SHORT source;
  SHORT mediaItem;  // 1-based
};
SOURCE_MEDIA SourceAndMedia(const QLDEVMODE& record, const PRNINFO* info);

// Booklet chosen on the working copy: short-edge duplex, no separators, no
// back cover; a zoom other than 100 turns into no scaling; with the number
// edit above 3 no front cover either.
void ApplyBookletRules(QLDEVMODE* working, int numberEdit);

// The page's choices as its controls hold them.
struct SETUP_CHOICES {
  SHORT source = 0;        // 1302 item data
  SHORT mediaItem = 0;     // 1344 item data (1-based)
  SHORT duplex = 1;        // 1205..1207: 1 none, 2 long edge, 3 short edge
  LONG pagesPerSheet = 1;  // 1306 item data (PPS_BOOKLET for booklet)
  SHORT pageOrder = 0;     // 1323
  SHORT borders = 0;       // 1803
  SHORT watermark = -1;    // 5402
  SHORT firstPageOnly = 0; // 5756
  SHORT easySetIndex = -1; // the working copy's
};
// The choices a record holds, as the page shows them (after the booklet and
// poster cases).
SETUP_CHOICES SetupChoicesOf(const QLDEVMODE& record, const PRNINFO* info, const DEVICE_INFO& installed);
// Writes the choices into the record (the page's apply): dmDuplex only for
// a model with a duplex unit (0 when the option is not installed), the
// media's 32-bit type into dmMediaType.
void ApplySetupChoices(QLDEVMODE* record, const SETUP_CHOICES& c, const PRNINFO* info,
                       const DEVICE_INFO& installed);
// Whether the choices hold nothing the record does not (the page then
// counts as unchanged). `committedEasySet` is the committed sEasySetIndex.
bool SetupUnchanged(const QLDEVMODE& record, const SETUP_CHOICES& c, const PRNINFO* info,
                    const DEVICE_INFO& installed, SHORT committedEasySet);
