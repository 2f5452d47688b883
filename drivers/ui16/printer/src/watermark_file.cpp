// The [Watermarks] section of a settings file: the printer's watermark list
// key by key ("NumWatermarks", then "WMType0", "WMString0" ...).
#include <cstdio>
#include <cstring>

#include "ui16/ini_values.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

// Saves a watermark list to a settings file and reads it back, one numbered set of keys per
// record. Writing clears the section, stores the count and then the records in order, and gives up
// at the first failure. Reading limits the stored count and packs the records that pass its checks
// to the front of a new block, closed by one blank record. Both directions branch on the record's
// kind, so a key added on one side needs its counterpart on the other.
constexpr const char* kSection = "Watermarks";

// The key of record i.
struct Key {
  char text[32];
  Key(const char* name, int i) { std::snprintf(text, sizeof text, "%s%d", name, i); }
  // Lets a temporary Key stand as an argument: it lives until the profile call it is passed to has
  // returned, so the pointer must not be kept longer.
  operator const char*() const { return text; }
};

// Writes one record's keys under the conditions of its kind; stops at the
// first write that fails.
bool WriteRecord(LPCSTR file, const watermark& w, int i) {
  auto text = [&](const char* name, const char* value) {
    return WritePrivateProfileStringA(kSection, Key(name, i), value, file) != FALSE;
  };
  auto number = [&](const char* name, LONG value) {
    return WritePrivateProfileLong(kSection, Key(name, i), value, file) != FALSE;
  };
  auto shortNumber = [&](const char* name, SHORT value) {
    return WritePrivateProfileInt(kSection, Key(name, i), value, file) != FALSE;
  };
  // One byte longer than the field and zeroed, so the copy ends in a null even when the text fills
  // the whole field. The face, image and file names below are copied in the same way.
  char string[sizeof w.tcWMString + 1] = {};
  std::memcpy(string, w.tcWMString, sizeof w.tcWMString);
  if (!number("WMType", LONG(w.ulWMType)) || !text("WMString", string) || !shortNumber("WMAngle", w.sWMAngle))
    return false;
  if (w.ulWMType == WM_KIND_TEXT) {
    char face[sizeof w.tcWMFace + 1] = {};
    std::memcpy(face, w.tcWMFace, sizeof w.tcWMFace);
    // WMRTL is left out when it is 0, because the reader falls back to 0 for a missing key.
    if ((w.bRTL != 0 && !shortNumber("WMRTL", w.bRTL)) || !shortNumber("WMCharSet", w.ucWMCharSet) ||
        !text("WMFace", face) || !number("WMBold", w.bWMBold) || !number("WMItalic", w.bWMItalic) ||
        !shortNumber("WMSize", w.sWMPtSize) ||
        !WritePrivateProfileHex(kSection, Key("WMColor", i), w.ulWMColor, file) ||
        !number("WMOutline", w.bOutline))
      return false;
  } else if (w.ulWMType == WM_KIND_IMAGE) {
    char image[WM_PATH_SIZE + 1] = {};
    std::memcpy(image, w.tcImageName, WM_PATH_SIZE);
    if (!text("WMImageName", image) || !number("WMScaleX", w.lScaleX) || !number("WMScaleY", w.lScaleY))
      return false;
  }
  if (!shortNumber("WMTransparency", w.sTransparency) || !shortNumber("WMPlacement", w.sPlacement) ||
      !number("WMPositionX", w.ptlWMPosition.x) || !number("WMPositionY", w.ptlWMPosition.y))
    return false;
  char mono[WM_PATH_SIZE + 1] = {}, color[WM_PATH_SIZE + 1] = {};
  std::memcpy(mono, w.tcMonoName, WM_PATH_SIZE);
  std::memcpy(color, w.tcColorName, WM_PATH_SIZE);
  // The file keys are written only as a complete set: at least one name, plus resolution, width
  // and height. ReadRecord drops the names when one of the three numbers is 0, so a partial set
  // would be of no use.
  const bool rendered = (mono[0] != '\0' || color[0] != '\0') && w.sWMResolution != 0 && w.lWidth != 0 &&
                        w.lHeight != 0;
  if (!rendered) return true;
  // An empty name counts as success without a key; the reader gets "" for it.
  return (mono[0] == '\0' || text("WMFileName", mono)) && (color[0] == '\0' || text("WMColorFile", color)) &&
         shortNumber("WMResolution", w.sWMResolution) && number("WMWidth", w.lWidth) &&
         number("WMHeight", w.lHeight);
}

