// The image capabilities: pixel type and bit depth, units, transfer
// mechanism, resolution, physical size, pixel flavor, supported sizes and
// image file format. They read and change the scan settings.
#include <iterator>

#include "capability_request.h"
#include "capability_state.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "transfer_state.h"

namespace {

// These handlers translate between TWAIN codes and the scan settings. A SET reads one value,
// checks it and stores it, often twice: as a setting for the scan and as an index for the next
// enumeration. DeriveSettings has to follow each change of mode, resolution or original size,
// because it works on the finished settings. Queries answer from the stored state, and a full
// query lists one of these arrays, so the order of an array and the indexes stored for it must
// change together.
const TW_UINT16 kPixelTypes[] = {TWPT_BW, TWPT_GRAY, TWPT_RGB};
// Parallel to kPixelTypes, black and white, gray, colour, so that one index set by SetMode serves
// both lists.
const TW_UINT16 kBitDepths[] = {1, 8, 24};
const TW_UINT16 kUnits[] = {TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS};
const TW_UINT16 kMechanisms[] = {TWSX_NATIVE, TWSX_FILE, TWSX_MEMORY};
// The data is always chocolate (0 black), so that is the only flavor.
const TW_UINT16 kFlavors[] = {TWPF_CHOCOLATE};
// The positions are the index values in the table of OnSupportedSizes: TWSS_A4LETTER is 1 in both.
const TW_UINT16 kSizes[] = {TWSS_NONE, TWSS_A4LETTER, TWSS_B5LETTER, TWSS_A5, TWSS_USLEGAL, TWSS_USLETTER};
const TW_UINT16 kFormats[] = {TWFF_BMP, TWFF_TIFF};

template <size_t N>
EnumList List(const TW_UINT16 (&items)[N], TW_UINT32 current) {
  // An index outside the list falls back to 0. The default index is 0 for each list, so the
  // default value has to stand first in its array.
  return {items, N, current < N ? current : 0, 0};
}

// The value of a one-value SET, or the refusal to answer.
bool SetValue(CapabilityRequest& r, TW_INT16& value, TW_UINT16& refusal) { return r.ReadOne(value, refusal); }

// The pixel type of the mode: 0 colour, 1 gray, 2 and 5 black and white.
TW_UINT16 PixelTypeOfMode(int mode) { return mode == 0 ? TWPT_RGB : mode % 3 == 1 ? TWPT_GRAY : TWPT_BW; }

// The index must be the position of the mode's type in kPixelTypes: colour is mode 0 with index 2,
// gray is mode 1 with index 1, black and white is mode 5 with index 0.
void SetMode(int mode, WORD index) {
  ScanSettings& s = Settings();
  s.mode = mode;
  DeriveSettings(s);
  CapabilityState& c = Capabilities();
  c.pixelTypeIndex = c.bitDepthIndex = index;
}

// RESET of the pixel type or the bit depth: B/W with the slot that goes
// with it, so the device scans what the host reads.
void ResetPixelType() {
  SetMode(5, 0);
  // Replaces a list of allowed types that the application may have set by enumeration.
  AllowDefaultPixelTypes(Capabilities());
}

}  // namespace

TW_UINT16 OnPixelType(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    if (r.Capability().ConType == TWON_ENUMERATION) {
      // The pixel types the application allows; the mode stays.
      std::vector<TW_UINT16> items;
      // Items after the ninth are dropped, since GetEnumItems stops at the limit. Every kind of
      // failed read is answered as a bad value.
      if (GetEnumItems(r.Capability(), 9, items) != ContainerRead::kOk) return r.BadValue();
      // Unused slots get 0xFFFF: a list of three fills slots 0 to 2 and marks 3 to 8.
      for (int i = 0; i < 9; ++i) c.allowedPixelTypes[i] = i < static_cast<int>(items.size()) ? items[i] : 0xFFFF;
      return TWRC_SUCCESS;
    }
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    switch (v) {
      case TWPT_RGB:
        SetMode(0, 2);
        // The type also goes into its own slot of the allowed types, so it is listed even when an
        // earlier enumeration left it out. The two cases below do the same.
        c.allowedPixelTypes[2] = TWPT_RGB;
        break;
      case TWPT_GRAY:
        SetMode(1, 1);
        c.allowedPixelTypes[1] = TWPT_GRAY;
        break;
      case TWPT_BW:
        SetMode(5, 0);
        c.allowedPixelTypes[0] = TWPT_BW;
        break;
      default: return r.BadValue();
    }
    return TWRC_SUCCESS;
  }
  // After the RESET the queries below see the new mode, so the answer already shows black and
  // white.
  if (r.IsReset()) ResetPixelType();
  if (r.IsCurrent()) return r.One(TWTY_UINT16, PixelTypeOfMode(Settings().mode));
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWPT_BW);
  return r.Enumeration(List(kPixelTypes, c.pixelTypeIndex));
}

