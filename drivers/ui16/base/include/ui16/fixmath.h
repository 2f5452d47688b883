// Fixed-point trigonometry for code that draws without floating point:
// angles are tenths of a degree (0 to 3600 for a full turn), sines and
// cosines are scaled by 10000.
#pragma once

#include "win/types.h"

// 10000 x sin(angle), -10000 to 10000. Any angle is accepted; it is first
// brought into 0..3599 (callers pass rotation angles straight from records).
LONG Sine(SHORT angle);

// 10000 x cos(angle), on the same terms.
LONG Cosine(SHORT angle);

// Angle of the vector (x, y), y pointing up, in 0..3600 (3600 can come back
// for a vector just below the positive x axis). (0, 0) answers 0.
SHORT Vector2Angle(LONG x, LONG y);
