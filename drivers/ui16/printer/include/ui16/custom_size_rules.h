// The rules of the custom paper sizes dialog that need no window: the
// model's limits, the check of an entered size (the first limit passed
// names the field to correct), compacting the list, and the filter of the
// paper lists that offer custom sizes.
#pragma once

#include <vector>

#include "ui16/stored_values.h"
#include "ui16/xpi.h"

#define IDC_CUSTOM_WIDTH 1504
#define IDC_CUSTOM_LENGTH 1505

// Limits in hundredths of a millimetre (the model gives tenths). A
// minimum below 0.01 mm counts as 0.01 mm: a size of 0 is no paper.
struct CUSTOM_LIMITS {
  LONG minWidth, maxWidth, minLength, maxLength;
};
CUSTOM_LIMITS CustomLimits(const PRNINFO* info);

// The first limit an entered size passes, checked width minimum, width
// maximum, length minimum, length maximum: its field, the limit to put
// into it and whether it is a minimum (shown rounded up) or a maximum
// (rounded down). field 0: the size fits.
struct CUSTOM_CHECK {
  int field = 0;
  LONG limit = 0;
  bool minimum = false;
};
CUSTOM_CHECK CheckCustomSize(LONG width, LONG length, const CUSTOM_LIMITS& limits);

// The named records in order, then `fresh` (the default for a new size).
std::vector<SIZE_INFO> CompactCustomSizes(const SIZE_INFO* list, int count, const SIZE_INFO& fresh);

// Whether a paper list offers a custom size of `length` (hundredths of a
// millimetre): never from source 258; not below 279.4 mm while duplex is
// chosen (`duplex` other than 0 and 1); and outside 197 to 298 mm only a
// short one with media other than the first, a long one with the first.
bool CustomSizeFitsMedia(LONG sourceData, LONG mediaData, SHORT duplex, LONG length);
