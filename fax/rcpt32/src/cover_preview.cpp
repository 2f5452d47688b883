// The Cover Sheet page's preview, drawn off-screen: the paper, the cover
// sheet with its dog-ear, the template rendering (kept while its style and
// frame size stay), the marks of what the cover page will print, the image.
#include "cover_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cover_template.h"
#include "faxrec/bitmap_file.h"
#include "step_font.h"
#include "sheet_state.h"
#include "win/images.h"
#include "win/system.h"
#include "win/windowsx.h"

namespace rcpt {
namespace {

// Composes a small picture of the fax page in a memory bitmap that is kept between paints. Each
// drawing works from the record in the sheet state: the paper is fitted into the control, and with
// a style the cover sheet, template, marks and image follow in that order. Title and rules are
// rendered to a second bitmap, reused until the style or frame size changes, which also yields the
// anchor point for the marks. Drawing writes the page and image rectangles back into the record.
// The preview owns its bitmaps and the image until they are freed at the end of the file.
const COLORREF kFace = RGB(192, 192, 192), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
const int kArea = 3001;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void FillWith(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A font of weight 400 for one step.
class StepFont : public cover::StepFont {
 public:
  StepFont(HDC dc, int height, int width, const char* face) : cover::StepFont(dc, height, width, 400, 0, face) {}
};

// Measures in the font currently selected into the DC, so the font has to be in place before the
// call.
SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size;
}

void ClippedText(HDC dc, int x, int y, const RECT& clip, const std::string& text) {
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), UINT(text.size()), nullptr);
}

bool Japanese(const RECEIVERSHEETINFO* state) { return SheetString(state, 7999) == "JAPAN"; }

// A memory DC with a 24-bit bitmap of `size` selected.
void MakeSurface(HDC* dc, HBITMAP* bitmap, HGDIOBJ* old, SIZE size) {
  *dc = CreateCompatibleDC(nullptr);
  *bitmap = CreateBitmap(std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1), 1, 24, nullptr);
  *old = SelectObject(*dc, *bitmap);
}

void FreeSurface(HDC* dc, HBITMAP* bitmap, HGDIOBJ old) {
  if (*dc) {
    // The DC's first bitmap goes back in before anything is deleted, since a bitmap still selected
    // into a DC cannot be deleted. Both handles end as null, so a second call does nothing.
    SelectObject(*dc, old);
    DeleteDC(*dc);
  }
  if (*bitmap) DeleteObject(*bitmap);
  *dc = nullptr;
  *bitmap = nullptr;
}

// The cover sheet's outline with its folded lower-right corner.
void DrawPageCorner(HDC dc, const RECT& f) {
  // Both shapes use the pen and brush the caller has selected. With the lower right corner at
  // (200, 200) the cut runs from (200, 170) to (170, 200).
  const POINT outline[] = {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom - 30},
                           {f.right - 30, f.bottom}, {f.left, f.bottom}};
  const POINT fold[] = {{f.right, f.bottom - 30}, {f.right - 30, f.bottom}, {f.right - 30, f.bottom - 30}};
  Polygon(dc, outline, 5);
  Polygon(dc, fold, 3);
}

