// Drawing the layout preview (ui16/page_preview.h) through the GDI layer:
// the sheet, the page area on it, a sample document or the grid of pages
// with their labels and watermarks, poster tiles, and the copy to the
// page (turned by 180 degrees when asked).
//
// The off-screen bitmap has the control's size; what lies beyond the sheet
// (a zoom above 100) is clipped to it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <vector>

#include "ui16/filewrap.h"
#include "ui16/fixmath.h"
#include "ui16/packed_picture.h"
#include "ui16/page_preview.h"
#include "win/paint.h"
#include "win/user.h"

namespace {

// Composes the preview in an off-screen bitmap and copies it to the target at the end.
// DrawPagePreview finds the control's rectangle and hands it to DrawPreviewInto, which places the
// sheet and the page area and then draws a single page or a grid of labelled cells.
// PREVIEW_OBJECTS keeps the device context, bitmap, pens and fonts between calls; it must start
// zeroed and end with FreePreviewDrawing. Because that context is reused, the helpers put back the
// objects and text settings they change.
constexpr COLORREF kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 128, 0),
                   kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kDarkGrey = RGB(64, 64, 64),
                   kMediumGrey = RGB(128, 128, 128), kLightGrey = RGB(192, 192, 192);

// The lower limit keeps details visible at small zooms: 3 percent at zoom 50 would be 1 pixel, but
// a limit of 2 gives 2. It also keeps the line step in SampleDocument above zero, without which
// its loop would not end.
int Percent(int zoom, int percent, int least) { return std::max(least, zoom * percent / 100); }

HFONT MakeFont(int height, SHORT angle = 0, const char* face = nullptr, BOOL bold = FALSE, BOOL italic = FALSE,
               BYTE charSet = 0) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfEscapement = angle;
  lf.lfOrientation = angle;
  lf.lfWeight = bold ? 700 : 400;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = charSet;
  // One byte less than the array is copied, so the zeroed structure ends a long face name.
  if (face) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return CreateFontIndirectA(&lf);
}

// A font of the given height kept in `slot` until the height changes.
HFONT KeptFont(HFONT* slot, int* keptHeight, int height) {
  // The kept font may be deleted here, so it must not be selected in a device context at the time
  // of the call. If creation fails, the slot is null and the next call tries again.
  if (*slot && *keptHeight == height) return *slot;
  if (*slot) DeleteObject(*slot);
  *slot = MakeFont(height);
  *keptHeight = *slot ? height : 0;
  return *slot;
}