TW_UINT16 OnBitDepth(CapabilityRequest& r) {
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    return v == 1 || v == 8 || v == 24 ? TWRC_SUCCESS : r.BadValue();
  }
  if (r.IsReset()) ResetPixelType();
  if (r.IsCurrent()) {
    // The current depth is worked out from the mode instead of being read from a stored value, so
    // it cannot disagree with the pixel type.
    const TW_UINT16 type = PixelTypeOfMode(Settings().mode);
    return r.One(TWTY_UINT16, type == TWPT_RGB ? 24 : type == TWPT_GRAY ? 8 : 1);
  }
  if (r.IsDefault()) return r.One(TWTY_UINT16, 1);
  return r.Enumeration(List(kBitDepths, Capabilities().bitDepthIndex));
}

TW_UINT16 OnUnits(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  ScanSettings& s = Settings();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    // TWAIN's unit codes are not positions in kUnits: TWUN_PIXELS is 5 but stands at 2. The
    // position goes into unit and unitsIndex, the code itself into layoutUnit.
    int unit = v == TWUN_INCHES ? 0 : v == TWUN_CENTIMETERS ? 1 : v == TWUN_PIXELS ? 2 : -1;
    if (unit < 0) return r.BadValue();
    c.layoutUnit = static_cast<WORD>(v);
    s.unit = unit;
    c.unitsIndex = static_cast<WORD>(unit);
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) {
    s.unit = 0;
    c.unitsIndex = 0;
    c.layoutUnit = TWUN_INCHES;
  }
  // The setting is used as an array index below, so a value outside 0 to 2 is read as inches.
  const int unit = s.unit >= 0 && s.unit <= 2 ? s.unit : 0;
  if (r.IsCurrent()) return r.One(TWTY_UINT16, kUnits[unit]);
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWUN_INCHES);
  return r.Enumeration(List(kUnits, static_cast<TW_UINT32>(unit)));
}

TW_UINT16 OnXferMech(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    // An enumeration of acceptable mechanisms is taken as it is.
    if (r.Capability().ConType == TWON_ENUMERATION) return TWRC_SUCCESS;
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    // The three mechanism codes are consecutive, 0 to 2, so a range check is enough, and the
    // stored code can serve as the index into kMechanisms.
    if (v < TWSX_NATIVE || v > TWSX_MEMORY) return r.BadValue();
    c.mechanism = static_cast<WORD>(v);
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) c.mechanism = TWSX_NATIVE;
  if (r.IsCurrent()) return r.One(TWTY_UINT16, c.mechanism);
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWSX_NATIVE);
  return r.Enumeration(List(kMechanisms, c.mechanism));
}

TW_UINT16 OnResolution(CapabilityRequest& r) {
  const bool x = r.Capability().Cap == ICAP_XRESOLUTION;
  const DeviceLimits& limits = Limits();
  ScanSettings& s = Settings();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    // The limit is that of the axis asked for, although the resolution stored below is common to
    // both.
    const int maximum = x ? limits.maxXResolution : limits.maxYResolution;
    if (v < 1 || v > maximum) return r.BadValue();
    // Rounded up to a resolution of the device; both axes take it.
    s.resolution = static_cast<SHORT>(v <= 150 ? 150 : v <= 300 ? 300 : 600);
    // Comes after the assignment so that it sees the rounded value: a SET of 200 is derived as 300
    // and one of 301 as 600.
    DeriveSettings(s);
    return TWRC_SUCCESS;
  }
  // Without a device the answers are of a 300 dpi one.
  const bool known = limits.maxXResolution != 0;
  const int maxX = known ? limits.maxXResolution : 300;
  const int maximum = known ? (x ? limits.maxXResolution : limits.maxYResolution) : 300;
  if (r.IsReset()) {
    s.resolution = static_cast<SHORT>(maxX);
    DeriveSettings(s);
  }
  if (r.IsDefault()) return r.One(TWTY_FIX32, Fix32Item(maxX));
  // The current value is the resolution of the axis asked for, as held in the settings, and not
  // the common value that SET stores.
  const int current = known ? (x ? s.xResolution : s.yResolution) : 300;
  return r.Range(TWTY_FIX32, Fix32Item(1), Fix32Item(maximum), Fix32Item(1), Fix32Item(maximum), Fix32Item(current));
}

