// The standard paper sizes, the fax build's paper list and the paper
// dimension lookup.
#include "ui16/paper_sizes.h"
#include "ui16/devmode_public.h"
#include "ui16/printer_values.h"
#include "ui16/stored_values.h"
#include "ui16/user_locale.h"
#include "win/windowsx.h"

namespace {

// Width, length (portrait, tenths of a millimetre), metric, envelope of the
// paper each Windows paper number names. The fax build gives Letter, Legal
// and A4 the size of the fax page instead.
const StandardSize kStandard[STANDARD_PAPER_COUNT] = {
    {0, 0, 0, 0},          // 0
    {2162, 3056, 0, 0},    // 1 Letter: fax page
    {2159, 2794, 0, 0},    // 2 Letter small
    {2794, 4318, 0, 0},    // 3 Tabloid
    {4318, 2794, 0, 0},    // 4 Ledger
    {2162, 3556, 0, 0},    // 5 Legal: fax page
    {1397, 2159, 0, 0},    // 6 Statement
    {1842, 2667, 0, 0},    // 7 Executive
    {2970, 4200, 1, 0},    // 8 A3
    {2162, 3056, 1, 0},    // 9 A4: fax page
    {2100, 2970, 1, 0},    // 10 A4 small
    {1485, 2100, 1, 0},    // 11 A5
    {2570, 3640, 1, 0},    // 12 B4 (JIS)
    {1820, 2570, 1, 0},    // 13 B5 (JIS)
    {2100, 3300, 1, 0},    // 14 Folio
    {2150, 2750, 1, 0},    // 15 Quarto
    {2540, 3556, 0, 0},    // 16 10 x 14 in
    {2794, 4318, 0, 0},    // 17 11 x 17 in
    {2159, 2794, 0, 0},    // 18 Note
    {984, 2254, 0, 1},     // 19 Envelope #9
    {1048, 2413, 0, 1},    // 20 Envelope #10
    {1143, 2635, 0, 1},    // 21 Envelope #11
    {1207, 2794, 0, 1},    // 22 Envelope #12
    {1270, 2921, 0, 1},    // 23 Envelope #14
    {4318, 5588, 0, 0},    // 24 C sheet
    {5588, 8636, 0, 0},    // 25 D sheet
    {8636, 11176, 0, 0},   // 26 E sheet
    {1100, 2200, 1, 1},    // 27 Envelope DL
    {1620, 2290, 1, 1},    // 28 Envelope C5
    {3240, 4580, 1, 1},    // 29 Envelope C3
    {2290, 3240, 1, 1},    // 30 Envelope C4
    {1140, 1620, 1, 1},    // 31 Envelope C6
    {1140, 2290, 1, 1},    // 32 Envelope C65
    {2500, 3530, 1, 1},    // 33 Envelope B4
    {1760, 2500, 1, 1},    // 34 Envelope B5
    {1760, 1250, 1, 1},    // 35 Envelope B6
    {1100, 2300, 1, 1},    // 36 Envelope Italy
    {984, 1905, 0, 1},     // 37 Envelope Monarch
    {921, 1651, 0, 1},     // 38 6 3/4 Envelope
    {3778, 2794, 0, 0},    // 39 US Std Fanfold
    {2159, 3048, 0, 0},    // 40 German Std Fanfold
    {2159, 3302, 0, 0},    // 41 German Legal Fanfold
    {2500, 3530, 1, 0},    // 42 B4 (ISO)
    {1000, 1480, 1, 0},    // 43 Japanese Postcard
    {2286, 2794, 0, 0},    // 44 9 x 11 in
    {2540, 2794, 0, 0},    // 45 10 x 11 in
    {3810, 2794, 0, 0},    // 46 15 x 11 in
    {2200, 2200, 1, 1},    // 47 Envelope Invite
    {2159, 2794, 0, 0},    // 48 (no paper of its own)
    {2159, 2794, 0, 0},    // 49 (no paper of its own)
    {2413, 3048, 0, 0},    // 50 Letter Extra
    {2413, 3810, 0, 0},    // 51 Legal Extra
    {2969, 4572, 0, 0},    // 52 Tabloid Extra
    {2355, 3223, 1, 0},    // 53 A4 Extra
    {2159, 2794, 0, 0},    // 54 Letter Transverse
    {2100, 2970, 1, 0},    // 55 A4 Transverse
    {2413, 3048, 0, 0},    // 56 Letter Extra Transverse
    {2270, 3560, 1, 0},    // 57 Super A
    {3050, 4870, 1, 0},    // 58 Super B
    {2159, 2794, 0, 0},    // 59 Letter Plus
    {2100, 3300, 1, 0},    // 60 A4 Plus
    {1480, 2100, 1, 0},    // 61 A5 Transverse
    {1820, 2570, 1, 0},    // 62 B5 (JIS) Transverse
    {3220, 4450, 1, 0},    // 63 A3 Extra
    {1740, 2350, 1, 0},    // 64 A5 Extra
    {2010, 2760, 1, 0},    // 65 B5 (ISO) Extra
    {4200, 5940, 1, 0},    // 66 A2
    {2970, 4200, 1, 0},    // 67 A3 Transverse
    {3220, 4450, 1, 0},    // 68 A3 Extra Transverse
    {2000, 1480, 1, 0},    // 69 Japanese Double Postcard
    {1050, 1480, 1, 0},    // 70 A6
    {2400, 3320, 1, 1},    // 71 Japanese Envelope Kaku #2
    {2159, 2794, 1, 1},    // 72 Japanese Envelope Kaku #3
    {1200, 2350, 1, 1},    // 73 Japanese Envelope Chou #3
    {900, 2050, 1, 1},     // 74 Japanese Envelope Chou #4
    {2794, 2159, 0, 0},    // 75 Letter Rotated
    {4200, 2970, 1, 0},    // 76 A3 Rotated
    {2970, 2100, 1, 0},    // 77 A4 Rotated
    {2100, 1480, 1, 0},    // 78 A5 Rotated
    {3640, 2570, 1, 0},    // 79 B4 (JIS) Rotated
    {2570, 1820, 1, 0},    // 80 B5 (JIS) Rotated
    {1480, 1000, 1, 0},    // 81 Japanese Postcard Rotated
    {1480, 2000, 1, 0},    // 82 Double Japanese Postcard Rotated
    {1480, 1050, 1, 0},    // 83 A6 Rotated
    {3320, 2400, 1, 1},    // 84 Japanese Envelope Kaku #2 Rotated
    {2159, 2794, 1, 0},    // 85 Japanese Envelope Kaku #3 Rotated
    {2350, 1200, 1, 1},    // 86 Japanese Envelope Chou #3 Rotated
    {2050, 900, 1, 1},     // 87 Japanese Envelope Chou #4 Rotated
    {1280, 1820, 1, 0},    // 88 B6 (JIS)
    {1820, 1280, 1, 0},    // 89 B6 (JIS) Rotated
    {3048, 2794, 0, 0},    // 90 12 x 11 in
    {1050, 2350, 1, 1},    // 91 Japanese Envelope You #4
    {2350, 1050, 1, 1},    // 92 Japanese Envelope You #4 Rotated
    {1460, 2150, 1, 0},    // 93 PRC 16K
    {970, 1510, 1, 0},     // 94 PRC 32K
    {970, 1510, 1, 0},     // 95 PRC 32K (Big)
    {1020, 1650, 1, 1},    // 96 PRC Envelope #1
    {1020, 1760, 1, 1},    // 97 PRC Envelope #2
    {1250, 1760, 1, 1},    // 98 PRC Envelope #3
    {1100, 2080, 1, 1},    // 99 PRC Envelope #4
    {1100, 2200, 1, 1},    // 100 PRC Envelope #5
    {1200, 2300, 1, 1},    // 101 PRC Envelope #6
    {1600, 2300, 1, 1},    // 102 PRC Envelope #7
    {1200, 3090, 1, 1},    // 103 PRC Envelope #8
    {2290, 3240, 1, 1},    // 104 PRC Envelope #9
    {3240, 4580, 1, 1},    // 105 PRC Envelope #10
    {2150, 1460, 1, 0},    // 106 PRC 16K Rotated
    {1510, 970, 1, 0},     // 107 PRC 32K Rotated
    {1510, 970, 1, 0},     // 108 PRC 32K (Big) Rotated
    {1650, 1020, 1, 1},    // 109 PRC Envelope #1 Rotated
    {1760, 1020, 1, 1},    // 110 PRC Envelope #2 Rotated
    {1760, 1250, 1, 1},    // 111 PRC Envelope #3 Rotated
    {2080, 1100, 1, 1},    // 112 PRC Envelope #4 Rotated
    {2200, 1100, 1, 1},    // 113 PRC Envelope #5 Rotated
    {2300, 1200, 1, 1},    // 114 PRC Envelope #6 Rotated
    {2300, 1600, 1, 1},    // 115 PRC Envelope #7 Rotated
    {3090, 1200, 1, 1},    // 116 PRC Envelope #8 Rotated
    {3240, 2290, 1, 1},    // 117 PRC Envelope #9 Rotated
    {4580, 3240, 1, 1},    // 118 PRC Envelope #10 Rotated
};

}  // namespace

