// Line internals shared by the line and shape files.
#pragma once

#include <functional>

#include "paint.h"

namespace mfp::gdi::detail {

// Calls pixel(x, y, k) for the pixels of the line from (x0, y0) to
// (x1, y1) except the last, k counting steps from the first; a zero-length
// line has none. At an exact half step the minor coordinate moves on. Only
// steps whose pixel lies in the window are taken.
void StepLine(int x0, int y0, int x1, int y1, const Window& window,
              const std::function<void(int, int, long long)>& pixel);
// The number of pixels of that line.
long long LineSteps(int x0, int y0, int x1, int y1);

// Adds the pixels within width / 2 of the segments (round caps and joins).
void WideStroke(SpanRows& spans, const POINT* points, int count, bool closed, int width);

// Draws the outline of the points with the pen (closed: back to the first).
void Stroke(Surface& dst, const POINT* points, int count, bool closed, const Pen& pen, const DrawState& state,
            const Clip* clip);

}  // namespace mfp::gdi::detail

namespace mfp::gdi::detail {

// Adds the pixels the pen's outline of the points covers (one-pixel pens:
// the line steps; wide pens: the stroke), for taking them out of a fill.
void OutlinePixels(SpanRows& spans, const Window& window, const POINT* points, int count, bool closed,
                   const Pen& pen);

// Spans for the rows of the points with a margin, limited to the window.
SpanRows SpansFor(const Window& window, const POINT* points, int count, int margin);

}  // namespace mfp::gdi::detail
