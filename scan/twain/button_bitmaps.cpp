// The owner-drawn buttons' pictures: the settings dialog's adjustment
// buttons and the Curves dialog's tools, each drawn from its bitmap (the
// next one while pressed, or for the tool of the current curve kind).
#include "adjust_dialogs.h"
#include "adjust_settings.h"
#include "scan_dialog_state.h"
#include "scan_tooltip.h"
#include "win/gdi.h"
#include "win/images.h"

namespace {

struct ButtonPicture {
  UINT id;
  int bitmap;
  int kind;  // the curve kind the button stands for (-1: none)
};
constexpr ButtonPicture kPictures[] = {{753, 641, -1}, {754, 645, -1}, {755, 650, -1}, {756, 660, -1},
                                       {757, 665, -1}, {758, 670, -1}, {881, 652, -1}, {882, 654, 1},
                                       {883, 656, 3},  {884, 650, 0}};
constexpr UINT kSmallButtons[] = {720, 734};
constexpr int kSmallBitmap = 675, kSmallSize = 20, kBitmapSize = 32;

// Bitmap `id` stretched over `r` (left out when it cannot be loaded).
void Stretch(HDC dc, int id, int size, const RECT& r) {
  HBITMAP bitmap = LoadBitmapA(SourceInstance(), MAKEINTRESOURCE(id));
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, size, size, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

}  // namespace

void DrawButtonBitmap(HWND, const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON || !(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  if (pressed) {
    // A press ends the tooltip that may be shown over the button.
    Tooltip().buttonDown = true;
    RemoveTooltip();
  }
  for (UINT id : kSmallButtons)
    if (item.CtlID == id) return Stretch(item.hDC, kSmallBitmap + (pressed ? 1 : 0), kSmallSize, item.rcItem);
  for (const ButtonPicture& p : kPictures) {
    if (p.id != item.CtlID) continue;
    const bool current = p.kind >= 0 && Adjustments().curveKind == p.kind;
    Stretch(item.hDC, p.bitmap + (pressed || current ? 1 : 0), kBitmapSize, item.rcItem);
    return;
  }
}
