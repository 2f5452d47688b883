// The layout preview of the pages: the sheet's settings drawn by the
// layout preview of ui16base (ui16/page_preview.h), with the chosen
// watermark, the model's sample string and the device's largest paper.
#include "sheet.h"
#include "summary.h"
#include "ui16/caps.h"
#include "ui16/page_preview.h"
#include "ui16/preview_watermark.h"
#include "ui16/sheet_controls.h"
#include "ui16/xpi.h"

void DrawLayoutPreview(HWND hDlg, HDC hdc, PROMPT* p, const LAYOUTSETTINGS& s) {
  if (!p) return;
  PAGEPREVIEW pv;
  pv.lWidth = s.width;
  pv.lLength = s.length;
  pv.sOrientation = s.orientation;
  pv.bRotate = s.rotate180 ? 1 : 0;
  pv.sPagesPerSheet = SHORT(s.pagesPerSheet);
  pv.sPageOrder = s.pageOrder;
  const QLDEVMODE* shown = p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM;
  pv.sPoster = shown ? shown->gui.sPosterGrowth : 0;
  pv.bBorders = s.borders ? 1 : 0;
  PREVIEW_WATERMARK wm;
  const WATERMARKSHEET& list = p->watermarks;
  if (list.lpWatermarks && s.watermark >= 0 && s.watermark < list.sNumWatermarks) {
    wm = PreviewWatermarkOf(list.lpWatermarks[s.watermark], s.colourDevice && !s.colour);
    pv.lpWatermark = &wm;
  }
  pv.bFirstPageOnly = s.firstPageOnly ? 1 : 0;
  pv.sControl = IDC_PREVIEW;
  pv.bFitToDevice = 1;
  pv.bColour = s.colour ? 1 : 0;
  pv.sZoom = s.zoom;
  if (s.target != -1) {
    pv.lTargetWidth = s.targetWidth;
    pv.lTargetLength = s.targetLength;
    pv.bNotCentred = s.centred ? 0 : 1;
    pv.bFitToTarget = s.scaled ? 1 : 0;
  }
  char sample[129] = {};
  if (p->lpPrnInfo && p->lpPrnInfo->sidPreview && p->hXPI != HFILE_ERROR)
    GetXPIidString(p->hXPI, p->sLanguage, p->lpPrnInfo->sidPreview, sample, sizeof sample);
  PREVIEW_MODEL model;
  model.sample = sample[0] ? sample : nullptr;
  const LONG extent = GuiDeviceCapabilities(p->tcDeviceName, DC_MAXEXTENT, nullptr);
  model.lMaxWidth = LOWORD(extent);
  model.lMaxLength = HIWORD(extent);
  DrawPagePreview(hDlg, hdc, &pv, &model, &p->preview);
}

void DrawLogo(HWND, HDC, PROMPT*) {}
