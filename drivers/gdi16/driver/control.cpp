// CONTROL: GDI's escape entry. The job's life cycle, the device queries,
// the settings escapes and the private escapes.
//
// Buffers come from the application. On Linux only a null pointer can be
// told from a good one, so an escape that needs a buffer refuses a null
// one (answers 0 and changes nothing); sizes are those the escapes' records
// have.
#include <cstring>
#include <vector>

#include "clip_records.h"
#include "device.h"
#include "gui_link.h"
#include "job.h"
#include "point_list.h"
#include "ui16/trace.h"
#include "win/ddihost.h"

namespace imgdrv {
namespace {

// Routes the escape numbers GDI passes to small handlers or to job functions, once the device
// pointer has been accepted as this driver's own record. Input and answers travel through two
// untyped pointers, read and written with In and Out, while the int result carries a status or,
// for some escapes, the previous value. The handlers share no state but the device record:
// settings go to its DEVMODE, pen and mode values to its own fields. A page takes two NEXTBAND
// calls: the first hands out the page rectangle and begins the page, the one after bBandDone is
// set answers an empty rectangle and ends it.
constexpr WORD kRawDataEscape = 4998;
constexpr WORD kCoverPageEscape = 4999;
constexpr DWORD kFeaturePaths = 0x400;
constexpr int kBinNameSize = 24;

// Line caps and joins as the pen records store them.
constexpr DWORD kCapRound = 0x10000, kCapSquare = 0x20000, kCapFlat = 0x40000;
constexpr DWORD kJoinBevel = 0x1000000, kJoinMiter = 0x2000000, kJoinRound = 0x4000000;

// Copies byte by byte because the application's pointer need not be aligned for T. T alone decides
// how many bytes are read, so it must match the escape's record; callers test for null first.
template <class T>
T In(const void* p) {
  T v{};
  std::memcpy(&v, p, sizeof v);
  return v;
}
// Writes exactly sizeof(T) bytes, and T is deduced from the argument unless it is named. Passing a
// plain int where the record has a 16-bit field would overwrite the two bytes behind it.
template <class T>
void Out(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// The path escapes are the device's when its language has paths.
bool PathSupport(const PDEVICE* dev) { return dev->ulFeatures & kFeaturePaths; }

// CLIP_TO_PATH: its first word saves (0) or restores (1) the clip path, or
// sets its action (2 inside, 3 outside) with the fill mode in the second
// word (1 alternate unless it is 2).
int ClipToPath(PDEVICE* dev, const void* in) {
  if (!in) return 0;
  const SHORT what = In<SHORT>(in);
  switch (what) {
    case 0: return ClipPathBegin(dev);
    case 1: return ClipPathEnd(dev);
    case 2:
    case 3: {
      SHORT mode;
      // The second word is read only for actions 2 and 3, so a caller that saves or restores may
      // pass a buffer of a single word.
      std::memcpy(&mode, static_cast<const BYTE*>(in) + sizeof(SHORT), sizeof mode);
      return ClipPathSetMode(dev, mode == 2 ? 2 : 1, BYTE(what));
    }
    default: return 0;
  }
}

// The escapes QUERYESCSUPPORT reports.
bool Supported(const PDEVICE* dev, WORD escape) {
  // The path escapes are decided here alone, by the feature bit. The ranges below rely on the
  // numeric order of the escape constants, so a new case in Escape must also be covered here to be
  // reported.
  if (escape >= BEGIN_PATH && escape <= END_PATH) return PathSupport(dev);
  return (escape >= NEWFRAME && escape <= NEXTBAND) || escape == FLUSHOUTPUT ||
         (escape >= QUERYESCSUPPORT && escape <= GETSCALINGFACTOR) || escape == SETCOPYCOUNT ||
         (escape >= 19 && escape <= SETMITERLIMIT) || (escape >= ENABLEDUPLEX && escape <= ENUMPAPERBINS) ||
         escape == RESETDEVICE || escape == SETALLJUSTVALUES || escape == SETCHARSET || escape == QUERYDIBSUPPORT ||
         escape == EXT_DEVICE_CAPS || escape == SET_POLY_MODE;
}

int NextBand(PDEVICE* dev, void* in, void* out) {
  if (dev->sJobState == JOB_NONE) return 0;
  // The in pointer is an output here: its point is cleared, the same 0, 0 that GETSCALINGFACTOR
  // answers.
  if (in) std::memset(in, 0, sizeof(POINTS));
  if (!out) return 1;
  if (!dev->bBandDone) {
    // The whole page is one band.
    Out(out, dev->rcPage);
    // The rectangle is written before the page begins, and the job function's result becomes the
    // escape's answer.
    return BeginPageJob(dev);
  }
  Out(out, RECTS{0, 0, 0, 0});
  return EndPageJob(dev);
}

int PhysPageSize(PDEVICE* dev, void* out) {
  if (!out) return 0;
  // Starts at zero so that the caller gets a defined size even if the query leaves it alone; out
  // is written whatever the answer. Paper comes before orientation in this call, the reverse of
  // GetPhysPageSize in device.h.
  POINT size{0, 0};
  const LONG answer = GuiGetPhysPageSize(dev->lpGui, dev->lpDevMode->dmPaperSize, dev->lpDevMode->dmOrientation, &size);
  Out(out, POINTS{SHORT(size.x), SHORT(size.y)});
  return int(answer);
}

int PrintingOffset(PDEVICE* dev, void* out) {
  if (!out) return 0;
  const LONG userMargins = LONG(GuiGetValue(kValEdgeToEdge, dev->lpGui));
  // A nonzero edge-to-edge value takes the margins from the settings instead of the paper's
  // printing offset, and is itself the answer.
  if (userMargins) {
    Out(out, POINTS{SHORT(GuiGetValue(kValMarginLeft, dev->lpGui)), SHORT(GuiGetValue(kValMarginTop, dev->lpGui))});
    return int(userMargins);
  }
  POINT offset{0, 0};
  const LONG answer =
      GuiGetPrintingOffset(dev->lpGui, dev->lpDevMode->dmPaperSize, dev->lpDevMode->dmOrientation, &offset);
  Out(out, POINTS{SHORT(offset.x), SHORT(offset.y)});
  return int(answer);
}

// The whole count is kept, within what the device prints.
int SetCopyCount(PDEVICE* dev, const void* in, void* out) {
  if (!in) return 0;
  LONG most = GuiCopies(dev->lpGui);
  // An unusable limit becomes the largest SHORT, which also keeps the narrowing below exact. With
  // a limit of 99, a request for 150 stores 99 and a request for 0 stores 1.
  if (most <= 0 || most > 32767) most = 32767;
  SHORT copies = In<SHORT>(in);
  if (copies < 1) copies = 1;
  if (copies > most) copies = SHORT(most);
  dev->lpDevMode->dmCopies = copies;
  // Answers the count now in force after clamping, not the previous one.
  if (out) Out(out, copies);
  return 1;
}

int SetLineCap(PDEVICE* dev, const void* in, void* out) {
  if (!in) return 0;
  // The previous cap goes out before the new one is stored. SHORT is named because the conditional
  // yields an int, which would write four bytes.
  if (out) Out<SHORT>(out, dev->ulLineCap == kCapSquare ? 4 : dev->ulLineCap == kCapFlat ? 1 : 2);
  const SHORT cap = In<SHORT>(in);
  // 1 is flat, 4 is square, and every other number becomes round, which is reported back as 2.
  dev->ulLineCap = cap == 1 ? kCapFlat : cap == 4 ? kCapSquare : kCapRound;
  return 1;
}

int SetLineJoin(PDEVICE* dev, const void* in, void* out) {
  if (!in) return 0;
  if (out) Out<SHORT>(out, dev->ulLineJoin == kJoinBevel ? 8 : dev->ulLineJoin == kJoinMiter ? 16 : 32);
  const SHORT join = In<SHORT>(in);
  // 8 is bevel, 16 is miter, and every other number becomes round, reported back as 32.
  dev->ulLineJoin = join == 8 ? kJoinBevel : join == 16 ? kJoinMiter : kJoinRound;
  return 1;
}

int EnableDuplex(PDEVICE* dev, const void* in) {
  if (!in || !GuiDuplex(dev->lpGui)) return 0;
  const SHORT mode = In<SHORT>(in);
  // Maps the escape's numbers to the DEVMODE's: 1 is stored as 2, and 2 as 3.
  dev->lpDevMode->dmDuplex = mode == 0 ? 0 : mode == 1 ? 2 : mode == 2 ? 3 : 1;
  return 1;
}

// The bin information: the current bin, then the number of bins, as 16-bit
// fields.
int GetSetPaperBins(PDEVICE* dev, const void* in, void* out) {
  if (!in && !out) return 0;
  DEVMODE* dm = dev->lpDevMode;
  if (out) {
    // Filled before the new bin is stored, so a caller passing both buffers gets the previous bin.
    // All six fields, 12 bytes, are written.
    SHORT info[6] = {dm->dmDefaultSource, SHORT(GuiBins(dev->lpGui, nullptr)), 0, 0, 0, 0};
    std::memcpy(out, info, sizeof info);
  }
  if (in) dm->dmDefaultSource = In<SHORT>(in);
  return 1;
}

// The bin numbers, then the names behind room for as many numbers as were
// asked for.
int EnumPaperBins(PDEVICE* dev, const void* in, void* out) {
  if (!in || !out) return 0;
  const SHORT asked = In<SHORT>(in);
  if (asked <= 0) return 0;
  const LONG count = GuiBins(dev->lpGui, nullptr);
  if (count <= 0) return 0;
  // The two Gui calls are given no buffer size, so both vectors hold the full count even when
  // fewer were asked for.
  std::vector<WORD> numbers(static_cast<size_t>(count));
  std::vector<char> names(static_cast<size_t>(count) * kBinNameSize);
  GuiBins(dev->lpGui, numbers.data());
  GuiBinNames(dev->lpGui, names.data());
  const size_t n = size_t(asked < count ? asked : count);
  BYTE* to = static_cast<BYTE*>(out);
  std::memcpy(to, numbers.data(), n * sizeof(WORD));
  // The names' offset follows the number asked for, not the number found. With 4 asked and 2
  // found, the numbers take bytes 0 to 3, the names start at byte 8 and 32, and bytes 4 to 7 stay
  // untouched.
  std::memcpy(to + size_t(asked) * sizeof(WORD), names.data(), n * kBinNameSize);
  return 1;
}

int QueryDibSupport(const void* in, void* out) {
  if (!in || !out) return 0;
  const BITMAPINFOHEADER h = In<BITMAPINFOHEADER>(in);
  // The answer is built from bits: an uncompressed 24-bit header gives 12 + 2 + 1 = 15, an
  // uncompressed 8-bit one 13 and an uncompressed 32-bit one 1.
  WORD support = h.biBitCount < 32 ? 12 : 0;
  if (h.biBitCount == 24) support |= 2;
  const WORD bits = h.biBitCount;
  if (h.biCompression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) support |= 1;
  Out(out, support);
  return 0;
}

int ExtDeviceCaps(PDEVICE* dev, const void* in, void* out) {
  if (!in || !out) return 0;
  DWORD value;
  // The first word of the input selects the capability; an unknown one answers 0 and leaves out
  // untouched.
  switch (In<SHORT>(in)) {
    case 1: value = 65535; break;
    case 2: value = 0x00080008; break;
    case 3: value = PathSupport(dev) ? 15 : 0; break;
    case 4: value = 65535; break;
    case 5: value = 1; break;
    case 6: value = 1; break;
    case 7: value = 7; break;
    default: return 0;
  }
  Out(out, value);
  return 1;
}

// An escape that keeps one 16-bit value: the previous value is answered.
int SwapValue(SHORT* field, const void* in) {
  if (!in) return 0;
  const SHORT previous = *field;
  *field = In<SHORT>(in);
  return previous;
}

int Escape(PDEVICE* dev, WORD function, void* in, void* out) {
  switch (function) {
    case NEWFRAME: return EndPageJob(dev);
    case ABORTDOC: AbortDocJob(dev); return 1;
    case NEXTBAND: return NextBand(dev, in, out);
    case FLUSHOUTPUT: return 1;
    case QUERYESCSUPPORT: return in && Supported(dev, In<WORD>(in)) ? 1 : 0;
    case SETABORTPROC:
      if (!in) return 0;
      dev->hAppDC = In<HDC>(in);
      return 1;
    // STARTDOC uses out as a second input: it points to the DOCINFO and is not written here.
    case STARTDOC: return StartDocJob(dev, static_cast<LPCSTR>(in), static_cast<const DOCINFOA*>(out));
    case ENDDOC: return EndDocJob(dev);
    case GETPHYSPAGESIZE: return PhysPageSize(dev, out);
    case GETPRINTINGOFFSET: return PrintingOffset(dev, out);
    case GETSCALINGFACTOR:
      if (!out) return 0;
      Out(out, POINTS{0, 0});
      return 1;
    case SETCOPYCOUNT: return SetCopyCount(dev, in, out);
    case GETTECHNOLOGY:
      if (!out) return 0;
      // Seven bytes are the six letters and the terminator.
      std::memcpy(out, "Raster", 7);
      return 1;
    case SETLINECAP: return SetLineCap(dev, in, out);
    case SETLINEJOIN: return SetLineJoin(dev, in, out);
    case SETMITERLIMIT:
      if (!in) return 0;
      if (out) Out(out, dev->sMiterLimit);
      dev->sMiterLimit = In<SHORT>(in);
      return 1;
    case ENABLEDUPLEX: return EnableDuplex(dev, in);
    case GETSETPAPERBINS: return GetSetPaperBins(dev, in, out);
    case GETSETPRINTORIENT: {
      const SHORT previous = dev->lpDevMode->dmOrientation;
      if (in) {
        // Any other orientation is ignored, yet the current one is still answered, so passing null
        // is a plain query.
        const SHORT orientation = In<SHORT>(in);
        if (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE)
          dev->lpDevMode->dmOrientation = orientation;
      }
      return previous;
    }
    case ENUMPAPERBINS: return EnumPaperBins(dev, in, out);
    case RESETDEVICE: return in ? ResetDevice(dev, in) : 0;
    case SETALLJUSTVALUES:
      if (!in) return 0;
      std::memcpy(dev->JustValues, in, sizeof dev->JustValues);
      return 1;
    case SETCHARSET: return 1;
    case QUERYDIBSUPPORT: return QueryDibSupport(in, out);
    case BEGIN_PATH: return PathSupport(dev) ? BeginPathLevel(dev) : 0;
    case CLIP_TO_PATH: return PathSupport(dev) ? ClipToPath(dev, in) : 0;
    // Without path support this answers -1, where the other two path escapes answer 0.
    case END_PATH: return PathSupport(dev) ? EndPathLevel(dev, static_cast<const PathInfo*>(in)) : -1;
    case EXT_DEVICE_CAPS: return ExtDeviceCaps(dev, in, out);
    case SET_ARC_DIRECTION: return SwapValue(&dev->sArcDirection, in);
    case SET_POLY_MODE: return SwapValue(&dev->sPolyMode, in);
    case kRawDataEscape: return RawDataEscape(dev, in);
    case kCoverPageEscape: return CoverPageEscape(dev, in);
    default: return 0;
  }
}

}  // namespace
}  // namespace imgdrv

using namespace imgdrv;

extern "C" INT CONTROL(LPVOID lpDevice, WORD function, LPVOID inData, LPVOID outData) {
  // A memory bitmap or an invalid record gives null here, so every escape on one answers 0,
  // QUERYESCSUPPORT included.
  PDEVICE* dev = OwnDevice(lpDevice);
  if (!dev) return 0;
  return Escape(dev, function, inData, outData);
}