// The style's title and rules and the bottom rule, rendered at one template
// unit per pixel into the template surface, frame-sized, at (0, 0).
void RenderTemplate(RECEIVERSHEETINFO* state, int style, SIZE frame) {
  CoverPreview& p = state->preview;
  FreeSurface(&p.templateDc, &p.templateBitmap, p.oldTemplateBitmap);
  MakeSurface(&p.templateDc, &p.templateBitmap, &p.oldTemplateBitmap, SIZE{frame.cx + 1, frame.cy + 1});
  HDC dc = p.templateDc;
  const RECT all{0, 0, frame.cx + 1, frame.cy + 1};
  FillWith(dc, all, kWhite);
  SetTextColor(dc, kBlack);
  SetBkMode(dc, TRANSPARENT);
  const cover::CoverTemplate file;
  cover::CoverStyle s;
  // Reset first, so a style the template does not give leaves the anchor at the frame's corner and
  // no centring from the style before.
  p.anchor = POINT{0, 0};
  p.centred = false;
  if (file.Style(style, &s)) {
    {
      const int height = std::max(s.titleFontSize, 1);
      StepFont font(dc, height, Japanese(state) ? std::max(height / 3, 1) : 0, "MS Sans Serif");
      p.centred = s.centred;
      const int x = s.centred ? frame.cx / 2 : s.titleX, y = s.titleY;
      SetTextAlign(dc, (s.centred ? TA_CENTER : TA_LEFT) | TA_TOP);
      const SIZE size = Extent(dc, s.title);
      // With TA_CENTER x is the middle of the text, so the left edge is worked out for the black
      // bar and the anchor: in a frame 200 wide, an 80 pixel title starts at 100 - 40 = 60.
      const int left = s.centred ? x - size.cx / 2 : x;
      if (s.inverted) {
        FillWith(dc, RECT{left - 1, y, left + size.cx + 1, y + size.cy}, kBlack);
        SetTextColor(dc, kWhite);
      }
      TextOutA(dc, x, y, s.title.c_str(), int(s.title.size()));
      SetTextColor(dc, kBlack);
      p.anchor = POINT{left, y + size.cy};
    }
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    HGDIOBJ old = SelectObject(dc, pen);
    for (const cover::CoverRule& r : s.rules) {
      // A negative coordinate counts back from the right or bottom edge: in a frame 200 wide, -15
      // becomes 185.
      const int sx = r.sx < 0 ? r.sx + frame.cx : r.sx, sy = r.sy < 0 ? r.sy + frame.cy : r.sy;
      const int ex = r.ex < 0 ? r.ex + frame.cx : r.ex, ey = r.ey < 0 ? r.ey + frame.cy : r.ey;
      MoveToEx(dc, sx, sy, nullptr);
      LineTo(dc, ex, ey);
      // Each rule moves the anchor, so the last one decides where the marks go; without rules it
      // stays below the title.
      p.anchor = POINT{sx, sy};
    }
    // The pen must leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 15, frame.cy - 20, nullptr);
  LineTo(dc, frame.cx - 15, frame.cy - 20);
  SelectObject(dc, old);
  // Noted even when the style was not found, so the same style and size are not rendered again at
  // every redraw.
  p.renderedStyle = style;
  p.renderedFrame = frame;
}

template <size_t N>
std::string Field(const char (&field)[N]) {
  // The length comes from the array type, so the bound passed on is the field's own size.
  return FieldText(field, N);
}

// What the cover page prints, as marks on the template: subject, date,
// sender block and the destinations (in the order they are saved).
void DrawInformation(RECEIVERSHEETINFO* state, HDC dc, const RECT& f, bool portrait) {
  const FAXCOVERPAGEINFO& c = state->cover;
  const CoverPreview& p = state->preview;
  const bool japan = Japanese(state);
  // The anchor is kept relative to the frame, and here it is moved to where the frame lies in the
  // preview.
  const POINT anchor{f.left + p.anchor.x, f.top + p.anchor.y};
  const int middle = (f.left + f.right) / 2;
  bool subject = false;
  SetTextColor(dc, kBlack);
  if (c.sCOVERPAGE_SUBJECT) {
    StepFont font(dc, 5, 2, japan ? "MS Sans Serif" : "Arial");
    // TA_BOTTOM sets the subject just above the anchor, while the receivers start at the anchor
    // and run down.
    SetTextAlign(dc, (p.centred ? TA_CENTER : TA_LEFT) | TA_BOTTOM);
    ClippedText(dc, p.centred ? middle : anchor.x, anchor.y, f, Field(c.tcCOVERPAGE_SUBJECT));
    subject = true;
  }
  StepFont font(dc, 1, subject && !japan ? 2 : 1, "Arial");
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  // The line height in the small font, at least 1 so that successive lines advance.
  const int h = std::max<int>(Extent(dc, "G").cy, 1);
  if (c.sCOVERPAGE_DATETIME) {
    SYSTEMTIME t{};
    // Read at each drawing, so the mark shows the time of the last redraw.
    GetLocalTime(&t);
    char line[64];
    std::snprintf(line, sizeof line, "DATE TIME: %d.%02d.%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    // The bottom rule lies 20 pixels above the frame's lower edge. The date ends at it, and the
    // sender lines start one line height below it.
    ClippedText(dc, f.left + 15, f.bottom - 20 - h, f, line);
  }
  if (c.sCOVERPAGE_SENDER) {
    const USERINFO& s = c.SenderInfo;
    const std::string lines[] = {"SENDER: " + Field(s.UserName),  "COMPANY: " + Field(s.Company),
                                 "DEPARTMENT: " + Field(s.Department), "PHONE NO.: " + Field(s.Phone),
                                 "FAX NO.: " + Field(s.Fax),      "EMAIL: " + Field(s.Email),
                                 "ADDRESS: " + Field(s.Address)};
    int y = f.bottom - 20 + h;
    for (const std::string& line : lines) {
      ClippedText(dc, middle, y, f, line);
      y += h;
    }
  }
  const DestinationLists& lists = state->lists;
  if (!c.sCOVERPAGE_RECEIVER || (lists.chosen.empty() && lists.typed.empty() && lists.chosenGroups.empty())) return;
  // Ten destinations upright, or five across, are still listed singly; from 11 or 6 on, one line
  // stands for them all.
  if (DestinationCount(lists) > (portrait ? 10 : 5)) {
    ClippedText(dc, f.left + 15, anchor.y, f, "Receiver: All Users");
    return;
  }
  // With an opaque white background each entry covers what is already drawn beneath it.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kWhite);
  int y = anchor.y;
  for (const USERINFO& u : BuildReceiverList(lists)) {
    // An entry takes three lines: with h = 2 and the rule at 200, one starting at 194 still fits
    // and one at 195 does not.
    if (y + 3 * h > f.bottom - 20) break;  // the next entry would reach the bottom rule
    ClippedText(dc, f.left + 15, y, f, " USER: " + Field(u.UserName));
    ClippedText(dc, middle, y, f, " EMAIL: " + Field(u.Email));
    ClippedText(dc, f.left + 15, y + h, f, " PHONE NO.: " + Field(u.Phone));
    ClippedText(dc, middle, y + h, f, " FAX NO.: " + Field(u.Fax));
    ClippedText(dc, f.left + 15, y + 2 * h, f, " ADDRESS: " + Field(u.Address));
    y += 3 * h;
  }
  SetBkMode(dc, TRANSPARENT);
}

void DrawCoverTemplate(RECEIVERSHEETINFO* state, HDC dc, const RECT& f, bool portrait) {
  CoverPreview& p = state->preview;
  const SIZE frame{Width(f), Height(f)};
  const int style = state->cover.sCOVERPAGESTYLE;
  if (!p.templateDc || style != p.renderedStyle || frame.cx != p.renderedFrame.cx || frame.cy != p.renderedFrame.cy)
    RenderTemplate(state, style, frame);
  // Starting one pixel in keeps the outline drawn by DrawPageCorner. The marks go on the preview
  // afterwards and not on the kept rendering, so they can change without a new one.
  BitBlt(dc, f.left + 1, f.top + 1, frame.cx - 1, frame.cy - 1, p.templateDc, 1, 1, SRCCOPY);
  DrawInformation(state, dc, f, portrait);
}

void DrawCoverImage(RECEIVERSHEETINFO* state, HDC dc, const RECT& f) {
  CoverPreview& p = state->preview;
  FAXCOVERPAGEINFO& c = state->cover;
  if (!p.image && !p.imageTried) {
    // Set before loading, so a file that cannot be read is not opened again at every redraw.
    // FreeCoverImage clears it when another file is chosen.
    p.imageTried = true;
    p.image = LoadBmpFile(Field(c.tcCOVERPAGEIMAGEPATH).c_str(), &p.colorTableSize);
  }
  if (!p.image) return;  // a file that cannot be read shows nothing
  const auto* header = static_cast<const BITMAPINFOHEADER*>(p.image);
  // A bitmap stored from the top down has a negative height, and placing needs just the size.
  const ImagePlace place = PlaceCoverImage(f, c, header->biWidth, std::abs(header->biHeight));
  if (!p.drawDib) p.drawDib = DrawDibOpen();
  // In a packed bitmap the pixels follow the header and the colour table.
  const BYTE* bits = static_cast<const BYTE*>(p.image) + header->biSize + p.colorTableSize;
  // An image placed at the edge can be cut to nothing and is then not drawn.
  if (Width(place.rect) > 0 && Height(place.rect) > 0)
    DrawDibDraw(p.drawDib, dc, place.rect.left, place.rect.top, Width(place.rect), Height(place.rect), header, bits,
                0, 0, place.srcWidth, place.srcHeight, DDF_HALFTONE);
  FillWith(dc, RECT{f.right - 2, f.top, f.right, f.bottom}, kWhite);
  FillWith(dc, RECT{f.left, f.bottom - 2, f.right, f.bottom}, kWhite);
  // DragImage tests the pointer against these, so they hold the rectangle after cutting, in
  // preview pixels.
  c.rectCOVERPAGEIMAGE_left = SHORT(place.rect.left);
  c.rectCOVERPAGEIMAGE_top = SHORT(place.rect.top);
  c.rectCOVERPAGEIMAGE_right = SHORT(place.rect.right);
  c.rectCOVERPAGEIMAGE_bottom = SHORT(place.rect.bottom);
}

void DrawPreviewPage(RECEIVERSHEETINFO* state, HWND page) {
  CoverPreview& p = state->preview;
  FAXCOVERPAGEINFO& c = state->cover;
  RECT area{};
  GetClientRect(GetDlgItem(page, kArea), &area);
  const SIZE size{Width(area), Height(area)};
  // The surface is reused until the control's size differs.
  if (!p.dc || size.cx != p.size.cx || size.cy != p.size.cy) {
    FreeSurface(&p.dc, &p.bitmap, p.oldBitmap);
    MakeSurface(&p.dc, &p.bitmap, &p.oldBitmap, size);
    p.size = size;
  }
  HDC dc = p.dc;
  FillWith(dc, RECT{0, 0, size.cx, size.cy}, kFace);
  SetBkMode(dc, TRANSPARENT);
  const int side = std::min(size.cx, size.cy);
  // The largest centred square: a control of 200 by 160 gives a side of 160 starting at x = 20.
  const RECT square{(size.cx - side) / 2, (size.cy - side) / 2, (size.cx - side) / 2 + side,
                    (size.cy - side) / 2 + side};
  PaperFit fit = FitPaperRect(square, c.sTargetWidth, c.sTargetLength, c.sOrientation);
  RECT& r = fit.page;
  const bool styled = c.sCOVERPAGESTYLE > 0;
  RECT frame{};
  if (!styled) {
    OffsetRect(&r, 0, -5);
  } else {
    // The paper moves 5 pixels right and the cover sheet lies 10 left and 10 up from it, so the
    // paper's edge stays visible behind.
    OffsetRect(&r, 5, 0);
    frame = r;
    OffsetRect(&frame, -10, -10);
    // Dragging takes its percentages from this rectangle.
    c.rectCOVERPAGE_left = SHORT(frame.left);
    c.rectCOVERPAGE_top = SHORT(frame.top);
    c.rectCOVERPAGE_right = SHORT(frame.right);
    c.rectCOVERPAGE_bottom = SHORT(frame.bottom);
  }
  // DrawPageCorner fills and outlines with these too, so they stay selected until the end.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  const int which = fit.portrait ? 0 : 1;
  // Loaded when an orientation is first needed, then kept for later drawings.
  if (!p.paper[which]) p.paper[which] = LoadBitmapA(state->instance, MAKEINTRESOURCE(fit.portrait ? 3901 : 3902));
  if (p.paper[which]) {
    HDC paper = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(paper, p.paper[which]);
    BITMAP info{};
    GetObjectA(p.paper[which], sizeof info, &info);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, r.left + 1, r.top + 1, Width(r) - 2, Height(r) - 2, paper, 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
    SelectObject(paper, old);
    DeleteDC(paper);
  }
  // The corner copy takes 40 by 40 pixels, so a frame without that room gets no cover sheet.
  if (styled && Width(frame) > 40 && Height(frame) > 40) {
    DrawPageCorner(dc, frame);
    // The corner is kept and put back last, so the dog-ear stays whatever
    // is drawn over it.
    HDC corner = CreateCompatibleDC(dc);
    HBITMAP keep = CreateBitmap(40, 40, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(corner, keep);
    // Starting at right - 39, 40 pixels reach the outline's own pixel at the frame's right; the 30
    // pixel fold lies inside this block.
    BitBlt(corner, 0, 0, 40, 40, dc, frame.right - 39, frame.bottom - 39, SRCCOPY);
    DrawCoverTemplate(state, dc, frame, fit.portrait);
    if (c.sCOVERPAGE_IMAGE && c.tcCOVERPAGEIMAGEPATH[0]) DrawCoverImage(state, dc, frame);
    BitBlt(dc, frame.right - 39, frame.bottom - 39, 40, 40, corner, 0, 0, SRCCOPY);
    SelectObject(corner, old);
    DeleteObject(keep);
    DeleteDC(corner);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace

PaperFit FitPaperRect(const RECT& square, int width, int length, int orientation) {
  if (width <= 0 || length <= 0) {
    width = 2159;
    length = 2794;
  }
  const long longSide = std::max(width, length), shortSide = std::min(width, length);
  const long side = Width(square);
  // Thousandths keep the ratio in whole numbers. Letter gives 2794000 / 2159 = 1294, so in a
  // square of 200 half the short side is 200000 / 2588 = 77.
  const long aspect = longSide * 1000 / shortSide;
  const long halfShort = side * 1000 / (2 * aspect);
  PaperFit fit{};
  // An orientation other than 2 counts as upright.
  fit.portrait = orientation != 2;
  const long cx = (square.left + square.right) / 2, cy = (square.top + square.bottom) / 2;
  RECT r = fit.portrait ? RECT{LONG(cx - halfShort), square.top, LONG(cx + halfShort), square.bottom}
                        : RECT{square.left, LONG(cy - halfShort), square.right, LONG(cy + halfShort)};
  // A 355.6 mm sheet fills the square; smaller ones shrink, centred.
  const long f = longSide * 10000 / 35560;
  // For Letter f is 785, so the 154 by 200 sheet from the example above shrinks to 120 by 157.
  const long w = Width(r) * f / 1000, h = Height(r) * f / 1000;
  r = RECT{LONG(cx - w / 2), LONG(cy - h / 2), LONG(cx - w / 2 + w), LONG(cy - h / 2 + h)};
  // Those 120 by 157 lose 12 and 15 on each side, which leaves a page of 96 by 127.
  const LONG dx = Width(r) / 10, dy = Height(r) / 10;
  fit.page = RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
  return fit;
}

ImagePlace PlaceCoverImage(const RECT& f, const FAXCOVERPAGEINFO& c, int imageWidth, int imageHeight) {
  const long zoom = c.sCOVERPAGEIMAGEZOOM == 0 ? 100 : std::clamp<long>(c.sCOVERPAGEIMAGEZOOM, 10, 400);
  const long px = std::clamp<long>(c.sCOVERPAGEIMAGEX, 0, 100), py = std::clamp<long>(c.sCOVERPAGEIMAGEY, 0, 100);
  // The percentage runs over the frame less 2 pixels on each side: with a left of 0, a width of
  // 200 and X at 50, x is 2 + 196 * 50 / 100 = 100.
  const long x = f.left + 2 + (Width(f) - 4) * px / 100;
  long y = f.top + 2 + (Height(f) - 4) * py / 100;
  if (py > 0 && y == f.top) y = f.top + 1;
  // At zoom 100 an image 2300 pixels wide is drawn 200 wide.
  long w = zoom * imageWidth / 1150, h = zoom * imageHeight / 1150;
  int srcW = imageWidth, srcH = imageHeight;
  if (x + w > f.right) {
    w = std::max<long>(f.right - x, 0);
    // The source is cut by the same scale: if 150 of those 200 pixels fit, 150 * 1150 / 100 = 1725
    // image pixels show. Otherwise the whole image would be squeezed into the rest.
    srcW = int(w * 1150 / zoom);
  }
  if (y + h > f.bottom) {
    h = std::max<long>(f.bottom - y, 0);
    srcH = int(h * 1150 / zoom);
  }
  return ImagePlace{RECT{LONG(x), LONG(y), LONG(x + w), LONG(y + h)}, srcW, srcH};
}

void FreeCoverImage(CoverPreview* p) {
  if (p->image) GlobalFreePtr(p->image);
  p->image = nullptr;
  p->colorTableSize = 0;
  // Lets the next drawing load a file again, also after a failed try.
  p->imageTried = false;
}

// The handles are null afterwards, so a second call does nothing and a later drawing builds its
// objects anew.
void FreeCoverPreview(CoverPreview* p) {
  FreeCoverImage(p);
  FreeSurface(&p->dc, &p->bitmap, p->oldBitmap);
  FreeSurface(&p->templateDc, &p->templateBitmap, p->oldTemplateBitmap);
  for (HBITMAP& b : p->paper) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  if (p->drawDib) DrawDibClose(p->drawDib);
  p->drawDib = nullptr;
  p->renderedStyle = -1;
}

void DrawCoverPreview(RECEIVERSHEETINFO* state, HWND page) { DrawPreviewPage(state, page); }

void PaintCoverPreview(const RECEIVERSHEETINFO* state, HDC dc, const RECT& area) {
  const CoverPreview& p = state->preview;
  // Before the first drawing there is no DC and nothing is copied.
  if (p.dc) BitBlt(dc, area.left, area.top, p.size.cx, p.size.cy, p.dc, 0, 0, SRCCOPY);
}

void InvalidatePreview(RECEIVERSHEETINFO* state, HWND page, int controlId) {
  if (controlId != kArea) return;
  DrawPreviewPage(state, page);
}

}  // namespace rcpt
