// The custom paper sizes dialog's rules without windows
// (ui16/custom_size_rules.h).
#include "ui16/custom_size_rules.h"

#include <algorithm>

// The limits, the check, the list and the media filter all work on lengths in hundredths of a
// millimetre. CustomLimits scales the model's values by ten and keeps each minimum at 1 or more
// and each maximum at or above its minimum, so CheckCustomSize gets a range that is never empty.
CUSTOM_LIMITS CustomLimits(const PRNINFO* info) {
  CUSTOM_LIMITS l{1, 1, 1, 1};
  if (!info) return l;
  l.minWidth = std::max<LONG>(1, LONG(info->sCustomMinWidth) * 10);
  l.maxWidth = std::max<LONG>(l.minWidth, LONG(info->sCustomMaxWidth) * 10);
  l.minLength = std::max<LONG>(1, LONG(info->sCustomMinLength) * 10);
  l.maxLength = std::max<LONG>(l.minLength, LONG(info->sCustomMaxLength) * 10);
  return l;
}

CUSTOM_CHECK CheckCustomSize(LONG width, LONG length, const CUSTOM_LIMITS& l) {
  // The first failure wins, width before length, and names the field, the limit broken and whether
  // the value was too small.
  if (width < l.minWidth) return {IDC_CUSTOM_WIDTH, l.minWidth, true};
  if (width > l.maxWidth) return {IDC_CUSTOM_WIDTH, l.maxWidth, false};
  if (length < l.minLength) return {IDC_CUSTOM_LENGTH, l.minLength, true};
  if (length > l.maxLength) return {IDC_CUSTOM_LENGTH, l.maxLength, false};
  return {};
}

std::vector<SIZE_INFO> CompactCustomSizes(const SIZE_INFO* list, int count, const SIZE_INFO& fresh) {
  std::vector<SIZE_INFO> out;
  for (int i = 0; list && i < count; ++i)
    if (list[i].tcName[0] && out.size() < CUSTOM_SIZE_MAX) out.push_back(list[i]);
  out.push_back(fresh);
  return out;
}

bool CustomSizeFitsMedia(LONG source, LONG media, SHORT duplex, LONG length) {
  constexpr LONG kDuplexShortest = 27940, kShort = 19700, kLong = 29800;
  if (source == 258) return false;
  if (duplex != 0 && duplex != 1 && length < kDuplexShortest) return false;
  // From 19700 to 29800 any media fits. A length of 15000 rules out media 1, and 30000 allows only
  // media 1.
  if (length < kShort || length > kLong) {
    if (media == 1 && length < kLong) return false;
    if (media != 1 && length > kShort) return false;
  }
  return true;
}
