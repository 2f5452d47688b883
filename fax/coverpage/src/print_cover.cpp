// The cover page drawn with the GDI calls of an application.
#include "print_cover.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "step_font.h"
#include "win/images.h"
#include "win/system.h"

namespace cover {
namespace {

// A field of a record as text: up to its first zero or its end.
template <size_t N>
std::string Field(const char (&field)[N]) {
  // A field filled to its last byte has no zero, so strnlen stops at N and nothing after the array
  // is read.
  return std::string(field, strnlen(field, N));
}

void Text(HDC dc, int x, int y, const std::string& text) { TextOutA(dc, x, y, text.c_str(), int(text.size())); }

// A font of the template's face for one step.
class TemplateFont : public StepFont {
 public:
  // Selects the font until the object's scope ends, so the size and text calls must sit inside
  // that scope. The height is in device pixels; 0 leaves the choice to GDI's default height.
  TemplateFont(const CoverPage& page, int height, int weight)
      : StepFont(page.dc, height, 0, weight, page.style->CharSet(), page.style->FontName().c_str()) {}
};

SIZE Extent(HDC dc, const std::string& text) {
  // Measures with the font now selected in dc. The size stays 0 x 0 if the call fails.
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size;
}

// With centred set, the subject takes its own middle and ignores x. The destination list uses only
// y.
struct Anchor {
  int x, y;
  bool centred;
};

// Steps 1 to 4: the title and the style's rules; answers the anchor the
// subject and the destination list hang from.
Anchor PrintStyle(const CoverPage& page) {
  const CoverGeometry& g = page.geometry;
  const int d = g.unit, m = g.margin;
  // The margin corner, left aligned, stands when the template has no such style.
  Anchor anchor{m, m, false};
  CoverStyle style;
  if (!page.style->Style(page.record->sCOVERPAGESTYLE, &style)) return anchor;
  HDC dc = page.dc;
  {
    TemplateFont font(page, style.titleFontSize * d, 700);
    anchor.centred = style.centred;
    // The m added when the title is drawn makes this the middle between the left margin and the
    // right edge: with width 5100 and margin 90, 2505 + 90 = 2595, the x that PrintCoverPage uses
    // for a centred subject.
    const int x = style.centred ? (g.width - m) / 2 : style.titleX * d;
    const int y = style.titleY * d;
    SetTextAlign(dc, (style.centred ? TA_CENTER : TA_LEFT) | TA_TOP);
    const SIZE size = Extent(dc, style.title);
    // TextOut takes the centre of a centred title, but the box needs its left edge.
    const int left = style.centred ? x - size.cx / 2 : x;
    if (style.inverted) {
      SetTextColor(dc, RGB(255, 255, 255));
      // Filled before the title is drawn, or it would cover it. FillRect leaves out the right and
      // bottom edges, so the box shows one pixel on either side of the text.
      const RECT box{left + m - 1, y + m, left + size.cx + m + 1, y + size.cy + m};
      FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    Text(dc, x + m, y + m, style.title);
    // The subject, sender and list texts draw with the colour left here.
    SetTextColor(dc, RGB(0, 0, 0));
    anchor.x = x + m;
    anchor.y = y + size.cy + m;
  }
  HPEN pen = CreatePen(PS_SOLID, 2 * g.penUnit, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  for (const CoverRule& r : style.rules) {
    // Negative coordinates count back from the far edge. With unit 50, width 5100 and margin 90,
    // an ex of -5 gives -250 + 5010 = 4760, and the margin added below makes 4850, which is 250
    // short of the edge.
    int sx = r.sx * d, sy = r.sy * d, ex = r.ex * d, ey = r.ey * d;
    if (sx < 0) sx += g.width - m;
    if (ex < 0) ex += g.width - m;
    if (sy < 0) sy += g.height - m;
    if (ey < 0) ey += g.height - m;
    MoveToEx(dc, sx + m, sy + m, nullptr);
    LineTo(dc, ex + m, ey + m);
    // Overwritten by each rule, so the start of the last one is the anchor; without rules it stays
    // under the title.
    anchor.x = sx + m;
    anchor.y = sy + m;
  }
  // A pen still selected cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
  return anchor;
}

// Step 8: the image, cut to the page. A missing or unreadable file (the
// loader checks every header size against the file) is skipped.
void PrintImage(const CoverPage& page) {
  const FAXCOVERPAGEINFO& c = *page.record;
  const std::string path = Field(c.tcCOVERPAGEIMAGEPATH);
  if (path.empty()) return;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) {
    std::fprintf(stderr, "coverpage: the image %s cannot be read; the page goes without it\n", path.c_str());
    return;
  }
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  const CoverGeometry& g = page.geometry;
  // 0 means full size; other values are held to 10 to 400 percent, so a negative zoom becomes 10.
  const long zoom = c.sCOVERPAGEIMAGEZOOM == 0 ? 100 : std::clamp<long>(c.sCOVERPAGEIMAGEZOOM, 10, 400);
  const long px = std::clamp<long>(c.sCOVERPAGEIMAGEX, 0, 100), py = std::clamp<long>(c.sCOVERPAGEIMAGEY, 0, 100);
  // At 100 percent an image pixel is penUnit device pixels wide: 200 pixels with penUnit 6 give
  // 1200. A tiny image can round to 0, which CutImageToPage refuses.
  const long w = zoom * info.bmWidth * g.penUnit / 100, h = zoom * info.bmHeight * g.penUnit / 100;
  // Percentages of the area from the margin to the far edge: 0 is the margin, and 100 the edge
  // itself, where nothing of the image is left to show.
  const long x = g.margin + (g.width - g.margin) * px / 100, y = g.margin + (g.height - g.margin) * py / 100;
  ImageCut cut{};
  if (CutImageToPage(x, y, w, h, info.bmWidth, info.bmHeight, g.width, g.height, &cut)) {
    // The bits as a bottom-up 24-bit DIB, whose source rows count from the
    // bottom.
    BITMAPINFO bits{};
    bits.bmiHeader.biSize = sizeof bits.bmiHeader;
    bits.bmiHeader.biWidth = info.bmWidth;
    bits.bmiHeader.biHeight = info.bmHeight;
    bits.bmiHeader.biPlanes = 1;
    bits.bmiHeader.biBitCount = 24;
    // DIB rows are padded to four bytes: 5 pixels take 15 bytes, rounded up to 16.
    std::vector<BYTE> rows(size_t((info.bmWidth * 3 + 3) & ~3) * size_t(info.bmHeight));
    HDC screen = CreateCompatibleDC(nullptr);
    // Converts the bitmap to 24 bits whatever its own depth; on 0 rows nothing is drawn. The cut
    // counts from the top, so its start is turned round: rows 0 to 4 of 10 begin at 10 - 0 - 5 =
    // 5.
    if (GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), rows.data(), &bits, DIB_RGB_COLORS) > 0)
      StretchDIBits(page.dc, cut.x, cut.y, cut.w, cut.h, cut.sx, info.bmHeight - cut.sy - cut.sh, cut.sw, cut.sh,
                    rows.data(), &bits, DIB_RGB_COLORS, SRCCOPY);
    DeleteDC(screen);
  }
  DeleteObject(bitmap);
}

}  // namespace

