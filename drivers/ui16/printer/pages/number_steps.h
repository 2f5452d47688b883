// The integer fields of the printer's pages and editors: their ranges and
// Home values, and how the step keys move a value within them.
#pragma once

#include "win/types.h"

struct NumberRange {
  LONG min, home, max;
};

// The range and Home value of integer field `id` (copies 1501, zooms 1506
// and 1515, the watermark's size 1508, angle 1509 and grey 1510, contrast
// and brightness 1530/1531, 1542); the zooms reach 20..500 on an
// image-language model (`imageLanguage`). False for another control.
bool IntegerFieldRange(int id, bool imageLanguage, NumberRange* range);
// Whether a key steps an edit (Up, Down, Page Up, Page Down, End, Home),
// and the value it steps to: `step` for Up and Down, `page` for the pages,
// End the maximum, Home the Home value, clamped to min..max.
bool EditStepKey(WPARAM key);
LONG SteppedValue(WPARAM key, LONG value, LONG step, LONG page, LONG min, LONG home, LONG max);
