// What the drawing functions share: colours, the references a record holds
// resolved against the page's objects, and the device context of a strip
// set up for one record (origin, clip, pen, brush) and put back after it.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace imgraster {

// The colour of a direct reference (0x80000000 | 0x00BBGGRR) as the page
// holds it: its gray on a gray page.
COLORREF ColourOf(uint32_t reference, bool colourPage);
inline bool IsDirectColour(uint32_t reference) { return (reference & metstream::kDirectColour) != 0; }

// A pen as the records name it: none, a thin pen of a colour, or a pen
// record (styled, wide, inside-frame).
struct PenSpec {
  bool draws = false;
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

// A brush: none, a colour, or a pattern bitmap (a hatch's or a pattern
// brush's, with the colours the driver gave it).
struct BrushSpec {
  bool fills = false;
  COLORREF colour = 0;
  const Dib* pattern = nullptr;
};

// A clip: none, rectangles, or a clip path over rectangles.
struct ClipSpec {
  const std::vector<Rect>* rects = nullptr;
  const metstream::Record* path = nullptr;
};

// The references of a record, resolved against the page's objects. Each
// answers kDrawn when resolved (or none), kDamaged for an object the page
// lacks.
Result ResolveClip(uint32_t reference, const PageObjects& objects, ClipSpec* clip);
Result ResolveBrush(uint32_t reference, const PageObjects& objects, bool colourPage, BrushSpec* brush);
Result ResolvePen(uint32_t reference, const PageObjects& objects, bool colourPage, PenSpec* pen);

// What a record that fills and outlines draws with: its brush, pen and clip.
struct BrushPenClip {
  BrushSpec brush;
  PenSpec pen;
  ClipSpec clip;
};
// All three resolved; the worst of their answers.
Result ResolveDrawing(uint32_t brush, uint32_t pen, uint32_t clip, const PageObjects& objects, bool colourPage,
                      BrushPenClip* d);

// The worse of two answers (damaged over not rendered over drawn).
Result Worse(Result a, Result b);

// The region of a clip path record in record coordinates (null when it
// leaves nothing or names what the page lacks; *damaged tells which).
HRGN ClipPathRegion(const metstream::Record& path, const PageObjects& objects, bool* damaged);

// The strip's device context for one record: record coordinates moved by
// the place's offset onto the strip's rows, the clip selected, pens and
// brushes made and selected; all put back when it goes.
class Canvas {
 public:
  Canvas(const Place& place, const PageObjects& objects);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  // False when the clip leaves nothing to draw (or could not be made).
  bool SetClip(const ClipSpec& clip);
  void SetPen(const PenSpec& pen);
  void SetBrush(const BrushSpec& brush, int originX, int originY);
  void SetRop2(int rop2);
  // The record draws a bitmap's own colours (not only the page's).
  void DrawsBitmapColours();
  // The device pixel of the strip a record's point lands on.
  int DeviceX(long long x) const;
  int DeviceY(long long y) const;

 private:
  HDC dc_;
  Strip& strip_;
  const PageObjects& objects_;
  int dx_, dy_;
  int saved_;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  HBITMAP patternBitmap_ = nullptr;
};

// A rectangle of record coordinates is drawn only when it may reach the
// strip: its rows against the strip's, with a margin.
bool MayReach(const Place& place, long long top, long long bottom, long long margin = 0);

// A coordinate brought into the range the GDI layer computes with: points
// far beyond any page keep their direction but stop well short of overflow.
int Limit(long long v);

}  // namespace imgraster