const FaxPaper ZRB_Size_table[] = {
    {0, 8003, DMPAPER_A4}, {0, 8002, DMPAPER_LETTER}, {0, 8087, DMPAPER_LEGAL}, {0, 8088, 8}, {0, 8089, 12},
};
const int ZRB_Size_count = int(sizeof ZRB_Size_table / sizeof ZRB_Size_table[0]);

const StandardSize& StandardPaper(int paper) {
  return kStandard[paper >= 0 && paper < STANDARD_PAPER_COUNT ? paper : 0];
}

SHORT GetDimensions(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT* width, SHORT* length) {
  if (paper < 0 || (paper >= STANDARD_PAPER_COUNT && paper <= DMPAPER_USER) ||
      (paper > DMPAPER_USER && info == nullptr))
    paper = GetDefaultPaper();
  if (paper < DMPAPER_USER) {
    const StandardSize& s = StandardPaper(paper);
    *width = s.x;
    *length = s.y;
    return s.metric;
  }

  LPSIZE_INFO sizes = nullptr;
  const int n = printer != nullptr ? GetCustomSizes(printer, info, &sizes) : 0;
  LPVOID forms = nullptr;
  const int f = printer != nullptr ? GetForms(printer, &forms) : 0;
  SHORT metric;
  // Forms would follow the custom sizes; this build has none.
  if (paper > DMPAPER_USER + n + f || paper - CUSTOM_PAPER_FIRST >= n) {
    const PAPER_SIZE* row = nullptr;
    for (int i = 0; i < info->nPaperSize && row == nullptr; ++i)
      if (info->lpPaperSize[i].sPrnPaper == paper) row = &info->lpPaperSize[i];
    if (row != nullptr) {
      *width = row->sWidth;
      *length = row->sLength;
      metric = row->sMetric;
    } else {
      const StandardSize& s = StandardPaper(GetDefaultPaper());
      *width = s.x;
      *length = s.y;
      metric = s.metric;
    }
  } else {
    const SIZE_INFO& s = sizes[paper - CUSTOM_PAPER_FIRST];
    *width = SHORT(s.lWidth / 10);
    *length = SHORT(s.lLength / 10);
    metric = s.bMetric;
  }
  GlobalFreePtr(sizes);
  GlobalFreePtr(forms);
  return metric;
}
