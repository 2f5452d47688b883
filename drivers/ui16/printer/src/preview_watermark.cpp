// The preview's view of a watermark record (ui16/preview_watermark.h).
#include "ui16/preview_watermark.h"

#include <cstdint>
#include <cstring>

#include "win/strings.h"

PREVIEW_WATERMARK PreviewWatermarkOf(const watermark& w, bool greyText) {
  PREVIEW_WATERMARK v;
  v.kind = w.ulWMType == WM_KIND_IMAGE ? 2 : w.ulWMType == WM_KIND_TEXT ? 1 : 0;
  lstrcpyn(v.text, w.tcWMString, int(sizeof v.text));
  v.angle = w.sWMAngle;
  v.position = w.ptlWMPosition;
  if (v.kind == 2) {
    // The rendered file's pixels at its resolution, or the picture as the
    // preview sizes it when none is rendered yet.
    if (w.tcMonoName[0] && w.sWMResolution > 0 && w.lWidth > 0 && w.lHeight > 0) {
      v.width = LONG(int64_t(w.lWidth) * 2540 / w.sWMResolution);
      v.height = LONG(int64_t(w.lHeight) * 2540 / w.sWMResolution);
    }
    lstrcpyn(v.picture, w.tcMonoName[0] ? w.tcMonoName : w.tcImageName, int(sizeof v.picture));
    return v;
  }
  lstrcpyn(v.face, w.tcWMFace, int(sizeof v.face));
  v.charSet = w.ucWMCharSet;
  v.bold = w.bWMBold != 0;
  v.italic = w.bWMItalic != 0;
  v.outline = w.bOutline != 0;
  v.rtl = w.bRTL != 0;
  v.pointSize = w.sWMPtSize;
  v.colour = w.ulWMColor & 0x00FFFFFF;
  if (greyText) {
    const DWORD c = v.colour;
    const BYTE g = BYTE((GetRValue(c) * 74 + GetGValue(c) * 155 + GetBValue(c) * 27) / 256);
    v.colour = RGB(g, g, g);
  }
  return v;
}
