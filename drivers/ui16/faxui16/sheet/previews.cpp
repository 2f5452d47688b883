// The pictures of the pages (previews.h), drawn through the GDI layer.
#include "previews.h"

#include <cstring>
#include <vector>

#include "sheet.h"
#include "ui16/fixmath.h"
#include "ui16/page_preview.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/memory.h"
#include "win/paint.h"
#include "win/strings.h"

namespace {

// Draws the page layout, the packed pictures, the colour samples and the watermark, keeping
// reusable GDI objects in the prompt. The memory context, pens, bitmaps and watermark font are
// made at first use and reused by later paints until FreePreviewObjects releases them.
// DisplayLayout composes in the memory context and copies the result to the screen in one step;
// DisplayDIB borrows the same context for its own bitmap and must put the previous one back.
// Objects have to be deselected before they can be deleted, which sets the order of most clean-up
// steps.
constexpr SHORT kLetter = 1, kLegal = 5, kA4 = 9;
constexpr int kSampleDocPortrait = 3901, kSampleDocLandscape = 3902;
constexpr int kScaledPortrait = 3904, kScaledLandscape = 3906;
constexpr int kMarkLong = 133, kMarkShort = 103;  // the part of a scaled mark used
constexpr UINT kAlignBaselineCentre = TA_BASELINE | TA_CENTER;  // 30
constexpr UINT kRtlReading = 256;

// A control's rectangle in the dialog's client coordinates.
HDC EnsureMemoryDC(PROMPT* p, HDC like) {
  // Kept in the prompt after the first call. A failed creation leaves null, so the next paint
  // tries again.
  if (!p->hdcMem) p->hdcMem = CreateCompatibleDC(like);
  return p->hdcMem;
}

HPEN BlackPen(PROMPT* p) {
  // A width of 0 gives a line one pixel wide in any mapping mode.
  if (!p->hPenBlack) p->hPenBlack = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  return p->hPenBlack;
}

HBITMAP Loaded(PROMPT* p, HBITMAP& slot, int id) {
  // The slot is a reference to the prompt's own field, so the loaded bitmap is kept there and
  // freed with the others. A failed load leaves it null.
  if (!slot) slot = LoadBitmapA(p->hResource, MAKEINTRESOURCEA(id));
  return slot;
}

// Stretches part of a bitmap over an area of `dc`.
void StretchPart(HDC dc, const RECT& to, HBITMAP bitmap, int srcX, int srcW, int srcH, DWORD rop) {
  HDC src = CreateCompatibleDC(dc);
  if (!src) return;
  HGDIOBJ old = SelectObject(src, bitmap);
  StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, src, srcX, 0, srcW, srcH, rop);
  // The bitmap must leave this context before the context goes, since a bitmap can be selected
  // into one context at a time and the callers use it again.
  SelectObject(src, old);
  DeleteDC(src);
}

BITMAP SizeOf(HBITMAP bitmap) {
  // Stays all zero if the object cannot be read, which gives callers a size of 0.
  BITMAP b{};
  GetObjectA(bitmap, sizeof b, &b);
  return b;
}

}  // namespace

void xform(const POINT* in, POINT* out, SHORT angle) {
  const int32_t s = Sine(angle), c = Cosine(angle);
  // Both inputs are read before anything is written, so `in` and `out` may be the same point.
  const int32_t x = int32_t(in->x), y = int32_t(in->y);
  // Sine and cosine are scaled by 10000. A quarter turn (sine 10000, cosine 0) takes (0, 10) to
  // (-10, 0). The products are 32 bits wide, so the coordinates must stay small, with |x| + |y|
  // below about 214000; the division drops the fraction.
  out->x = (x * c - s * y) / 10000;
  out->y = (c * y + s * x) / 10000;
}

SHORT AdjustRect(const QLDEVMODE*, RECT* r, LONG width, LONG length, const LAYOUT* layout) {
  const LONG reference = layout->bProportional ? LAYOUT_REFERENCE_LENGTH : 0;
  const SHORT o = FitSheetInSquare(r, width, length, layout->sOrientation, layout->sPPS, layout->bCenter, reference,
                                   reference);
  // 0 means no sheet could be fitted, and DisplayLayout then draws the background alone.
  if (!o) return 0;
  // Takes a tenth off every side: a sheet of 100 by 140 loses 10 and 14 per side and ends as 80 by
  // 112.
  const LONG mx = (r->right - r->left) / 10, my = (r->bottom - r->top) / 10;
  r->left += mx;
  r->right -= mx;
  r->top += my;
  r->bottom -= my;
  return o;
}

