// The engine's page against the GDI layer's own drawing of the same calls.
//
// One drawing (a function of a device context) is made twice: through the
// application GDI on a printer of a sample model, so that imgdrv16 records
// it into the record stream, which the engine's reader and rasteriser draw
// strip by strip at the job's resolution and colour format; and directly
// on a memory device context over a 24-bit DIB of the printable area's
// size, which the GDI layer's DIB engine draws. The two pages are compared
// pixel by pixel (as grays on a gray job) and written as PNG pictures, with
// a third one marking where they differ.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "imgengine/ime.h"
#include "print_fixture.h"

namespace imetest {

// A page of 24-bit pixels (blue, green, red), top row first, no padding.
struct PagePixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;
  const uint8_t* At(int x, int y) const { return &bgr[(size_t(y) * width + x) * 3]; }
};

struct Comparison {
  PagePixels engine, reference;
  size_t differing = 0;   // pixels
  size_t inked = 0;       // pixels not white in either page
  std::string problem;    // why no comparison was made
  std::string summary;    // Describe() while the pixels were there
  double Fraction() const { return inked ? double(differing) / double(inked) : 0.0; }
  // Where each page has ink, and the first pixel that differs.
  std::string Describe() const;
};

// How a side is turned to read its pages upright: none, or a quarter
// turn that brings its left (kTopLeft) or right edge (kTopRight) to the top.
enum class Turn { kNone, kTopLeft, kTopRight };

// The largest size of a page's proportions a cell holds: the cell's width
// when the page is the wider of the two in proportion, else its height.
SIZE FitIn(int cellWidth, int cellHeight, int pageWidth, int pageHeight);

// The page reduced (or enlarged) into `place` of the side's reading frame,
// each pixel the mean of the page pixels it covers, with `frame` pixels of
// black inside the place's edges; what passes the frame is cut off, and
// the side may be turned half a turn after.
void ScaleInto(const PagePixels& page, PagePixels* side, RECT place, Turn turn = Turn::kNone, int frame = 0,
               bool upsideDown = false);

// A rectangle of one colour.
void Solid(HDC dc, COLORREF c, int l, int t, int r, int b);
// A bar and a line for each binary raster operation (top left, 420 x 120
// pixels), with the pen and brush selected; copying again after.
void RasterOperationBars(HDC dc);
// Text in a face of the GDI layer's font engine, transparent: the driver
// sends a face the device has by its name (Arial, Courier New), others as
// glyph bitmaps of its own realisation, placed by its own advances.
void Text(HDC dc, const char* face, int height, int escapement, int x, int y, const char* text, COLORREF colour,
          int weight = FW_NORMAL, bool italic = false, bool underline = false);
// Page k of a document of w x h: a frame, a black block in its top left
// corner (which way it stands), k + 1 bars in a colour of its own, and
// its number.
void NumberedPage(HDC dc, int k, int w, int h);

using Drawing = std::function<void(HDC)>;

// One drawing of a table, with the share of its inked pixels that may
// differ and why (null: none may).
struct Case {
  const char* name;
  Drawing draw;
  double allowed = 0;
  const char* reason = nullptr;
};

class GdiReferenceFixture : public imgdrv::hosttest::PrintFixture {
 protected:
  // A printer of the model and a device context on it.
  void SetUpModel(const char* printer, const char* model, const std::string& ini = "");
  // Each case's drawing on a page of one printed document (rendered in
  // strips of `stripRows`) and on the memory device context; the pictures
  // are written as <prefix>-<name>-engine.png, -gdi.png and -diff.png, the
  // job's stream as <prefix>.met.
  std::vector<Comparison> CompareAll(const std::string& prefix, const std::vector<Case>& cases, int stripRows = 97);
  // Each content page of the last job printed as the engine draws it, in
  // strips of `stripRows`; false with the reason when the job breaks off.
  bool RenderJob(int stripRows, const std::function<void(PagePixels&&)>& page, std::string* problem);
  // Each content side of the last job printed against `expected(n)` (n
  // from 0; the same size, no pixel differing), for the first `sides`;
  // the pictures are <prefix>-side<n + 1>. The sides the engine drew.
  size_t ExpectSidesExact(const std::string& prefix, size_t sides, const std::function<PagePixels(size_t)>& expected);
  // Checks a table: every case within what it may differ.
  void ExpectAgree(const std::string& prefix, const std::vector<Case>& cases);
  // The reference page: the drawing on a memory bitmap of the printer's
  // printable area.
  PagePixels DrawReference(const Drawing& draw);
  // The engine module loaded as the render program loads it, and its
  // export (null, failing the test, when it cannot be); "C:\TEMP" made for
  // its runs. The caller frees *module.
  ImeRenderFn LoadEngine(HMODULE* module);
  // Counts the differences of a page pair and writes its pictures.
  void Judge(const std::string& name, Comparison& c);
  bool colour_ = true;  // the job renders in colour
};

// Writes the area of the page as a PNG picture (into the test's picture
// folder).
void WritePicture(const std::string& name, const PagePixels& page, RECT area);

}  // namespace imetest