// The grey a colour prints as on a monochrome preview.
COLORREF Grey(COLORREF c) {
  // The weights add up to 100, so white stays 255, while pure red gives 255 * 30 / 100 = 76.
  const int y = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
  return RGB(y, y, y);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Text centred on (x, y) (the middle of its cell height).
void CentredText(HDC dc, int x, int y, const char* text) {
  const int n = int(std::strlen(text));
  SIZE extent{};
  GetTextExtentPointA(dc, text, n, &extent);
  const UINT old = SetTextAlign(dc, TA_CENTER | TA_TOP);
  TextOutA(dc, x, y - extent.cy / 2, text, n);
  SetTextAlign(dc, old);
}

void Pie3(HDC dc, const RECT& box, bool colour) {
  // Three slices, counter-clockwise from the east: 0-130, 130-250, 250-360 degrees.
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2, radius = (box.right - box.left);
  // Angles are in tenths of a degree; the sine and cosine results are scaled by 10000.
  const SHORT edges[] = {0, 1300, 2500, 3600};
  const COLORREF fills[] = {colour ? kBlue : kDarkGrey, colour ? kGreen : kMediumGrey,
                            colour ? kYellow : kLightGrey};
  for (int i = 0; i < 3; ++i) {
    HBRUSH brush = CreateSolidBrush(fills[i]);
    HGDIOBJ old = SelectObject(dc, brush);
    // The y part is subtracted because screen coordinates grow downwards. Pie() uses these points
    // only as directions, so they may lie outside the box.
    const int xs = cx + int(Cosine(edges[i]) * radius / 10000), ys = cy - int(Sine(edges[i]) * radius / 10000);
    const int xe = cx + int(Cosine(edges[i + 1]) * radius / 10000), ye = cy - int(Sine(edges[i + 1]) * radius / 10000);
    Pie(dc, box.left, box.top, box.right, box.bottom, xs, ys, xe, ye);
    // The brush must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
  }
}

struct Page {
  RECT area;      // the page area in the off-screen bitmap
  int zoom;       // percent
  // The sides as they lie on the sheet: the longer one is the width when the sheet is wider than
  // high.
  LONG width, length;
};

// A single page: a letter (text lines, a letter box, a pie chart) or an
// envelope (sender and recipient lines).
void SampleDocument(HDC dc, const Page& pg, const PAGEPREVIEW* pv, const char* letter, PREVIEW_OBJECTS* o) {
  const RECT& a = pg.area;
  const int z = pg.zoom;
  HGDIOBJ oldPen = SelectObject(dc, o->hPenGrey);
  if (pv->bEnvelope) {
    const int step = Percent(z, 3, 2), inset = Percent(z, 3, 3);
    const int sender = Percent(z, 10, 3), recipient = Percent(z, 20, 4);
    const int mx = (a.left + a.right) / 2, my = (a.top + a.bottom) / 2;
    for (int i = 0; i < 3; ++i) {
      Line(dc, a.left + inset, a.top + inset + i * step, a.left + inset + sender, a.top + inset + i * step);
      int end = mx + recipient;
      // Up to zoom 100 the line is held inside the page; above that the clipping to the sheet cuts
      // it.
      if (z <= 100) end = std::min<int>(end, a.right - 2);
      Line(dc, mx, my + i * step, end, my + i * step);
    }
    SelectObject(dc, oldPen);
    return;
  }
  const int step = Percent(z, 5, 2), inset = Percent(z, 3, 3);
  for (int y = a.top + Percent(z, 5, 5); y <= a.bottom - 2; y += step) Line(dc, a.left + inset, y, a.right - 4, y);
  SelectObject(dc, oldPen);

  const LONG shorter = std::min(pg.width, pg.length);
  // The box follows the real paper size as well as the zoom, so small papers get a small letter
  // box. The 64-bit product avoids an overflow.
  const int side = std::max(1, int(int64_t(shorter) * 40 / PREVIEW_LONGEST * z / 100));
  const RECT box{a.left + inset, a.top + inset, a.left + inset + side, a.top + inset + side};
  // The white fill covers the text lines already drawn under the box.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  oldPen = SelectObject(dc, o->hPenBlack);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  if (letter && side > 2) {
    HGDIOBJ oldFont = SelectObject(dc, KeptFont(&o->hFontLetter, &o->letterHeight, side));
    const COLORREF oldColour = SetTextColor(dc, pv->bColour ? kRed : kBlack);
    CentredText(dc, (box.left + box.right) / 2, (box.top + box.bottom) / 2, letter);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
  }
  // The pie sits in the bottom right corner, kept inside the page.
  int d = int(int64_t(shorter) * 65 / PREVIEW_LONGEST * z / 100);
  // On a narrow page the pie shrinks to what the insets leave, which can be nothing; it is then
  // left out.
  d = std::min<int>(d, std::min(a.right - a.left, a.bottom - a.top) - 2 * inset);
  if (d > 2) {
    const RECT pie{a.right - inset - d, a.bottom - inset - d, a.right - inset, a.bottom - inset};
    Pie3(dc, pie, pv->bColour != 0);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// A text watermark in a cell; its size and position follow the cell's
// scale: pixels across the cell per hundredth of a millimetre of the page
// across it (the short side across a cell higher than wide).
void TextWatermark(HDC dc, const RECT& cell, const PREVIEW_WATERMARK& wm, const Page& pg, bool colour,
                   PREVIEW_OBJECTS* o) {
  const int across = cell.right - cell.left;
  const LONG paper = across <= cell.bottom - cell.top ? std::min(pg.width, pg.length) : std::max(pg.width, pg.length);
  // Both values are used as divisor or scale below, so a cell or paper without width ends here.
  if (paper <= 0 || across <= 0) return;
  // A point is 1/72 inch and an inch is 2540 hundredths of a millimetre. 72 points on a paper of
  // 21000 across 210 pixels give 25 pixels.
  const int height = std::max(1, int(int64_t(wm.pointSize) * across * 2540 / (int64_t(paper) * 72)));
  // The whole record is compared, so a change of the text or position also makes a new font. In a
  // grid the cells share one size, so the font is made once and reused.
  if (!o->hFontWatermark || o->watermarkHeight != height ||
      std::memcmp(&o->fontWatermark, &wm, sizeof wm) != 0) {
    if (o->hFontWatermark) DeleteObject(o->hFontWatermark);
    o->hFontWatermark = MakeFont(height, wm.angle, wm.face, wm.bold, wm.italic, wm.charSet);
    o->fontWatermark = wm;
    o->watermarkHeight = height;
  }
  if (!o->hFontWatermark) return;
  // The length is bounded by the array, so a text that fills it needs no terminator.
  const int n = int(strnlen(wm.text, sizeof wm.text));
  HGDIOBJ oldFont = SelectObject(dc, o->hFontWatermark);
  SIZE extent{};
  GetTextExtentPointA(dc, wm.text, n, &extent);
  // The text's middle sits on the cell's centre, moved by the position.
  const LONG up = extent.cy / 4;
  // The baseline lies about a quarter of the cell height below the middle, and this offset turns
  // with the text. With a height of 20 it is 5 pixels down at angle 0 and 5 pixels to the right at
  // 900.
  const LONG dx = LONG(-int64_t(up) * Sine(wm.angle) / 10000), dy = LONG(int64_t(up) * Cosine(wm.angle) / 10000);
  const int x = (cell.left + cell.right) / 2 - dx + int(int64_t(wm.position.x) * across / paper);
  // A positive vertical position moves the text up, hence the subtraction.
  const int y = (cell.top + cell.bottom) / 2 + dy - int(int64_t(wm.position.y) * across / paper);
  const UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_CENTER | (wm.rtl ? 256u : 0u));
  const COLORREF oldColour = SetTextColor(dc, colour ? wm.colour : Grey(wm.colour));
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &cell, wm.text, UINT(n), nullptr);
  SetTextColor(dc, oldColour);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
}