bool CutImageToPage(long x, long y, long w, long h, int srcW, int srcH, int pageWidth, int pageHeight, ImageCut* cut) {
  // w and h are divisors below. On false, cut is left untouched.
  if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return false;
  const long left = std::max(x, 0L), top = std::max(y, 0L);
  const long right = std::min(x + w, long(pageWidth)), bottom = std::min(y + h, long(pageHeight));
  if (left >= right || top >= bottom) return false;
  cut->x = int(left);
  cut->y = int(top);
  cut->w = int(right - left);
  cut->h = int(bottom - top);
  // The source pixels under the visible part, at least one of each.
  cut->sx = int((left - x) * srcW / w);
  cut->sy = int((top - y) * srcH / h);
  // The end is scaled and the start subtracted, so both round on the same grid. Zoomed to 4000000
  // from 20 pixels, 1000 visible ones give 1000 * 20 / 4000000 = 0, raised to 1.
  cut->sw = std::max(1, int((right - x) * srcW / w) - cut->sx);
  cut->sh = std::max(1, int((bottom - y) * srcH / h) - cut->sy);
  return true;
}

void PrintDateTime(const CoverPage& page, int x, int y, int, int lineHeight) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Hours 0 and 12 both read 12; 13 reads 1.
  const int hour = now.wHour % 12 == 0 ? 12 : now.wHour % 12;
  char line[200];
  std::snprintf(line, sizeof line, "%s %d/%d/%04d %d:%02d:%02d %s", page.texts[kDateTime].c_str(), now.wMonth,
                now.wDay, now.wYear, hour, now.wMinute, now.wSecond, now.wHour < 12 ? "AM" : "PM");
  Text(page.dc, x, y - lineHeight, line);
}

