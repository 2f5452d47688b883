// Compile-time proof that the fax build's settings record keeps its stored
// layout: every field offset of the whole record, including the overlaid
// views, as its field table lists them; and the watermark record's.
#include <cstddef>

#include "ui16/devmode.h"
#include "ui16/record_fields.h"
#include "ui16/watermark.h"

// Every row of the field table (every field and every view of shared
// bytes) where the stored format has it.
static_assert(AllFieldsInPlace(kRecordFields), "a field of QLDEVMODE left its stored offset (ui16/record_fields.h)");

static_assert(offsetof(WATERMARK, ulWMType) == 0, "ulWMType");
static_assert(offsetof(WATERMARK, tcWMString) == 4, "tcWMString");
static_assert(offsetof(WATERMARK, tcWMFace) == 68, "tcWMFace");
static_assert(offsetof(WATERMARK, ucWMCharSet) == 100, "ucWMCharSet");
static_assert(offsetof(WATERMARK, bWMBold) == 101, "bWMBold");
static_assert(offsetof(WATERMARK, bWMItalic) == 103, "bWMItalic");
static_assert(offsetof(WATERMARK, sWMPtSize) == 105, "sWMPtSize");
static_assert(offsetof(WATERMARK, bOutline) == 107, "bOutline");
static_assert(offsetof(WATERMARK, sWMAngle) == 109, "sWMAngle");
static_assert(offsetof(WATERMARK, ulWMColor) == 111, "ulWMColor");
static_assert(offsetof(WATERMARK, ptlWMPosition) == 115, "ptlWMPosition");
static_assert(offsetof(WATERMARK, bMetric) == 123, "bMetric");
static_assert(offsetof(WATERMARK, bRTL) == 125, "bRTL");
static_assert(offsetof(WATERMARK, sWMResolution) == 127, "sWMResolution");
static_assert(offsetof(WATERMARK, lWidth) == 129, "lWidth");
static_assert(offsetof(WATERMARK, lHeight) == 133, "lHeight");
static_assert(offsetof(WATERMARK, tcMonoName) == 137, "tcMonoName");
static_assert(offsetof(WATERMARK, tcColorName) == 397, "tcColorName");
static_assert(offsetof(WATERMARK, bChanged) == 657, "bChanged");
static_assert(offsetof(WATERMARK, tcComputerName) == 659, "tcComputerName");

static_assert(QL_GUIINFO_POS == 148 + 613 && QL_OEMAREA_POS == QL_GUIINFO_POS + QL_OEM_OFFSET);
static_assert(offsetof(GUI_INFO, tcDir) == QL_OVERLAYDIR_OFFSET);
static_assert(offsetof(GUI_INFO, ColorCommand) == QL_GENCOLORCMD_OFFSET);
static_assert(offsetof(GUI_INFO, ExceptionData) == QL_EXCEPTIONINFO_OFFSET);
