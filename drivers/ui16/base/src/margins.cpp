// The printable-area lookup: the unprintable borders of a paper as the
// model's margin rows give them, in dots at the caller's resolution.
#include <cstdint>
#include <cstdlib>

#include "ui16/paper_sizes.h"
#include "ui16/devmode_public.h"
#include "ui16/user_locale.h"

namespace {

bool SharesOrientation(const PRN_MARGIN& row, SHORT orientation) { return (row.sOrientation & orientation) != 0; }

bool FitsCustom(const PRN_MARGIN& row, SHORT width, SHORT length) {
  return width >= row.sCustomMinWidth && width <= row.sCustomMaxWidth && length >= row.sCustomMinLength &&
         length <= row.sCustomMaxLength;
}

// The first row that fits, else the end row (always present behind the
// rows when the model has a margin list).
const PRN_MARGIN& MarginRow(const PRNINFO* info, int paper, SHORT width, SHORT length, SHORT orientation) {
  for (int i = 0; i < info->nPrinterMargin; ++i) {
    const PRN_MARGIN& row = info->lpPrinterMargin[i];
    if (!SharesOrientation(row, orientation)) continue;
    if (width != 0 || length != 0) {
      if (PaperBit(row.bPaper, 0) && FitsCustom(row, width, length)) return row;
    } else if (PaperBit(row.bPaper, paper)) {
      return row;
    }
  }
  return info->lpPrinterMargin[info->nPrinterMargin];
}

}  // namespace

SHORT GetMargins(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT orientation, LONG resolution,
                 SHORT out[2]) {
  const SHORT quarterInch = SHORT(resolution / 4);
  if (info == nullptr || info->lpPrinterMargin == nullptr) {
    out[0] = out[1] = quarterInch;
    return quarterInch;
  }
  int p = std::abs(int(paper));
  if (p >= STANDARD_PAPER_COUNT && p < DMPAPER_USER) p = GetDefaultPaper();
  SHORT width = 0, length = 0;
  if (p >= DMPAPER_USER) GetDimensions(printer, info, SHORT(p), &width, &length);

  const PRN_MARGIN& row = MarginRow(info, p, width, length, orientation);
  if (row.sResolution == 0) {
    // A row without a resolution cannot be scaled: it counts as missing.
    out[0] = out[1] = quarterInch;
    return quarterInch;
  }
  const bool leftTop = paper > 0;
  const LONG first = leftTop ? row.sLeftOffset : row.sRightOffset;
  const LONG second = leftTop ? row.sTopOffset : row.sBottomOffset;
  // 64-bit products, so that no record value can overflow them.
  out[0] = SHORT(int64_t(resolution) * first / row.sResolution);
  out[1] = SHORT(int64_t(resolution) * second / row.sResolution);
  return out[1];
}