// Reads record i into `w` (cleared first) and answers whether it is valid.
bool ReadRecord(LPCSTR file, int i, watermark& w) {
  std::memset(&w, 0, sizeof w);
  auto text = [&](const char* name, char* out, DWORD width) {
    GetPrivateProfileStringA(kSection, Key(name, i), "", out, width, file);
    out[width - 1] = '\0';
  };
  auto number = [&](const char* name, LONG fallback) {
    return GetPrivateProfileLong(kSection, Key(name, i), fallback, file);
  };
  // A record without a WMType key is read as text.
  w.ulWMType = DWORD(number("WMType", WM_KIND_TEXT));
  text("WMString", w.tcWMString, sizeof w.tcWMString);
  bool valid = w.tcWMString[0] != '\0';
  if (w.ulWMType == WM_KIND_TEXT) {
    // The fallback -1 marks a required key as missing. With WMAngle0=450 the angle passes the
    // check below; without the key it becomes -1 and the record is invalid. The value -1 itself
    // therefore cannot be stored for these fields.
    w.sWMAngle = SHORT(number("WMAngle", -1));
    w.bRTL = SHORT(number("WMRTL", 0));
    // A missing key gives 255 here, and the character set is not part of the validity check.
    w.ucWMCharSet = BYTE(number("WMCharSet", -1));
    text("WMFace", w.tcWMFace, sizeof w.tcWMFace);
    w.bWMBold = SHORT(number("WMBold", -1));
    w.bWMItalic = SHORT(number("WMItalic", -1));
    w.sWMPtSize = SHORT(number("WMSize", -1));
    // All bits set plays the part that -1 plays for the other required keys.
    w.ulWMColor = GetPrivateProfileHex(kSection, Key("WMColor", i), 0xFFFFFFFF, file);
    w.bOutline = SHORT(number("WMOutline", -1));
    valid = valid && w.tcWMFace[0] != '\0' && w.bWMBold != -1 && w.bWMItalic != -1 && w.sWMPtSize != -1 &&
            w.sWMAngle != -1 && w.bOutline != -1 && w.ulWMColor != 0xFFFFFFFF;
  } else if (w.ulWMType == WM_KIND_IMAGE) {
    text("WMImageName", w.tcImageName, sizeof w.tcImageName);
    w.lScaleX = SHORT(number("WMScaleX", 100));
    w.lScaleY = SHORT(number("WMScaleY", 100));
    valid = valid && w.tcImageName[0] != '\0';
  }
  // From here on, missing keys get usable defaults and leave the validity as it is.
  w.sTransparency = SHORT(number("WMTransparency", 50));
  w.sPlacement = SHORT(number("WMPlacement", 0));
  w.ptlWMPosition.x = number("WMPositionX", 0);
  w.ptlWMPosition.y = number("WMPositionY", 0);
  text("WMFileName", w.tcMonoName, sizeof w.tcMonoName);
  text("WMColorFile", w.tcColorName, sizeof w.tcColorName);
  w.sWMResolution = SHORT(number("WMResolution", 0));
  w.lWidth = SHORT(number("WMWidth", 0));
  w.lHeight = SHORT(number("WMHeight", 0));
  // Rendered files are only of use with their resolution and size.
  if (w.sWMResolution == 0 || w.lWidth == 0 || w.lHeight == 0) {
    std::memset(w.tcMonoName, 0, sizeof w.tcMonoName);
    std::memset(w.tcColorName, 0, sizeof w.tcColorName);
    w.sWMResolution = 0;
    w.lWidth = 0;
    w.lHeight = 0;
  }
  return valid;
}

}  // namespace

BOOL ZRB_WriteWatermarksToFile(LPCSTR file, const watermark* list, int n) {
  if (n < 0 || (n > 0 && list == nullptr)) return FALSE;
  // Without this, keys of an earlier list would survive: going from three records to one would
  // leave WMString1 and WMString2 behind, and a record that no longer writes WMRTL would keep the
  // old one.
  WritePrivateProfileStringA(kSection, nullptr, nullptr, file);
  if (!WritePrivateProfileInt(kSection, "NumWatermarks", SHORT(n), file)) return FALSE;
  // A failure leaves the count and the records written so far in the file; nothing is rolled back.
  for (int i = 0; i < n; ++i)
    if (!WriteRecord(file, list[i], i)) return FALSE;
  return TRUE;
}

int ZRB_ReadWatermarksFromFile(LPCSTR file, watermark** list) {
  *list = nullptr;
  // A missing count reads as 0, and a negative one is treated the same.
  LONG count = GetPrivateProfileLong(kSection, "NumWatermarks", 0, file);
  if (count < 0) count = 0;
  if (count > WATERMARK_LIST_MAX) {
    Tracef(3, "WARNING: %ld watermarks in %s; the first %d are read.\n", count, file, WATERMARK_LIST_MAX);
    count = WATERMARK_LIST_MAX;
  }
  // One slot more than the count, for the closing blank record. The block passes to the caller
  // through *list.
  auto* block = static_cast<watermark*>(GlobalAllocPtr(GHND, (size_t(count) + 1) * WM_RECORD_SIZE));
  // Out of memory also answers 0, but with *list null; an empty list answers 0 with a block
  // holding just the blank record.
  if (block == nullptr) return 0;
  int valid = 0;
  // The slot index moves on only after a valid record, so the next read reuses the slot of a
  // rejected one. With three records and the second invalid, the third lands in block[1], the
  // blank goes to block[2] and the answer is 2.
  for (int i = 0; i < count; ++i)
    if (ReadRecord(file, i, block[valid])) ++valid;
  block[valid] = NewWatermarkRecord();
  *list = block;
  return valid;
}
