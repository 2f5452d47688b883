// The watermark of the printer's list as the layout preview draws it.
#pragma once

#include "ui16/page_preview.h"
#include "ui16/watermark_record.h"

// The preview's view of list entry `entry`. With `greyText` (a colour
// device printing in black) a text watermark's colour turns grey:
// (R x 74 + G x 155 + B x 27) / 256 on all three channels.
PREVIEW_WATERMARK PreviewWatermarkOf(const watermark& entry, bool greyText);
