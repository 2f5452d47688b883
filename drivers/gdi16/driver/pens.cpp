// Pens: realisation, the pen record of styled and wide pens, and the pens
// ENUMOBJ lists.
#include <cstring>

#include "device.h"
#include "pens_brushes.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

// The DIB engine's pen starts directly behind the driver's part, at byte 60. RealizePen adds the
// same 60 bytes to the size it answers, and DeletePen hands the engine this offset again, so the
// three must agree.
constexpr WORD kPenOffset = sizeof(RealizedPen);

// The style code of a pen that has a record.
DWORD StyleCode(const PDEVICE* dev, const DDILOGPEN& pen) {
  // These styles are returned alone, without cap or join bits.
  switch (pen.lopnStyle) {
    case PS_DASH: return kPenDash;
    case PS_DOT: return kPenDot;
    case PS_DASHDOT: return kPenDashDot;
    case PS_DASHDOTDOT: return kPenDashDotDot;
    case PS_INSIDEFRAME: return kPenInsideFrame;
    default: break;
  }
  // The first matching bit wins: flat, square, then round, so flags 0x06 give a square cap. With
  // no cap bit the device's ulLineCap applies, or 0 without a device; joins work the same way.
  const BYTE f = pen.lopnFlags;
  const DWORD cap = (f & 0x01) ? kPenCapFlat : (f & 0x04) ? kPenCapSquare : (f & 0x02) ? kPenCapRound
                    : dev ? dev->ulLineCap : 0;
  const DWORD join = (f & 0x08) ? kPenJoinBevel : (f & 0x10) ? kPenJoinMiter : (f & 0x20) ? kPenJoinRound
                     : dev ? dev->ulLineJoin : 0;
  return kPenGeometric | cap | join;
}

}  // namespace

DWORD RealizePen(PDEVICE* dev, const GDIBITMAP* bitmap, const DDILOGPEN* logPen, void* out) {
  if (!logPen) return 0;
  DWORD engine = 0;
  // The size is asked for in the real call too, because a 0 here keeps the engine from being
  // called for the pen itself.
  if (bitmap) engine = DMREALIZEOBJECT(bitmap, OBJ_PEN, logPen, nullptr, nullptr);
  if (!out) return sizeof(RealizedPen) + engine;

  RealizedPen pen;
  std::memset(&pen, 0, sizeof pen);
  std::memcpy(&pen.logPen, logPen, sizeof pen.logPen);
  // engineOffset stays 0 unless the engine made its pen; DeletePen and GetEnginePen take 0 to mean
  // there is none.
  if (bitmap && engine && DMREALIZEOBJECT(bitmap, OBJ_PEN, logPen, static_cast<BYTE*>(out) + kPenOffset, nullptr))
    pen.engineOffset = kPenOffset;
  const WORD style = logPen->lopnStyle;
  const SHORT width = logPen->lopnWidthX;
  if (style == PS_NULL || width < 0) {
    // A solid pen of width 3 gets a record, one of width 0 or 1 is only a colour. PS_INSIDEFRAME
    // lies outside the dash range, so it too needs a width above 1.
    pen.penWord = 0;
  } else if ((style >= PS_DASH && style <= PS_DASHDOTDOT) || width > 1) {
    pen.penWord = kPenRecorded;
    pen.record.hdr = {kMetPen, 0, kPenSize};
    // The id is given within a job; a pen realised outside one gets it at
    // its first use (RecordPen).
    if (dev && dev->sJobState != JOB_NONE) {
      pen.record.id = dev->ulPenId++;
      pen.jobSerial = WORD(dev->sJobSerial);
    }
    pen.record.style = StyleCode(dev, *logPen);
    pen.record.width = width;
    pen.record.miterLimit = dev ? dev->sMiterLimit : 0;
    pen.record.colour = (logPen->lopnColor & 0x00FFFFFF) | kDirectColour;
  } else {
    // The high bit keeps black apart from no pen: colour 0 becomes 0x80000000, which PenDraws
    // accepts.
    pen.penWord = (logPen->lopnColor & 0x00FFFFFF) | kDirectColour;
  }
  // Only the first 60 bytes are copied, so the engine's pen already written behind them survives.
  std::memcpy(out, &pen, sizeof pen);
  return kRealized;
}

DWORD DeletePen(const GDIBITMAP* bitmap, void* pen) {
  if (bitmap && pen && static_cast<RealizedPen*>(pen)->engineOffset)
    return DMREALIZEOBJECT(bitmap, -OBJ_PEN, nullptr, static_cast<BYTE*>(pen) + kPenOffset, nullptr);
  return kRealized;
}

const DIBPEN* GetEnginePen(const void* pen) {
  if (!pen) return nullptr;
  const WORD offset = static_cast<const RealizedPen*>(pen)->engineOffset;
  return offset ? reinterpret_cast<const DIBPEN*>(static_cast<const BYTE*>(pen) + offset) : nullptr;
}

bool PenDraws(const RealizedPen* pen) { return pen && pen->penWord != 0; }

BOOL RecordPen(PDEVICE* dev, RealizedPen* pen, DWORD* ref) {
  *ref = 0;
  if (!PenDraws(pen)) return TRUE;
  if (pen->penWord & kDirectColour) {
    *ref = pen->penWord;
    return TRUE;
  }
  // The id belongs to another job or was never given. Clearing recordedPage keeps a page number
  // from that job from passing for the current page.
  if (pen->jobSerial != WORD(dev->sJobSerial)) {
    pen->record.id = dev->ulPenId++;
    pen->jobSerial = WORD(dev->sJobSerial);
    pen->recordedPage = 0;
  }
  if (pen->recordedPage != dev->ulPageSerial) {
    if (!WriteRecordData(dev, &pen->record, sizeof pen->record)) return FALSE;
    // Set only after the write succeeded; later uses on this page then just answer the id.
    pen->recordedPage = dev->ulPageSerial;
  }
  *ref = pen->record.id;
  return TRUE;
}

int EnumPens(PDEVICE*, DDIENUMOBJPROC callback, LPARAM data) {
  if (!callback) return 1;
  DDILOGPEN pen{};
  for (WORD style = PS_SOLID; style <= PS_DASHDOTDOT; ++style) {
    for (DWORD colour : kEnumColours) {
      // Built afresh for each call, so nothing the callback changes reaches the next pen. Five
      // styles in eight colours make 40 calls before the null pen.
      pen = DDILOGPEN{};
      pen.lopnStyle = style;
      pen.lopnColor = colour;
      const int answer = callback(&pen, data);
      if (answer == 0) return 0;
    }
  }
  pen = DDILOGPEN{};
  pen.lopnStyle = PS_NULL;
  return callback(&pen, data) == 0 ? 0 : 1;
}

}  // namespace imgdrv
