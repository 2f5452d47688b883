// The integer fields' ranges and the step keys.
#include "number_steps.h"

#include "win/messages.h"

bool IntegerFieldRange(int id, bool imageLanguage, NumberRange* range) {
  struct Row {
    int id;
    NumberRange range;
  };
  static const Row kRows[] = {
      {1501, {1, 1, 32767}}, {1508, {6, 72, 300}},  {1509, {0, 45, 359}}, {1510, {0, 25, 100}},
      {1530, {-50, 0, 50}},  {1531, {-50, 0, 50}}, {1542, {0, 0, 1000}},
  };
  if (id == 1506 || id == 1515) {
    *range = imageLanguage ? NumberRange{20, 100, 500} : NumberRange{25, 100, 400};
    return true;
  }
  for (const Row& r : kRows)
    if (r.id == id) {
      *range = r.range;
      return true;
    }
  return false;
}

bool EditStepKey(WPARAM key) {
  return key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || key == VK_END || key == VK_HOME;
}

LONG SteppedValue(WPARAM key, LONG value, LONG step, LONG page, LONG min, LONG home, LONG max) {
  long long v = value;
  switch (key) {
    case VK_UP: v += step; break;
    case VK_DOWN: v -= step; break;
    case VK_PRIOR: v += page; break;
    case VK_NEXT: v -= page; break;
    case VK_END: v = max; break;
    case VK_HOME: v = home; break;
  }
  return LONG(v < min ? min : v > max ? max : v);
}
