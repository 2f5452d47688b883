// Drawing one cover page on the fax printer's device context: the style's
// title and rules, the bottom rule, and what the cover record ticks (the
// subject, the date and time, the sender block, the destination list and an
// image).
#pragma once

#include <string>
#include <vector>

#include "cover_geometry.h"
#include "cover_template.h"
#include "faxrec/records.h"
#include "win/gdi.h"

namespace cover {

// The fixed texts: strings 8100 to 8108 of the destinations sheet's table.
constexpr int kFirstText = 8100, kTextCount = 9;
enum CoverText { kName, kCompany, kDepartment, kPhone, kFax, kEmail, kAddress, kDateTime, kAllSelected };

struct CoverPage {
  HDC dc = nullptr;
  const FAXCOVERPAGEINFO* record = nullptr;
  CoverGeometry geometry;
  const CoverTemplate* style = nullptr;
  std::string texts[kTextCount];
  int destinationCount = 0;              // TotalMember of "CountPout"
  std::vector<USERINFO> destinations;    // as many records as the file holds, at most that count
};

// The whole page. A style the template lacks draws no title and no rules;
// the rest is drawn still.
void PrintCoverPage(const CoverPage& page);

// One line "<8107> <date> <time>" with its top at y - lineHeight.
void PrintDateTime(const CoverPage& page, int x, int y, int middle, int lineHeight);

// The sender's seven lines "<label> <field>" at x = middle, the first with
// its top at y.
void PrintSenderInfo(const CoverPage& page, int x, int y, int middle, int lineHeight);

// The destination list: four lines each, or one line of string 8108 when
// there are more than the page lists.
void PrintReceiverList(const CoverPage& page, int x, int y, int middle, int lineHeight, int count);

// The part of an image placed at (x, y) with size (w, h) that lies on a page
// of `pageWidth` x `pageHeight`, with the matching part of the source
// (srcW x srcH pixels); false when none of it does.
struct ImageCut {
  int x, y, w, h;          // on the page
  int sx, sy, sw, sh;      // of the source
};
bool CutImageToPage(long x, long y, long w, long h, int srcW, int srcH, int pageWidth, int pageHeight, ImageCut* cut);

}  // namespace cover