// A picture file read whole, when it is a bitmap file that fits its size.
std::vector<BYTE> ReadPicture(const char* path) {
  constexpr DWORD kLargest = 32u << 20;
  std::vector<BYTE> bytes;
  const HFILE f = ui16::OpenFile16(path, ui16::kReadAccess, 0, nullptr, ui16::kOpenExisting, 0, nullptr);
  if (f == HFILE_ERROR) return bytes;
  const DWORD size = ui16::FileSize16(f, nullptr);
  DWORD done = 0;
  // A size of -1 reports a failure. The upper limit keeps a huge file from being loaded for a
  // preview.
  if (size != DWORD(-1) && size <= kLargest) {
    bytes.resize(size);
    if (!ui16::ReadFile16(f, bytes.data(), size, &done, nullptr) || done != size) bytes.clear();
  }
  ui16::CloseFile16(f);
  // Every failure ends in an empty vector. After a failed read the vector is empty here too, and
  // PackedPictureFits refuses it for its size.
  if (!PackedPictureFits(bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

// A picture watermark: the picture at its size on the page, scaled to the
// cell, centred there and moved by its position, clipped to the cell.
void PictureWatermark(HDC dc, const RECT& cell, const PREVIEW_WATERMARK& wm, const Page& pg) {
  // The file is read again on each call, so a grid with the watermark in every cell reads it once
  // per cell.
  const std::vector<BYTE> bytes = ReadPicture(wm.picture);
  if (bytes.empty()) return;
  HBITMAP picture = PackedPictureBitmap(dc, bytes.data());
  if (!picture) return;
  BITMAP b{};
  GetObjectA(picture, sizeof b, &b);
  const int across = cell.right - cell.left;
  const LONG paper = across <= cell.bottom - cell.top ? std::min(pg.width, pg.length) : std::max(pg.width, pg.length);
  LONG w = wm.width, h = wm.height;
  // Without a stated size the picture takes a third of the paper's width and keeps its
  // proportions: 300 by 200 pixels on a paper of 21000 become 7000 by 4666.
  if (w <= 0 || h <= 0) {
    w = paper / 3;
    h = LONG(int64_t(w) * b.bmHeight / std::max<LONG>(1, b.bmWidth));
  }
  // The divisor is positive because DrawPreviewInto refuses pages with a side of zero or less.
  const int pw = int(int64_t(w) * across / paper), ph = int(int64_t(h) * across / paper);
  const int cx = (cell.left + cell.right) / 2 + int(int64_t(wm.position.x) * across / paper);
  const int cy = (cell.top + cell.bottom) / 2 - int(int64_t(wm.position.y) * across / paper);
  // The far edges are counted from the near ones, so an odd size loses no pixel: a width of 5 runs
  // from cx - 2 to cx + 3.
  RECT to{cx - pw / 2, cy - ph / 2, cx - pw / 2 + pw, cy - ph / 2 + ph};
  RECT from{0, 0, b.bmWidth, b.bmHeight};
  if (pw > 0 && ph > 0 && ClipStretchRect(&from, &to, cell)) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    // Ink over the page: white parts of the picture leave the cell as it is.
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, mem, from.left, from.top,
               from.right - from.left, from.bottom - from.top, SRCAND);
    // The picture has to leave the memory context before DeleteObject below can free it.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  DeleteObject(picture);
}

// An empty cell is skipped, which can happen when borders and insets use up a small one. Kinds
// other than 1 and 2 draw nothing.
void Watermark(HDC dc, const RECT& cell, const PAGEPREVIEW* pv, const Page& pg, PREVIEW_OBJECTS* o) {
  const PREVIEW_WATERMARK* wm = pv->lpWatermark;
  if (!wm || cell.right <= cell.left || cell.bottom <= cell.top) return;
  if (wm->kind == 1) TextWatermark(dc, cell, *wm, pg, pv->bColour != 0, o);
  if (wm->kind == 2) PictureWatermark(dc, cell, *wm, pg);
}

// Creates only what is still missing, so repeated drawing is cheap. The bitmap is replaced only
// when it is too small; a smaller control uses its upper left part.
bool EnsureObjects(HDC like, int width, int height, PREVIEW_OBJECTS* o) {
  if (!o->hdcPreview) o->hdcPreview = CreateCompatibleDC(like);
  if (!o->hdcPreview) return false;
  if (!o->hBitmap || o->bitmapWidth < width || o->bitmapHeight < height) {
    if (o->hBitmap) {
      // A bitmap cannot be deleted while selected, so the context's first bitmap goes back in
      // before.
      SelectObject(o->hdcPreview, o->hOldBitmap);
      DeleteObject(o->hBitmap);
    }
    // Made to match the target context: a new memory context holds a monochrome bitmap, and
    // matching that would lose the colours.
    o->hBitmap = CreateCompatibleBitmap(like, width, height);
    if (!o->hBitmap) return false;
    o->bitmapWidth = width;
    o->bitmapHeight = height;
    o->hOldBitmap = SelectObject(o->hdcPreview, o->hBitmap);
    SetBkMode(o->hdcPreview, TRANSPARENT);
  }
  if (!o->hBrush3DFACE) o->hBrush3DFACE = GetSysColorBrush(COLOR_3DFACE);
  if (!o->hPen3DFACE) o->hPen3DFACE = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_3DFACE));
  if (!o->hPenBlack) o->hPenBlack = CreatePen(PS_SOLID, 0, kBlack);
  if (!o->hPenGrey) o->hPenGrey = CreatePen(PS_SOLID, 0, kMediumGrey);
  if (!o->hPenDot) o->hPenDot = CreatePen(PS_DOT, 0, kBlack);
  return true;
}

}  // namespace

