// What the summary and the layout preview show: each setting taken from
// the open page that holds its control, else from the record, and the
// paper's size looked up.
#pragma once

#include <string>

#include "sheet_state.h"

struct LAYOUTSETTINGS {
  SHORT paper = 0;           // paper number of the Paper page or dmPaperSize
  SHORT target = -1;         // scaling target paper, -1 none
  SHORT zoom = 100;          // zoom percent without a target
  bool scaling = false;      // any scaling is active
  bool centred = false;
  bool scaled = false;       // scaled to the target
  SHORT copies = 1;
  bool collate = false;
  bool reverse = false;
  SHORT orientation = 1;     // 1 portrait, 2 landscape
  bool rotate180 = false;
  SHORT frontCover = 0, backCover = 0;
  SHORT duplex = 1;          // 1 none, 2 long edge, 3 short edge
  LONG pagesPerSheet = 1;    // 99: booklet
  SHORT pageOrder = 0;
  bool borders = false;
  SHORT watermark = 0;       // entry of the watermark list, 0 none
  bool firstPageOnly = false;
  bool colourDevice = false;
  bool colour = false;       // printing in colour
  // Sizes in hundredths of a millimetre and the shown paper's unit.
  LONG width = 0, length = 0, targetWidth = 0, targetLength = 0;
  bool paperMetric = true;   // the metric flag of the paper shown
};

// Gathers the settings of the sheet (pages open or not).
LAYOUTSETTINGS GatherLayout(const PROMPT* prompt);
// Width, length (hundredths of a millimetre) and metric flag of a paper
// number: the model's papers, then the custom sizes 448 + i, else the
// default paper.
bool PaperDimensions(const PROMPT* prompt, SHORT paper, LONG* width, LONG* length, bool* metric);
// The size line of a width and length in the given unit ("8.5 x 11 in").
std::string SizeLine(LONG width, LONG length, bool metric, const char* dot, const char* unit);
// The summary strings (ids) to show, at most five, in their order.
int SummaryLines(const PROMPT* prompt, const LAYOUTSETTINGS& s, UINT ids[5], SHORT* copiesArgument);

// The layout preview and the logo of a page (the preview pictures).
void DrawLayoutPreview(HWND hDlg, HDC hdc, PROMPT* prompt, const LAYOUTSETTINGS& settings);
void DrawLogo(HWND hDlg, HDC hdc, PROMPT* prompt);