TW_UINT16 OnPhysicalSize(CapabilityRequest& r) {
  if (r.IsSet() || r.IsReset()) return r.Protocol();
  const bool width = r.Capability().Cap == ICAP_PHYSICALWIDTH;
  const DeviceLimits& limits = Limits();
  // The bed is measured in hundredths of an inch; a limit of 0 is replaced by the built-in size.
  const int bed =
      width ? (limits.bedWidth ? limits.bedWidth : kBedWidth) : (limits.bedHeight ? limits.bedHeight : kBedHeight);
  TW_FIX32 size = {0, 0};
  switch (Settings().unit) {
    case 1: {
      // A hundredth of an inch is 0.0254 cm, hence 254 over 10000. A bed of 850 gives 215900:
      // Whole is 21 and Frac is 5900 * 65536 / 10000 = 38666, together 21.59 cm.
      const long t = bed * 254L;
      size.Whole = static_cast<TW_INT16>(t / 10000);
      size.Frac = static_cast<TW_UINT16>((t % 10000) * 65536 / 10000);
      break;
    }
    case 2:
      // In pixels at the device's highest resolution.
      size.Whole = static_cast<TW_INT16>(bed * (width ? limits.maxXResolution : limits.maxYResolution) / 100);
      // Frac stays 0 here: 850 at 600 dpi is 5100 whole pixels.
      break;
    default:
      size.Whole = static_cast<TW_INT16>(bed / 100);
      // Frac counts 65536ths: for 850 the remainder 50 becomes 32768, so the size is 8.5 inches.
      size.Frac = static_cast<TW_UINT16>((bed % 100) * 65536 / 100);
      break;
  }
  return r.One(TWTY_FIX32, Fix32ItemOf(size));
}

TW_UINT16 OnPixelFlavor(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    if (v != TWPF_CHOCOLATE) return r.BadValue();
    c.pixelFlavor = TWPF_CHOCOLATE;
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) c.pixelFlavor = TWPF_CHOCOLATE;
  if (r.IsCurrent()) return r.One(TWTY_UINT16, c.pixelFlavor);
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWPF_CHOCOLATE);
  return r.Enumeration(List(kFlavors, 0));
}

TW_UINT16 OnSupportedSizes(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    struct Size {
      TW_UINT16 size;
      WORD width, height, index;
      int originalSize;
    };
    // Width and height are in hundredths of an inch, so 850 by 1100 is 8.5 by 11 inches. The
    // fourth number is the position in kSizes, the last the code the scan settings use.
    static const Size kTable[] = {
        {TWSS_A4LETTER, 827, 1170, 1, 0}, {TWSS_B5LETTER, 717, 1012, 2, 1}, {TWSS_A5, 583, 827, 3, 2},
        {TWSS_USLEGAL, 850, 1400, 4, 4},  {TWSS_USLETTER, 850, 1100, 5, 5},
    };
    c.currentSize = static_cast<WORD>(v);
    if (v == TWSS_NONE) {
      c.sizeIndex = 0;
      return TWRC_SUCCESS;
    }
    for (const Size& size : kTable) {
      if (size.size != v) continue;
      c.sizeWidth = size.width;
      c.sizeHeight = size.height;
      c.sizeIndex = size.index;
      // The scan takes the size, not only the device's size code.
      ScanSettings& s = Settings();
      s.originalSize = size.originalSize;
      // Must follow the new originalSize, or the derived settings would still describe the
      // previous size.
      DeriveSettings(s);
      return TWRC_SUCCESS;
    }
    c.currentSize = TWSS_NONE;
    return r.BadValue();
  }
  if (r.IsReset()) {
    c.currentSize = TWSS_NONE;
    c.sizeIndex = 0;
    // Unlike most handlers here, RESET answers at once with a single value and never reaches the
    // enumeration.
    return r.One(TWTY_UINT16, TWSS_NONE);
  }
  if (r.IsCurrent()) return r.One(TWTY_UINT16, c.currentSize);
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWSS_NONE);
  return r.Enumeration(List(kSizes, c.sizeIndex));
}

TW_UINT16 OnImageFileFormat(CapabilityRequest& r) {
  CapabilityState& c = Capabilities();
  if (r.IsSet()) {
    TW_INT16 v;
    TW_UINT16 refusal;
    if (!SetValue(r, v, refusal)) return refusal;
    if (v != TWFF_TIFF && v != TWFF_BMP) return r.BadValue();
    // The file transfer writes the format the capability says.
    c.imageFileFormat = Transfers().fileFormat = static_cast<WORD>(v);
    return TWRC_SUCCESS;
  }
  if (r.IsReset()) {
    // The capability and the file transfer each hold a copy of the format; both change in one
    // statement so that they stay equal.
    c.imageFileFormat = Transfers().fileFormat = TWFF_BMP;
    return r.One(TWTY_UINT16, TWFF_BMP);
  }
  if (r.IsCurrent()) return r.One(TWTY_UINT16, c.imageFileFormat);
  if (r.IsDefault()) return r.One(TWTY_UINT16, TWFF_BMP);
  // The format code cannot be the index: TWFF_TIFF is 0 but stands second in kFormats.
  return r.Enumeration(List(kFormats, c.imageFileFormat == TWFF_TIFF ? 1 : 0));
}