void DrawSampleDOC(HDC hdcMem, POINT tl, POINT br, SHORT orientation, PROMPT* p) {
  const bool portrait = orientation == 1;
  HBITMAP sample = portrait ? Loaded(p, p->hSAMPLEDOCPM, kSampleDocPortrait)
                            : Loaded(p, p->hSAMPLEDOCLM, kSampleDocLandscape);
  if (sample) {
    const BITMAP b = SizeOf(sample);
    // One pixel inside the sheet, so the sample does not cover the frame DisplayLayout has drawn.
    const RECT inside{tl.x + 1, tl.y + 1, br.x - 1, br.y - 1};
    StretchPart(hdcMem, inside, sample, 0, b.bmWidth, b.bmHeight, SRCCOPY);
  }
  // Without a working copy the paper counts as A4, which gets no mark.
  const SHORT paper = p->ZRB_lpDM ? p->ZRB_lpDM->dmPaperSize : kA4;
  if (paper == kLetter || paper == kLegal || paper == kA4) return;
  // Sent scaled to A4: the mask (right half) cuts the mark out, the
  // picture (left half) fills it in.
  HBITMAP mark = portrait ? Loaded(p, p->hPSMALLSCAL, kScaledPortrait) : Loaded(p, p->hLSMALLSCAL, kScaledLandscape);
  if (!mark) return;
  const int w = portrait ? kMarkShort : kMarkLong, h = portrait ? kMarkLong : kMarkShort;
  // Overhangs the sheet by 1 pixel at the left and top and by 5 at the right and bottom: a sheet
  // from 10 to 50 gives an area from 9 to 55.
  const RECT area{tl.x - 1, tl.y - 1, tl.x - 1 + (br.x - tl.x) + 6, tl.y - 1 + (br.y - tl.y) + 6};
  // The AND must come first: it blackens the mark's shape, and the XOR below then puts the
  // picture's colours on that black. Black parts of the picture leave the sheet as it is.
  StretchPart(hdcMem, area, mark, SizeOf(mark).bmWidth / 2, w, h, SRCAND);
  StretchPart(hdcMem, area, mark, 0, w, h, SRCINVERT);
}