void PrintSenderInfo(const CoverPage& page, int, int y, int middle, int lineHeight) {
  const USERINFO& s = page.record->SenderInfo;
  const std::string fields[7] = {Field(s.UserName), Field(s.Company), Field(s.Department), Field(s.Phone),
                                 Field(s.Fax),      Field(s.Email),   Field(s.Address)};
  // The index picks both label and value, so fields must keep the order of CoverText from kName to
  // kAddress.
  for (int i = 0; i < 7; ++i) Text(page.dc, middle, y + i * lineHeight, page.texts[i] + " " + fields[i]);
}

void PrintReceiverList(const CoverPage& page, int x, int y, int middle, int lineHeight, int count) {
  HDC dc = page.dc;
  // count is the claimed number, not the number of records loaded: 11 claimed against a limit of
  // 10 gives the one line.
  if (count > page.geometry.maxListed) {
    Text(dc, x, y, page.texts[kAllSelected]);
    return;
  }
  // Captures y by reference, so the step at the end of the loop moves the next destination's lines
  // down.
  auto line = [&](int at, int row, CoverText label, const std::string& value) {
    Text(dc, at, y + row * lineHeight, "  " + page.texts[label] + " " + value);
  };
  // Fewer records than claimed may be loaded; the second bound ends the list at the last one held.
  for (int i = 0; i < count && i < int(page.destinations.size()); ++i) {
    const USERINFO& u = page.destinations[i];
    line(x, 0, kName, Field(u.UserName));
    line(middle, 0, kEmail, Field(u.Email));
    line(x, 1, kCompany, Field(u.Company));
    line(middle, 1, kDepartment, Field(u.Department));
    line(x, 2, kPhone, Field(u.Phone));
    line(middle, 2, kFax, Field(u.Fax));
    line(x, 3, kAddress, Field(u.Address));
    y += 4 * lineHeight;
  }
}

void PrintCoverPage(const CoverPage& page) {
  HDC dc = page.dc;
  const CoverGeometry& g = page.geometry;
  const FAXCOVERPAGEINFO& c = *page.record;
  const int d = g.unit, m = g.margin;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const Anchor anchor = PrintStyle(page);

  // With unit 50, margin 90 and height 6600, the bottom rule starts at x 840, y 5600. The date
  // stands above it and the sender block below.
  const int x1 = m + 15 * d, y1 = g.height - 20 * d;
  {
    HPEN pen = CreatePen(PS_SOLID, 2 * g.penUnit, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, g.width - 15 * d, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if (c.sCOVERPAGE_SUBJECT) {
    TemplateFont font(page, 5 * d, 400);
    // The bottom of the subject rests on the anchor, while the list starts one line below it, so
    // the two do not meet.
    SetTextAlign(dc, (anchor.centred ? TA_CENTER : TA_LEFT) | TA_BOTTOM);
    Text(dc, anchor.centred ? (m + g.width) / 2 : anchor.x, anchor.y, Field(c.tcCOVERPAGE_SUBJECT));
  }
  {
    // 1.7 units in whole numbers, multiplied first: 50 * 17 / 10 = 85.
    TemplateFont font(page, d * 17 / 10, 400);
    // The subject may have left bottom alignment set; the blocks below count their lines from the
    // top.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // The line height of the font just selected, so it must be taken after that font is made.
    const int h = int(Extent(dc, "G").cy);
    const int middle = (m + g.width) / 2;
    if (c.sCOVERPAGE_DATETIME) PrintDateTime(page, x1, y1, middle, h);
    if (c.sCOVERPAGE_SENDER) PrintSenderInfo(page, x1, y1, middle, h);
    if (c.sCOVERPAGE_RECEIVER && page.destinationCount > 0) {
      // The list's text paints its background too, over whatever the style drew there.
      SetBkMode(dc, OPAQUE);
      PrintReceiverList(page, x1, anchor.y + h, middle, h, page.destinationCount);
    }
  }
  // Last, so the image covers what was drawn beneath it.
  if (c.sCOVERPAGE_IMAGE) PrintImage(page);
}

}  // namespace cover
