// The image layout.
#include "image_layout.h"

#include <cmath>

#include "capability_state.h"
#include "error_boxes.h"
#include "scan_settings.h"
#include "scanner_device.h"

namespace {

// Answers the layout triplet by converting between the application's unit and the settings' frame
// in hundredths of an inch. Reads go through PutFrame, while set and reset go through TakeFrame,
// which also drops any selected standard size. Both directions use the current unit and the
// resolution of the edge's own axis.
constexpr double kCentimetresPerInch = 2.54;

struct Frame {
  long left, top, right, bottom;
};

// A limit of zero falls back to the built-in bed size.
int BedWidth() { return Limits().bedWidth ? Limits().bedWidth : kBedWidth; }
int BedHeight() { return Limits().bedHeight ? Limits().bedHeight : kBedHeight; }

void PutFrame(TW_IMAGELAYOUT& layout, const Frame& f) {
  const CapabilityState& c = Capabilities();
  const ScanSettings& s = Settings();
  layout.Frame.Left = EdgeToFix32(static_cast<int>(f.left), c.layoutUnit, s.xResolution);
  layout.Frame.Top = EdgeToFix32(static_cast<int>(f.top), c.layoutUnit, s.yResolution);
  layout.Frame.Right = EdgeToFix32(static_cast<int>(f.right), c.layoutUnit, s.xResolution);
  layout.Frame.Bottom = EdgeToFix32(static_cast<int>(f.bottom), c.layoutUnit, s.yResolution);
  layout.DocumentNumber = layout.PageNumber = layout.FrameNumber = 0;
}

// The frame becomes the settings' frame, a custom original size.
void TakeFrame(const Frame& f) {
  ScanSettings& s = Settings();
  s.left = static_cast<int>(f.left);
  s.top = static_cast<int>(f.top);
  s.right = static_cast<int>(f.right);
  s.bottom = static_cast<int>(f.bottom);
  s.width = s.right - s.left;
  s.length = s.bottom - s.top;
  s.originalSize = kSizeCustom;
  DeriveSettings(s);
  CapabilityState& c = Capabilities();
  // With no standard size selected, the next MSG_GET reports the settings' frame instead of the
  // size's dimensions.
  c.currentSize = TWSS_NONE;
  c.sizeIndex = 0;
}

}  // namespace

// n counts steps of 1/65536, so 850 in inches gives 557056, that is Whole 8 and Frac 32768. Pixels
// are rounded to whole ones first: 850 at 200 dpi is 1700 with no fraction.
TW_FIX32 EdgeToFix32(int hundredths, TW_UINT16 unit, int resolution) {
  long long n;
  if (unit == TWUN_PIXELS)
    n = std::llround(hundredths * static_cast<double>(resolution) / 100.0) * 65536;
  else if (unit == TWUN_CENTIMETERS)
    n = std::llround(hundredths * kCentimetresPerInch * 65536 / 100.0);
  else
    n = std::llround(hundredths * 65536 / 100.0);
  // The shift rounds down, so a negative edge keeps a positive fraction: -0.5 is Whole -1 and Frac
  // 32768, which EdgeFromFix32 adds up again.
  TW_FIX32 f;
  f.Whole = static_cast<TW_INT16>(n >> 16);
  f.Frac = static_cast<TW_UINT16>(n & 0xFFFF);
  return f;
}

long EdgeFromFix32(TW_FIX32 value, TW_UINT16 unit, int resolution) {
  const double v = value.Whole + value.Frac / 65536.0;
  // Without a resolution pixels cannot be converted; the -1 makes OnImageLayout refuse the frame.
  if (unit == TWUN_PIXELS) return resolution > 0 ? std::lround(v * 100 / resolution) : -1;
  if (unit == TWUN_CENTIMETERS) return std::lround(v * 100 / kCentimetresPerInch);
  return std::lround(v * 100);
}

TW_UINT16 OnImageLayout(const TripletCall& call) {
  auto* layout = static_cast<TW_IMAGELAYOUT*>(call.data);
  if (call.msg != MSG_GET && call.msg != MSG_GETCURRENT && call.msg != MSG_GETDEFAULT && call.msg != MSG_SET &&
      call.msg != MSG_RESET) {
    return RefuseTriplet(TWCC_BADPROTOCOL, IsProtocolQuery(call.msg) ? 0 : 183);
  }
  if (!layout) return RefuseTriplet(TWCC_BADVALUE);
  const Frame bed = {0, 0, BedWidth(), BedHeight()};
  const CapabilityState& c = Capabilities();
  const ScanSettings& s = Settings();
  switch (call.msg) {
    case MSG_GET:
    case MSG_GETCURRENT:
      // A selected standard size takes precedence over the settings' frame and starts at the bed's
      // origin.
      if (c.currentSize != TWSS_NONE)
        PutFrame(*layout, {0, 0, c.sizeWidth, c.sizeHeight});
      else
        PutFrame(*layout, {s.left, s.top, s.right, s.bottom});
      return TWRC_SUCCESS;
    case MSG_GETDEFAULT: PutFrame(*layout, bed); return TWRC_SUCCESS;
    case MSG_RESET:
      TakeFrame(bed);
      PutFrame(*layout, bed);
      return TWRC_SUCCESS;
    default: {
      const TW_FRAME& in = layout->Frame;
      Frame f = {
          EdgeFromFix32(in.Left, c.layoutUnit, s.xResolution), EdgeFromFix32(in.Top, c.layoutUnit, s.yResolution),
          EdgeFromFix32(in.Right, c.layoutUnit, s.xResolution), EdgeFromFix32(in.Bottom, c.layoutUnit, s.yResolution)};
      // A frame that encloses nothing, or starts before the bed, is refused;
      // one that reaches past the bed becomes the whole bed.
      if (f.left < 0 || f.top < 0 || f.right <= f.left || f.bottom <= f.top) return RefuseTriplet(TWCC_BADVALUE);
      if (f.right > bed.right || f.bottom > bed.bottom) f = bed;
      // The caller's structure is not rewritten, so an application learns of a frame replaced by
      // the bed only by asking again with MSG_GET.
      TakeFrame(f);
      return TWRC_SUCCESS;
    }
  }
}
