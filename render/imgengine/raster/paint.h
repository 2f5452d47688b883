// What the drawing functions share: colours, raster operations, spans
// clipped to the strip, the page and a clip, and the resolution of the
// references a record holds.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace imgraster {

struct Colour {
  uint8_t b = 255, g = 255, r = 255;
};

// The colour of a direct reference (0x80000000 | 0x00BBGGRR) as the page
// holds it: its gray on a gray page.
Colour ColourOf(uint32_t reference, bool colourPage);
inline bool IsDirectColour(uint32_t reference) { return (reference & metstream::kDirectColour) != 0; }

// A colour painted through a binary raster operation (the draw mode's
// codes 1 to 16; 13 copies the colour, 11 leaves the page as it is).
struct Paint {
  Colour colour;
  uint8_t rop2 = 13;
};

// A pen as the records name it.
struct Pen {
  bool draws = false;
  Colour colour;
  int width = 1;  // pixels; 1 for a thin pen
};

// Spans into a strip, moved by the place's offset, within the page, the
// strip's rows and the clip's rectangles (moved too).
class SpanTarget {
 public:
  SpanTarget(const Place& place, const PageFormat& format, const std::vector<Rect>* clip);

  // Page rows the strip holds; a span outside them is dropped.
  int firstRow() const { return firstRow_; }
  int endRow() const { return endRow_; }
  // Pixels [x0, x1) of row y, both in the record's coordinates.
  void Span(int y, long long x0, long long x1, const Paint& paint);
  void Fill(const Rect& rect, const Paint& paint);
  int width() const { return width_; }
  int dx() const { return dx_; }
  int dy() const { return dy_; }

 private:
  void PaintRun(uint8_t* row, int x0, int x1, const Paint& paint);
  Strip& strip_;
  int width_;
  int dx_, dy_;
  int firstRow_, endRow_;  // in page rows
  std::vector<Rect> clip_;  // on the page; empty with hasClip_ unset: none
  bool hasClip_;
};

// The references of a record, resolved against the page's objects. Each
// answers kDrawn when resolved (or none), kNotRendered for a form not drawn
// yet, kDamaged for an object the page lacks.
Result ResolveClip(uint32_t reference, const PageObjects& objects, const std::vector<Rect>** clip);
Result ResolveBrush(uint32_t reference, const PageObjects& objects, bool colourPage, bool* fills, Colour* colour);
Result ResolvePen(uint32_t reference, const PageObjects& objects, bool colourPage, Pen* pen);

// What a record that fills and outlines draws with: its brush, pen and clip.
struct BrushPenClip {
  bool fills = false;
  Colour colour;
  Pen pen;
  const std::vector<Rect>* clip = nullptr;
};
// All three resolved; the worst of their answers.
Result ResolveDrawing(uint32_t brush, uint32_t pen, uint32_t clip, const PageObjects& objects, bool colourPage,
                      BrushPenClip* d);

// The worse of two answers (damaged over not rendered over drawn).
Result Worse(Result a, Result b);

// A line from (x1, y1) to (x2, y2), its last point left out (as GDI draws
// lines), with the pen's width.
void DrawLine(SpanTarget& target, long long x1, long long y1, long long x2, long long y2, const Pen& pen,
              uint8_t rop2);

}  // namespace imgraster
