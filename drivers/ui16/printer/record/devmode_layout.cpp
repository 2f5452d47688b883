// Compile-time proof that the printer build's settings record keeps its
// stored layout: every field offset of the whole record, including the
// overlaid views, as its field table lists them; and the layouts of the
// watermark record, the easy-set slot and the stored values kept beside it.
#include <cstddef>

#include "ui16/devmode.h"
#include "ui16/easy_set_slot.h"
#include "ui16/record_fields.h"
#include "ui16/stored_values.h"
#include "ui16/watermark_record.h"

// Checks at compile time, without producing run-time code, that the packed records still match the
// byte positions of data already stored. The field table covers the settings record, and the lines
// after it tie the separately defined position constants to the structs and pin the smaller
// records. A failing line means the struct has moved away from stored data, so changing the number
// to match would misread that data.
static_assert(AllFieldsInPlace(kRecordFields), "a field of QLDEVMODE left its stored offset (ui16/record_fields.h)");

// The chain runs 148 + 543 = 691 for gui_info, 691 + 1248 = 1939 for the maker area and 1939 + 460
// = 2399 for the end of the record.
static_assert(QL_GUIINFO_POS == QL_PUBLIC_SIZE + offsetof(DDIGUIINFO, gui_info));
static_assert(QL_OEMAREA_POS == QL_GUIINFO_POS + QL_OEM_OFFSET);
static_assert(QL_OEMAREA_POS + QL_OEM_SIZE == QLDEVMODE_SIZE);
// The default record stores the first three of these constants as offsets, so each must name the
// real place of its field inside gui_info.
static_assert(offsetof(GUI_INFO, tcOverlayDir) == QL_OVERLAYDIR_OFFSET);
static_assert(offsetof(GUI_INFO, ColorCommand) == QL_GENCOLORCMD_OFFSET);
static_assert(offsetof(GUI_INFO, ExceptionData) == QL_EXCEPTIONINFO_OFFSET);
static_assert(offsetof(GUI_INFO, State) == QL_STATE_OFFSET);

static_assert(offsetof(watermark, ulWMType) == 0);
static_assert(offsetof(watermark, tcWMString) == 4);
static_assert(offsetof(watermark, tcWMFace) == 70);
static_assert(offsetof(watermark, tcImageName) == 70);
static_assert(offsetof(watermark, ucWMCharSet) == 102);
static_assert(offsetof(watermark, bWMBold) == 106);
static_assert(offsetof(watermark, bWMItalic) == 108);
static_assert(offsetof(watermark, sWMPtSize) == 110);
static_assert(offsetof(watermark, bOutline) == 114);
static_assert(offsetof(watermark, ulWMColor) == 116);
static_assert(offsetof(watermark, bRTL) == 120);
// The image path is the longer union member and sets this place: 70 + 260 = 330.
static_assert(offsetof(watermark, lScaleX) == 330);
static_assert(offsetof(watermark, lScaleY) == 334);
static_assert(offsetof(watermark, sWMAngle) == 338);
static_assert(offsetof(watermark, sTransparency) == 340);
static_assert(offsetof(watermark, sPlacement) == 342);
static_assert(offsetof(watermark, ptlWMPosition) == 346);
static_assert(offsetof(watermark, sWMResolution) == 354);
static_assert(offsetof(watermark, lWidth) == 358);
static_assert(offsetof(watermark, lHeight) == 362);
static_assert(offsetof(watermark, tcMonoName) == 366);
static_assert(offsetof(watermark, tcColorName) == 626);
static_assert(offsetof(watermark, bChanged) == 886);

static_assert(offsetof(EASYSETSLOT, DevMode) == 128);
// Six slots of 128 + 2399 = 2527 bytes each.
static_assert(EASYSET_VALUE_SIZE == 15162);

static_assert(sizeof(SIZE_INFO) == 74 && sizeof(DEVICE_INFO) == 16);
static_assert(offsetof(DEVICE_INFO, dwSources) == 0 && offsetof(DEVICE_INFO, dwDestinations) == 4 &&
              offsetof(DEVICE_INFO, dwOptions) == 8 && offsetof(DEVICE_INFO, dwTotalMemory) == 12);
