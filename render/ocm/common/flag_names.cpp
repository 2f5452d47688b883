/*
 * Turns a configuration text such as "A|B 0x10" into a 32-bit flag word. ParseFlagList cuts the
 * text at bars, blanks and tabs, and tries each item first as a number and then as a name from the
 * table. The results are ORed together. Nothing is reported as an error: an item that is neither a
 * number nor a known name adds no bits.
 */
#include <cstring>

#include "config.h"

namespace ocm {

namespace {

// Values repeat between names, since 1 is both IMO_FEEDEDGE_SHORT and TRUE, so a value has meaning
// only for the setting whose text is parsed.
struct FlagName {
  const char* name;
  DWORD value;
  bool printerOnly;  // unknown to the fax module
};

// In the order the names are looked up.
const FlagName kFlagNames[] = {
    {"IMO_FEEDEDGE_EITHER", 0, false},
    {"IMO_FEEDEDGE_SHORT", 1, false},
    {"IMO_FEEDEDGE_LONG", 2, false},
    {"IMO_CAPS_TRIM_BAND", 0x1, false},
    {"IMO_CAPS_REPEAT_SHEET", 0x2, false},
    {"IMO_CAPS_REPEAT_DOC", 0x4, false},
    {"IMO_CAPS_OPT_GRAY", 0x8, false},
    {"IMO_CAPS_HETERO_BANDING", 0x10, false},
    {"IMO_CAPS_BAND_SKIP", 0x20, false},
    {"IMO_CAPS_OPT_BW", 0x40, false},
    {"IMO_CAPS_TRIM_AREA", 0x80, false},
    {"IMO_CAPS_TRIM_PAGE", 0x100, false},
    {"IMO_CAPS_MANUAL_DUPLEX", 0x200, false},
    {"IMO_CAPS_TRIM_LEFT", 0x400, true},
    {"IMO_CAPS_TRIM_RIGHT", 0x800, true},
    {"IMO_CAPS_TRIM_TOP", 0x1000, true},
    {"IMO_CAPS_TRIM_BOTTOM", 0x2000, true},
    {"IMO_CAPS_TRIM_ALIGN", 0x4000, true},
    {"IMO_CAPS_BAND_HEIGHT", 0x8000, true},
    {"IMO_CAPS_TRIM_LIMIT", 0x10000, true},
    {"IMO_CAPS_ORIENTED_MEDIA", 0x20000, true},
    {"IMO_MEDIA_MIRRORED", 0x1, false},
    {"IMO_MEDIA_ROTATE180", 0x8, true},
    {"IMO_TRANSPARENCY_MODE_MASK", 0, true},
    {"IMO_TRANSPARENCY_MODE_BLEND", 1, true},
    {"IMO_OVERSTRIKE_PCT_DEFAULT", 0x19, true},
    {"IMO_OVERSTRIKE_PCT_MIN", 0, true},
    {"IMO_OVERSTRIKE_PCT_MAX", 0x7D0, true},
    {"IMO_DUPLEX_MODE_NORMAL", 0, false},
    {"IMO_DUPLEX_MODE_ROTATED", 1, false},
    {"IMO_MANUAL_DUPLEX_REVERSE", 1, false},
    {"IMO_MANUAL_DUPLEX_BIN", 2, false},
    {"IMO_OPTION_BRUSH_SCALE", 1, false},
    {"IMO_OPTION_IMAGE_HINTS", 2, true},
    {"IMO_OPTION_PEN_SCALE", 4, false},
    {"IMO_OPTION_THINLINE_HINTS", 8, true},
    {"OCM_COLOR_NONE", 0, false},
    {"OCM_COLOR_BGR24", 0x1, false},
    {"OCM_COLOR_RGB24", 0x2, false},
    {"OCM_COLOR_BGR32", 0x4, false},
    {"OCM_COLOR_RGB32", 0x8, false},
    {"OCM_COLOR_GRAY8", 0x10, false},
    {"OCM_COLOR_GRAY4", 0x20, false},
    {"OCM_COLOR_GRAY2", 0x40, false},
    {"OCM_COLOR_GRAY1", 0x80, false},
    {"OCM_COLOR_CMY24", 0x100, false},
    {"OCM_COLOR_CMY3", 0x200, false},
    {"OCM_COLOR_CMYK32", 0x1000, false},
    {"OCM_COLOR_CMYK6", 0x2000, false},
    {"OCM_COLOR_CMYK4", 0x4000, false},
    {"OCM_COLOR_CMYK7", 0x8000, false},
    {"OCM_COLOR_CMYK8", 0x10000, false},
    {"OCM_COLOR_CMYK16", 0x20000, false},
    {"OCM_INTENT_PERCEPTUAL", 2, false},
    {"OCM_INTENT_SATURATION", 1, false},
    {"OCM_INTENT_FORCE_OFF", 0, false},
    {"OCM_INTENT_COLORIMETRIC", 3, false},
    {"TRUE", 1, false},
    {"FALSE", 0, false},
};
// A row added or removed must be matched here, or the build stops.
static_assert(sizeof kFlagNames / sizeof kFlagNames[0] == 59);

// The item is a slice of a longer text with no zero at its end, so the length is compared first,
// which also keeps a mere prefix of a name from matching. Case matters. A result of 0 may mean an
// unknown name, a printer name asked for by the fax module, or a name whose value is 0; the caller
// treats them alike.
DWORD LookUp(ModuleKind kind, const char* item, size_t length) {
  for (const FlagName& entry : kFlagNames) {
    if (entry.printerOnly && kind == ModuleKind::kFax) continue;
    if (std::strlen(entry.name) == length && std::memcmp(entry.name, item, length) == 0) return entry.value;
  }
  return 0;
}

// The number an item starts with, read as strtoul with base 0 would:
// "0x" hexadecimal, a leading 0 octal, else decimal; it stops at the first
// other character and wraps at 32 bits (a '-' negates).
DWORD LeadingNumber(const char* item, size_t length) {
  bool negative = false;
  if (length && (item[0] == '-' || item[0] == '+')) {
    negative = item[0] == '-';
    ++item;
    --length;
  }
  size_t at = 0;
  unsigned base = 10;
  // "0x1F" gives 31, "010" gives 8 and "12abc" gives 12.
  if (length >= 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
    base = 16;
    at = 2;
  } else if (length >= 1 && item[0] == '0') {
    base = 8;
  }
  DWORD value = 0;
  for (; at < length; ++at) {
    const char c = item[at];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    // This also stops names that begin with a hexadecimal letter: the F of "FALSE" is digit 15,
    // too large for base 10, so the number is 0 and the name is looked up.
    if (digit >= base) break;
    value = value * base + digit;
  }
  return negative ? 0u - value : value;
}

}  // namespace

DWORD ParseFlagList(ModuleKind kind, const char* text) {
  DWORD value = 0;
  const char* p = text;
  while (*p) {
    while (*p == '|' || *p == ' ' || *p == '\t') ++p;
    const char* start = p;
    while (*p && *p != '|' && *p != ' ' && *p != '\t') ++p;
    const size_t length = static_cast<size_t>(p - start);
    // Separators at the end of the text leave an empty item, which must not reach the lookup.
    if (!length) continue;
    const DWORD number = LeadingNumber(start, length);
    // For the printer module "IMO_CAPS_TRIM_LEFT | 0x10" gives 0x400 | 0x10 = 0x410; the fax
    // module does not know the name and gets 0x10.
    value |= number ? number : LookUp(kind, start, length);
  }
  return value;
}

}  // namespace ocm
