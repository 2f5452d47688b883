// The DDI's draw mode, physical pens and brushes as engine objects.
#pragma once

#include <optional>

#include "win/dibengine.h"

namespace mfp::gdi::detail {

// The drawing state of a draw mode (its logical colours); defaults for null.
DrawState StateOf(const DRAWMODE* drawMode);

// A physical pen of the engine, or nothing for null, a foreign record or PS_NULL.
std::optional<Pen> PenOf(const DIBPEN* pen);

// A physical brush of the engine, or nothing for null or a foreign record;
// its origin goes into the state.
std::optional<Brush> BrushOf(const DIBBRUSH* brush, DrawState* state);

}  // namespace mfp::gdi::detail