void DisplayLayout(HWND hDlg, HDC hdc, PROMPT* p, const LAYOUT* layout) {
  RECT control;
  if (!p || !layout || !hdc || !ControlRect(hDlg, layout->sICLayout, &control)) return;
  const LONG cw = control.right - control.left, ch = control.bottom - control.top;
  if (cw <= 0 || ch <= 0) return;
  // The bitmap is made once, at the control's size then.
  if (!EnsureMemoryDC(p, hdc)) return;
  // Tested apart from the context, because DisplayDIB may have created the context without this
  // bitmap.
  if (!p->hBitmap) {
    // Made to match the screen context: a new memory context holds a monochrome bitmap, and one
    // made to match that would have no colours.
    p->hBitmap = CreateCompatibleBitmap(hdc, cw, ch);
    if (!p->hBitmap) return;
    // The context's original bitmap is kept so that FreePreviewObjects can select it back.
    p->hOldBitmap = SelectObject(p->hdcMem, p->hBitmap);
    SetBkMode(p->hdcMem, TRANSPARENT);
  }
  // Drawing uses the bitmap's own size, since the control may have been resized since it was made.
  const BITMAP size = SizeOf(p->hBitmap);
  if (!p->hBrush3DFACE) p->hBrush3DFACE = GetSysColorBrush(COLOR_3DFACE);
  if (!p->hPen3DFACE) p->hPen3DFACE = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
  const RECT whole{0, 0, size.bmWidth, size.bmHeight};
  // The bitmap keeps the last drawing, so it is cleared in full before each new one.
  FillRect(p->hdcMem, &whole, p->hBrush3DFACE);

  RECT sheet = control;
  // Cuts the control down to a square: at 200 by 120 the left edge moves in by 40 and the width
  // becomes 120.
  if (cw > ch) {
    sheet.left = control.left + (cw - ch) / 2;
    sheet.right = sheet.left + ch;
  } else if (ch > cw) {
    // In a tall control the square sits in the middle, or at the bottom when the layout is not
    // centred.
    sheet.top = layout->bCenter ? control.top + (ch - cw) / 2 : control.bottom - cw;
    sheet.bottom = sheet.top + cw;
  }
  const SHORT orientation = AdjustRect(p->lpQLDM, &sheet, layout->lWidth, layout->lLength, layout);
  if (orientation) {
    // From dialog coordinates to those of the bitmap, whose origin is the control's corner, and 5
    // pixels up.
    OffsetRect(&sheet, -control.left, -control.top - 5);
    HGDIOBJ oldBrush = SelectObject(p->hdcMem, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(p->hdcMem, BlackPen(p));
    Rectangle(p->hdcMem, sheet.left, sheet.top, sheet.right, sheet.bottom);
    SelectObject(p->hdcMem, oldPen);
    SelectObject(p->hdcMem, oldBrush);
    DrawSampleDOC(p->hdcMem, POINT{sheet.left, sheet.top}, POINT{sheet.right, sheet.bottom}, orientation, p);
  }
  BitBlt(hdc, control.left, control.top, size.bmWidth, size.bmHeight, p->hdcMem, 0, 0, SRCCOPY);
}

void DisplayDIB(HWND hDlg, HDC hdc, int id, PROMPT* p, const void* picture) {
  TraceEnter("DisplayDIB");
  if (!picture) {
    Tracef(0, "   NULL DIB pointer\n");
    TraceLeave("DisplayDIB");
    return;
  }
  // Recognised by address: these two pictures have their bitmaps kept in the prompt, while any
  // other is converted again for each call.
  const bool logo = picture == p->lpLogoDIB, device = picture == p->lpPrinterDIB;
  HBITMAP bitmap = logo ? p->hBitmapLogo : device ? p->hBitmapPrinter : nullptr;
  if (!bitmap) {
    // The picture comes from the model file: its headers must fit its block.
    const size_t size = GlobalSize(GlobalHandle(picture));
    if (!PackedPictureFits(picture, size)) {
      Tracef(0, "ERROR: The picture does not fit its block.\n");
      TraceLeave("DisplayDIB");
      return;
    }
    bitmap = PackedPictureBitmap(hdc, picture);
    if (!bitmap) {
      Tracef(0, "ERROR: CreateDIBitmap() failed\n");
      TraceLeave("DisplayDIB");
      return;
    }
  }
  RECT control;
  HDC mem = EnsureMemoryDC(p, hdc);
  if (!mem) Tracef(1, "ERROR: CreateCompatibleDC() failed.  error=%d\n", GetLastError());
  if (mem && ControlRect(hDlg, id, &control)) {
    // Both contexts need the same mapping mode, or the copy below would stretch or shrink the
    // picture.
    SetMapMode(mem, GetMapMode(hdc));
    HGDIOBJ old = SelectObject(mem, bitmap);
    const BITMAP b = SizeOf(bitmap);
    // A size in logical units: the difference of two converted corners
    // (a point alone would take the context's origin with it).
    POINT corners[2] = {{0, 0}, {b.bmWidth, b.bmHeight}};
    DPtoLP(hdc, corners, 2);
    const LONG w = corners[1].x - corners[0].x, h = corners[1].y - corners[0].y;
    // Centres the picture: one 60 wide in a control 100 wide starts 20 from its left edge.
    const LONG x = control.left + ((control.right - control.left) - w) / 2;
    const LONG y = control.top + ((control.bottom - control.top) - h) / 2;
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
  }
  // Done even when nothing was drawn, so that the bitmap is either kept by the prompt or deleted.
  if (logo) {
    p->hBitmapLogo = bitmap;
  } else if (device) {
    p->hBitmapPrinter = bitmap;
  } else {
    DeleteObject(bitmap);
  }
  TraceLeave("DisplayDIB");
}

void DisplayColor(HWND, HDC hdc, PROMPT* p, const RECT* r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  HGDIOBJ oldPen = SelectObject(hdc, BlackPen(p));
  Rectangle(hdc, r->left, r->top, r->right, r->bottom);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  // The brush is made for this call and can go once the old one is selected back; the black pen
  // stays with the prompt.
  DeleteObject(brush);
}

void DisplayWatermark(HWND, HDC hdc, PROMPT* p, const WATERMARK* wm, const RECT* r) {
  if (!wm || !r) return;
  static_assert(sizeof p->LayoutWatermark == sizeof(WATERMARK));
  // The font is rebuilt when any byte of the watermark differs, so a new text or colour also
  // causes it. The copy in LayoutWatermark describes the font now held.
  if (!p->hFontWM || std::memcmp(p->LayoutWatermark, wm, sizeof *wm) != 0) {
    if (p->hFontWM) DeleteObject(p->hFontWM);
    LOGFONT lf{};
    // The smaller of the two sizes keeps the copy within both arrays, and lstrcpyn terminates the
    // name even when it cuts it.
    lstrcpyn(lf.lfFaceName, wm->tcWMFace, int(std::min(sizeof lf.lfFaceName, sizeof wm->tcWMFace)));
    lf.lfWeight = wm->bWMBold ? 700 : 400;
    lf.lfCharSet = wm->ucWMCharSet;
    lf.lfItalic = wm->bWMItalic ? 1 : 0;
    lf.lfHeight = wm->sWMPtSize;
    lf.lfEscapement = wm->sWMAngle;
    p->hFontWM = CreateFontIndirectA(&lf);
    if (!p->hFontWM) {
      Tracef(1, "ERROR: CreateFontIndirect(0) failed.  error=%d\n", GetLastError());
      std::memset(p->LayoutWatermark, 0, sizeof p->LayoutWatermark);
      return;
    }
    std::memcpy(p->LayoutWatermark, wm, sizeof *wm);
  }
  // Bounded by the array, so a text that fills it without a terminator is handled too.
  const int length = int(strnlen(wm->tcWMString, sizeof wm->tcWMString));
  HGDIOBJ oldFont = SelectObject(hdc, p->hFontWM);
  SIZE extent{};
  GetTextExtentPointA(hdc, wm->tcWMString, length, &extent);
  // The text is drawn from its baseline, so a quarter of its height moves it down to look centred.
  // With a height of 40 and no angle, y grows by 10; at a quarter turn the shift becomes 10 to the
  // right, because x subtracts the turned value.
  POINT up{0, extent.cy / 4}, turned{};
  xform(&up, &turned, wm->sWMAngle);
  const UINT oldAlign = SetTextAlign(hdc, kAlignBaselineCentre | (wm->bRTL ? kRtlReading : 0));
  const COLORREF oldColour = SetTextColor(hdc, wm->ulWMColor);
  const LONG x = (r->left + r->right) / 2 - turned.x + wm->ptlWMPosition.x;
  // A positive watermark position moves the text up, against the direction of the screen's y axis.
  const LONG y = (r->top + r->bottom) / 2 + turned.y - wm->ptlWMPosition.y;
  ExtTextOutA(hdc, x, y, ETO_CLIPPED, r, wm->tcWMString, UINT(length), nullptr);
  SetTextColor(hdc, oldColour);
  SetTextAlign(hdc, oldAlign);
  SelectObject(hdc, oldFont);
}

void FreePreviewObjects(PROMPT* p) {
  if (p->hdcMem) {
    // Selecting the original bitmap back releases p->hBitmap; the loop below could not delete it
    // while it was still selected.
    if (p->hOldBitmap) SelectObject(p->hdcMem, p->hOldBitmap);
    DeleteDC(p->hdcMem);
  }
  p->hdcMem = nullptr;
  // Slots are cleared after deletion, so a second call finds nothing to free and a later paint
  // creates the objects afresh.
  for (HGDIOBJ* object :
       {reinterpret_cast<HGDIOBJ*>(&p->hBitmap), reinterpret_cast<HGDIOBJ*>(&p->hPen3DFACE),
        reinterpret_cast<HGDIOBJ*>(&p->hPenBlack), reinterpret_cast<HGDIOBJ*>(&p->hBitmapLogo),
        reinterpret_cast<HGDIOBJ*>(&p->hBitmapPrinter), reinterpret_cast<HGDIOBJ*>(&p->hSAMPLEDOCPM),
        reinterpret_cast<HGDIOBJ*>(&p->hSAMPLEDOCLM), reinterpret_cast<HGDIOBJ*>(&p->hPSMALLSCAL),
        reinterpret_cast<HGDIOBJ*>(&p->hLSMALLSCAL), reinterpret_cast<HGDIOBJ*>(&p->hFontWM)}) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
  }
  p->hBrush3DFACE = nullptr;  // the system's brush
}