// Cuts the target to the clip rectangle and the source by the same share. With a source 100 wide
// and a target 50 wide, cutting 10 pixels off the target's left takes 20 off the source. False
// means that nothing is left to draw; the rectangles may have been changed by then.
bool ClipStretchRect(RECT* src, RECT* dst, const RECT& clip) {
  // The sizes are taken before any edge moves, so all four cuts use the original scale.
  const LONG dw = dst->right - dst->left, dh = dst->bottom - dst->top;
  const LONG sw = src->right - src->left, sh = src->bottom - src->top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  if (dst->left < clip.left) src->left += LONG(int64_t(clip.left - dst->left) * sw / dw), dst->left = clip.left;
  if (dst->right > clip.right) src->right -= LONG(int64_t(dst->right - clip.right) * sw / dw), dst->right = clip.right;
  if (dst->top < clip.top) src->top += LONG(int64_t(clip.top - dst->top) * sh / dh), dst->top = clip.top;
  if (dst->bottom > clip.bottom)
    src->bottom -= LONG(int64_t(dst->bottom - clip.bottom) * sh / dh), dst->bottom = clip.bottom;
  return dst->right > dst->left && dst->bottom > dst->top && src->right > src->left && src->bottom > src->top;
}

void DrawPreviewInto(HDC dc, const RECT& area, const PAGEPREVIEW* pv, const PREVIEW_MODEL* model,
                     PREVIEW_OBJECTS* o) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The paper sides become divisors further down, so zero or negative ones must not get past this
  // line.
  if (!dc || !pv || !o || width <= 0 || height <= 0 || pv->lWidth <= 0 || pv->lLength <= 0) return;
  if (!EnsureObjects(dc, width, height, o)) return;
  HDC m = o->hdcPreview;

  // The zoom and the target.
  int zoom = pv->sZoom > 0 ? pv->sZoom : 100;
  LONG tw = pv->lTargetWidth, tl = pv->lTargetLength;
  // Without a usable target the page is its own target and fills the sheet at zoom 100.
  if (tw <= 0 || tl <= 0) tw = pv->lWidth, tl = pv->lLength;
  if (pv->bFitToTarget && (tw != pv->lWidth || tl != pv->lLength))
    zoom = PreviewFitZoom(pv->lWidth, pv->lLength, tw, tl);
  // The limited copies only shape the sheet. The page's share of it is still computed from the
  // full target size.
  LONG cw = tw, cl = tl;
  PreviewClampTarget(&cw, &cl);

  // The letter of the sample document.
  const char* sample = model && model->sample ? model->sample : "M";
  // Only a sample of exactly one character brings the full sample document; a longer one is
  // printed as plain text in the middle of the page.
  const char* letter = std::strlen(sample) == 1 ? sample : nullptr;

  // The control in button face, made square.
  const RECT whole{0, 0, width, height};
  FillRect(m, &whole, o->hBrush3DFACE);
  RECT square = whole;
  if (width > height) {
    square.left = (width - height) / 2;
    square.right = square.left + height;
  } else if (height > width) {
    // A control higher than wide has its square at the bottom unless vertical centring is asked
    // for.
    square.top = pv->bCentreVertically ? (height - width) / 2 : height - width;
    square.bottom = square.top + width;
  }

  // The sheet (the target paper) and the page area on it.
  RECT sheet = square;
  // The device's largest paper, each side at most the longest drawn.
  const LONG refWidth = pv->bFitToDevice && model ? std::min<LONG>(model->lMaxWidth * 10, PREVIEW_LONGEST) : 0;
  const LONG refLength = pv->bFitToDevice && model ? std::min<LONG>(model->lMaxLength * 10, PREVIEW_LONGEST) : 0;
  // Leaving here needs no clean-up, as nothing has been selected into the kept context yet. The
  // target stays unpainted.
  if (!FitSheetInSquare(&sheet, cw, cl, pv->sOrientation, pv->sPagesPerSheet, pv->bCentreVertically, refWidth,
                        refLength))
    return;
  const int sw = sheet.right - sheet.left, sh = sheet.bottom - sheet.top;
  const bool wide = sw > sh;
  // Long side to long side: the page's share of each side of the sheet.
  const LONG paperLong = std::max(pv->lWidth, pv->lLength), paperShort = std::min(pv->lWidth, pv->lLength);
  const LONG targetLong = std::max(tw, tl), targetShort = std::min(tw, tl);
  // With a sheet side of 200 pixels, a target of 29700 and a page of 21000 at zoom 100, the page
  // gets 200 * 21000 / 29700 = 141 pixels.
  const int longPixels = int(int64_t(std::max(sw, sh)) * paperLong * zoom / (int64_t(targetLong) * 100));
  const int shortPixels = int(int64_t(std::min(sw, sh)) * paperShort * zoom / (int64_t(targetShort) * 100));
  const int pw = wide ? longPixels : shortPixels, ph = wide ? shortPixels : longPixels;
  Page pg{};
  pg.zoom = zoom;
  pg.width = wide ? paperLong : paperShort;
  pg.length = wide ? paperShort : paperLong;
  // Above zoom 100 the page can be larger than the sheet. The offset is then negative, and a
  // centred page sticks out evenly on both sides.
  pg.area.left = pv->bNotCentred ? sheet.left : sheet.left + (sw - pw) / 2;
  pg.area.top = pv->bNotCentred ? sheet.top : sheet.top + (sh - ph) / 2;
  pg.area.right = pg.area.left + pw;
  pg.area.bottom = pg.area.top + ph;

  HGDIOBJ oldBrush = SelectObject(m, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(m, o->hPenBlack);
  Rectangle(m, sheet.left, sheet.top, sheet.right, sheet.bottom);
  // Holds an oversized page inside the sheet. The context outlives this call, so the region has to
  // be removed again before the end.
  IntersectClipRect(m, sheet.left, sheet.top, sheet.right, sheet.bottom);

  int columns = 1, rows = 1, gap = 0;
  const int pps = pv->sPagesPerSheet;
  const bool grid = PreviewGrid(pps, wide, &columns, &rows, &gap);
  if (!grid) {
    if (letter || pv->bEnvelope) SampleDocument(m, pg, pv, letter, o);
    const RECT cell{pg.area.left + 1, pg.area.top + 1, pg.area.right - 1, pg.area.bottom - 1};
    // A watermark takes the place of a longer sample text, so the two never overlap.
    if (pv->lpWatermark) {
      Watermark(m, cell, pv, pg, o);
    } else if (!letter && sample[0]) {
      HGDIOBJ oldFont = SelectObject(m, KeptFont(&o->hFontLabel, &o->labelHeight, std::max(6, ph / 8)));
      CentredText(m, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, sample);
      SelectObject(m, oldFont);
    }
  } else {
    // The division drops the remainder: 100 pixels in 3 columns give cells of 33, with 1 pixel
    // left at the right edge.
    const int cellW = pw / columns, cellH = ph / rows;
    if (!pv->bBorders) {
      SelectObject(m, o->hPenDot);
      for (int c = 1; c < columns; ++c)
        Line(m, pg.area.left + c * cellW, pg.area.top, pg.area.left + c * cellW, pg.area.bottom);
      for (int r = 1; r < rows; ++r)
        Line(m, pg.area.left, pg.area.top + r * cellH, pg.area.right, pg.area.top + r * cellH);
      SelectObject(m, o->hPenBlack);
    }
    // The label font stays selected through the whole loop. This works because the watermark
    // functions select their own font and then put this one back.
    HGDIOBJ oldFont = SelectObject(m, KeptFont(&o->hFontLabel, &o->labelHeight,
                                               std::max(6, std::min(cellW, cellH) * 3 / 5)));
    for (int cell = 0; cell < columns * rows; ++cell) {
      // Cells are counted row by row: with 3 columns, cell 4 is row 1, column 1. The page number
      // in a cell comes from PreviewLabel, not from this index.
      const int r = cell / columns, c = cell % columns;
      RECT box{pg.area.left + c * cellW, pg.area.top + r * cellH, pg.area.left + (c + 1) * cellW,
               pg.area.top + (r + 1) * cellH};
      if (pv->bBorders) {
        InflateRect(&box, -gap, -gap);
        // A page larger than the sheet would lose its outer frame lines to the clipping, so the
        // frame is drawn at the sheet's edge instead.
        IntersectRect(&box, &box, &sheet);
        // Without a fill the frame leaves what lies under it; the white brush is selected again
        // straight after.
        SelectObject(m, GetStockObject(NULL_BRUSH));
        Rectangle(m, box.left, box.top, box.right, box.bottom);
        SelectObject(m, GetStockObject(WHITE_BRUSH));
      }
      InflateRect(&box, -1, -1);
      char label[4];
      PreviewLabel(pps, pv->sPageOrder, wide, cell, label);
      // The second character is tested too, so that labels such as "10" do not pass as the first
      // page.
      const bool first = label[0] == '1' && label[1] == 0;
      const bool firstBooklet = label[0] == 'A';
      if (!pv->bFirstPageOnly || first || firstBooklet) Watermark(m, box, pv, pg, o);
      // Drawn after the watermark, so the label stays readable on top of it.
      CentredText(m, (box.left + box.right) / 2, (box.top + box.bottom) / 2, label);
    }
    SelectObject(m, oldFont);
  }

  // Poster tiles across the sheet.
  if (pv->sPoster > 1 && pps != PREVIEW_BOOKLET) {
    for (int i = 1; i < pv->sPoster; ++i) {
      // Each line is computed from the full side, so rounding errors do not add up: 100 pixels in
      // 3 tiles give lines at 33 and 66.
      const int x = sheet.left + sw * i / pv->sPoster, y = sheet.top + sh * i / pv->sPoster;
      Line(m, x, sheet.top, x, sheet.bottom);
      Line(m, sheet.left, y, sheet.right, y);
    }
  }
  // With the clipping removed, the outline is drawn once more without a fill, since the page
  // contents may have covered it.
  SelectClipRgn(m, nullptr);
  SelectObject(m, GetStockObject(NULL_BRUSH));
  Rectangle(m, sheet.left, sheet.top, sheet.right, sheet.bottom);
  // The stock brush and the kept pen must not stay selected, or a later FreePreviewDrawing would
  // meet a pen still in use.
  SelectObject(m, oldPen);
  SelectObject(m, oldBrush);

  if (pv->bRotate) {
    // Both axes reversed: the picture turned by 180 degrees.
    StretchBlt(dc, area.left + width, area.top + height, -width, -height, m, 0, 0, width, height, SRCCOPY);
  } else {
    BitBlt(dc, area.left, area.top, width, height, m, 0, 0, SRCCOPY);
  }
}

void DrawPagePreview(HWND page, HDC dc, const PAGEPREVIEW* pv, const PREVIEW_MODEL* model, PREVIEW_OBJECTS* o) {
  if (!pv) return;
  HWND control = GetDlgItem(page, pv->sControl);
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return;
  // The window rectangle is in screen coordinates. Its two corners are converted as two points
  // into those of the page, where the device context draws.
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  DrawPreviewInto(dc, r, pv, model, o);
}

void FreePreviewDrawing(PREVIEW_OBJECTS* o) {
  if (!o) return;
  if (o->hdcPreview) {
    // The bitmap is released from the context, and the context deleted, before the loop below
    // deletes the objects; GDI does not free a bitmap that is still selected.
    if (o->hOldBitmap) SelectObject(o->hdcPreview, o->hOldBitmap);
    DeleteDC(o->hdcPreview);
  }
  for (HGDIOBJ object : {HGDIOBJ(o->hBitmap), HGDIOBJ(o->hPen3DFACE), HGDIOBJ(o->hPenBlack), HGDIOBJ(o->hPenGrey),
                         HGDIOBJ(o->hPenDot), HGDIOBJ(o->hFontLetter), HGDIOBJ(o->hFontLabel),
                         HGDIOBJ(o->hFontWatermark)})
    if (object) DeleteObject(object);
  *o = PREVIEW_OBJECTS{};  // the face brush is the system's
}
