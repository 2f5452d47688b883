// Writers of the job and page records.
#include "job_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device.h"
#include "gui_link.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

// Page flags of the layout code and of empty pages.
constexpr DWORD kLayoutFixed = 0x2000, kLayoutOther = 0x10000, kLayoutScaled = 0x40, kLayoutFitted = 0x80,
                kLayoutPoster = 0x20000;
constexpr DWORD kFeatureBinding = 0xC0, kFeatureFitFlag = 0x01000000;
constexpr DWORD kWatermarkPlacement = 0x18;
constexpr DWORD kExceptionPage = 0x1;

template <class T>
void SetHeader(T& record, WORD type, WORD subtype, DWORD length) {
  record.hdr.type = type;
  record.hdr.subtype = subtype;
  record.hdr.length = length;
}

LONG Value(PDEVICE* dev, DWORD selector) { return LONG(GuiGetValue(selector, dev->lpGui)); }

// A text of at most `size` - 1 characters with its zero.
void CopyName(char* to, size_t size, const char* from, size_t fromSize) {
  // Zeroing the whole field first supplies the terminator and clears the tail. With size 32 and a
  // 40-character source, 31 characters are copied and byte 31 stays zero; `fromSize` stops the
  // scan in a source that has no zero.
  std::memset(to, 0, size);
  std::memcpy(to, from, strnlen(from, fromSize < size - 1 ? fromSize : size - 1));
}

bool TwoSided(const DEVMODE* dm) { return dm->dmDuplex > DMDUP_SIMPLEX; }
DWORD SidesFlag(const DEVMODE* dm) {
  if (!TwoSided(dm)) return 0;
  return dm->dmDuplex == 2 ? kPageDuplexShort : kPageDuplexLong;
}

PageGeometry Geometry(PDEVICE* dev, SHORT paper) {
  return GetPageGeometry(dev->lpGui, dev->lpDevMode->dmOrientation, paper);
}

// The physical size and printing offsets of a page header or page end.
template <class R>
void PutGeometry(R& record, const PageGeometry& g) {
  record.physWidth = g.phys.x;
  record.physHeight = g.phys.y;
  record.offsets[0] = g.offsets.left;
  record.offsets[1] = g.offsets.top;
  record.offsets[2] = g.offsets.right;
  record.offsets[3] = g.offsets.bottom;
}

BOOL WriteOverlayRef(PDEVICE* dev, DWORD id, DWORD placement, POINTS at, BYTE code) {
  MetOverlayRef ref{};
  SetHeader(ref, kMetOverlayRef, 0, kOverlayRefSize);
  ref.id = id;
  ref.placement = placement;
  ref.x = at.x;
  ref.y = at.y;
  ref.position = code;
  ref.position2 = code;
  return WriteRecordData(dev, &ref, sizeof ref);
}

// `index` is not checked here, so callers must keep it inside the lpWMInfo array. The id carries
// it: watermark 2 is referenced as kOverlayIdWatermark0 + 2.
BOOL WriteWatermarkRef(PDEVICE* dev, int index) {
  WMINFO wm;
  std::memcpy(&wm, dev->lpWMInfo + index, sizeof wm);
  const bool over = (BYTE(wm.sWMType) & WMINFO_TYPE_OVER_PAGE) != 0;
  const DWORD placement = kWatermarkPlacement | (over ? kPlacedOverPage : kPlacedUnderPage);
  return WriteOverlayRef(dev, kOverlayIdWatermark0 + DWORD(index), placement, wm.ptWMPosition,
                         PositionCode(wm.cReserved[0]));
}

}  // namespace

// Values 0 to 9 map one to one through the table, 4 to 8 for instance; 10 and above answer 0
// instead of reading past it.
BYTE PositionCode(BYTE value) {
  static const BYTE kCodes[10] = {0, 5, 2, 6, 8, 4, 1, 3, 7, 9};
  return value < 10 ? kCodes[value] : 0;
}

BOOL WriteJobHeader(PDEVICE* dev) {
  const DEVMODE* dm = dev->lpDevMode;
  MetJobHeader h{};
  // The length already counts the sJobDataLen bytes that the last statement sends after the fixed
  // part, so that field must not change in between.
  SetHeader(h, kMetJobHeader, kJobHeaderSubtype, kJobHeaderFixed + dev->sJobDataLen);
  DWORD flags = dev->ulJobFlags;
  if (dm->dmCollate || Value(dev, kValCollate)) flags |= kJobCollate;
  const bool booklet = Value(dev, kValBooklet) != 0;
  if (booklet) flags |= kJobBooklet;
  if (Value(dev, kValReverseOrder)) flags |= kJobReverse;
  const LONG backCover = Value(dev, kValBackCover);
  // A nonzero value sets the back cover flag; 42 sets the simplex flag on top of it.
  if (backCover) flags |= kJobBackCover;
  if (backCover == 42) flags |= kJobBackCoverSimplex;
  if (dev->ulFeatures & 0x100) flags |= kJobLanguage8;
  h.flags = flags;
  h.copies = dm->dmCopies;
  h.resolutionX = h.resolutionY = dev->sResolution;
  // Either the binding offsets or the booklet margins are filled; the other group stays zero from
  // the initialiser.
  if (!booklet) {
    h.bind[0] = dev->sBindX;
    h.bind[1] = dev->sBindY;
    h.bind[2] = dev->sBindX2;
    h.bind[3] = dev->sBindY2;
  } else {
    h.booklet[0] = WORD(Value(dev, kValCenterMargin));
    h.booklet[1] = h.booklet[2] = WORD(Value(dev, kValOuterMargin));
  }
  h.pageBorderWidth = WORD(Value(dev, kValPageBorderWidth));
  WORD colour = 0;
  // dmColor 2 means colour in a DEVMODE, so monochrome leaves the mode at 0. Colour sets bit 0 and
  // the ICM method may add one bit more: method 3 gives 0x21, method 1 just 0x01.
  if (dm->dmColor > 1) {
    colour = 1;
    if (dm->dmICMMethod == 2) colour |= 0x10;
    if (dm->dmICMMethod == 3) colour |= 0x20;
    if (dm->dmICMMethod == 4) colour |= 0x40;
  }
  h.colourMode = colour;
  // The name as far as it fits, so the device's job can carry it.
  std::memcpy(h.documentName, dev->szDocName, strnlen(dev->szDocName, std::min(sizeof dev->szDocName, sizeof h.documentName - 1)));
  return WriteRecordData(dev, &h, sizeof h) && WriteRecordData(dev, dev->lpJobData, dev->sJobDataLen);
}

BOOL WriteJobEnd(PDEVICE* dev, const BYTE* data, DWORD size) {
  MetJobEnd end{};
  SetHeader(end, kMetJobEnd, kJobEndSubtype, kJobEndFixed + size);
  end.dataSize = size;
  // `data` is not touched when `size` is 0, so it may be null then.
  return WriteRecordData(dev, &end, sizeof end) && (size == 0 || WriteRecordData(dev, data, size));
}

BOOL WritePageHeader(PDEVICE* dev, const PGINFO& page, DWORD flags, bool empty, DWORD overlayId) {
  const DEVMODE* dm = dev->lpDevMode;
  const bool landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
  MetPageHeader h{};
  SetHeader(h, kMetPageHeader, kPageHeaderSubtype, kPageHeaderFixed + dev->sJobDataLen);
  DWORD f = flags | SidesFlag(dm);
  // The bit moves from the device state into this header; it has to be read before the next line
  // clears it.
  f |= (dev->ulPageFlags & kPageSheetClosed);
  dev->ulPageFlags &= ~kPageSheetClosed;  // carried into this header only
  PageGeometry g;
  POINT content{0, 0};
  if (empty) {
    f |= kPagePortrait;
    g = Geometry(dev, page.sPaper);
    if (flags & (kPageEmptyOverlay | kPageEmptyOverlay2)) h.emptyOverlayId = overlayId;
  } else {
    f |= landscape ? kPageLandscape : kPagePortrait;
    if (Value(dev, kValRotate180)) f |= kPageRotate180;
    if (page.bPageBox) f |= kPageBox;
    const SHORT code = page.sTarget;
    const SHORT paper = SHORT(std::abs(page.sPaper));
    // The codes 2 and 0x42, 4 and 0x44, 1 and 0x21 share their cases below; this flag is what
    // keeps the two of a pair apart.
    f |= (code == 0x21 || code == 2 || code == 4) ? kLayoutFixed : kLayoutOther;
    SHORT geometryPaper = dm->dmPaperSize;
    auto printable = [&] {
      const PageGeometry own = Geometry(dev, dm->dmPaperSize);
      return POINT{own.printableWidth(), own.printableHeight()};
    };
    switch (code) {
      case 2:
      case 0x42:
        // Here sPaper is not looked up as a paper: its magnitude goes out as the content width, so
        // 70 and -70 both give width 70 and height 0, and the geometry stays that of dmPaperSize.
        content.x = paper;
        f |= kLayoutScaled;
        break;
      case 4:
      case 0x44:
        f |= kLayoutPoster;
        // Content and sheet come from different papers, as for codes 1 and 0x21: dmPaperSize 9
        // with sPaper 8 takes the printable area of paper 9, but the physical size and offsets of
        // paper 8.
        content = printable();
        geometryPaper = paper;
        break;
      case 1:
      case 0x21:
        f |= kLayoutFitted;
        if (dev->ulFeatures & kFeatureFitFlag) f |= kLayoutFixed;
        content = printable();
        geometryPaper = paper;
        break;
      default:
        break;
    }
    g = Geometry(dev, geometryPaper);
    const bool bindingCode = code == 1 || code == 0x21 || code == 2 || code == 0x42;
    // Runs after the geometry lookup because it takes the printable area of `g`. It needs a
    // binding feature bit, a long or short binding value and job flag 0x40, and it replaces the
    // content size that codes 4 and 0x44 have set above.
    if ((dev->ulFeatures & kFeatureBinding) && (Value(dev, kValBindLong) || Value(dev, kValBindShort)) &&
        (dev->ulJobFlags & 0x40) && !bindingCode) {
      content = POINT{g.printableWidth(), g.printableHeight()};
      f |= kLayoutFitted;
    }
  }
  h.flags = f;
  PutGeometry(h, g);
  h.contentWidth = content.x;
  h.contentHeight = content.y;
  h.bin = WORD(page.sBin);
  h.pagesPerSheet = empty ? 1 : BYTE(page.sPPS);
  // With two pages per sheet a nonzero order is reduced to 1 in landscape and 2 in portrait, so
  // order 3 becomes 2 on a portrait page. With other counts its low byte goes out unchanged.
  h.pageOrder = (page.sPPS == 2 && page.sPageOrder) ? (landscape ? 1 : 2) : BYTE(page.sPageOrder);
  h.posterGrowth = BYTE(page.sPosterGrowth & 0xFF);
  CopyName(h.mediaType, sizeof h.mediaType, page.cMediaType, sizeof page.cMediaType);
  if (!empty && page.bPageBox) {
    // Nonzero values other than 2 and 3 are sent as 1.
    h.pageBox = (page.bPageBox == 2 || page.bPageBox == 3) ? BYTE(page.bPageBox) : 1;
    if (h.pageBox == 3) h.pageBoxValue = WORD(Value(dev, kValPageBoxValue));
  }
  return WriteRecordData(dev, &h, sizeof h) && WriteRecordData(dev, dev->lpJobData, dev->sJobDataLen);
}

BOOL WritePageEnd(PDEVICE* dev, const PGINFO* trailing) {
  MetPageEnd end{};
  SetHeader(end, kMetPageEnd, kPageEndSubtype, kPageEndSize);
  if (trailing) {
    // A negative paper falls back to dmPaperSize here, while WritePageHeader takes its magnitude
    // for pages with content.
    const SHORT paper = trailing->sPaper >= 0 ? trailing->sPaper : dev->lpDevMode->dmPaperSize;
    PutGeometry(end, Geometry(dev, paper));
    end.bin = WORD(trailing->sBin);
    end.trailing = 2;
    CopyName(end.mediaType, 32, trailing->cMediaType, sizeof trailing->cMediaType);
  }
  return WriteRecordData(dev, &end, sizeof end);
}

BOOL WritePageSize(PDEVICE* dev, LONG width, LONG height) {
  MetPageSize size{};
  SetHeader(size, kMetPageSize, 0, kPageSizeSize);
  size.resolutionX = size.resolutionY = dev->sResolution;
  size.width = width;
  size.height = height;
  return WriteRecordData(dev, &size, sizeof size);
}

BOOL WriteEnd(PDEVICE* dev) { return WriteRecordHeader(dev, kMetEnd, 0, kEndSize); }

BOOL WriteLabel(PDEVICE* dev, const char* name) {
  const DWORD length = DWORD(strnlen(name, DEVICE_NAME_SIZE - 1));
  char text[DEVICE_NAME_SIZE] = {};
  std::memcpy(text, name, length);
  // One byte more than the characters is sent: the terminator, which the zeroed array provides
  // even for a name cut to DEVICE_NAME_SIZE - 1.
  return WriteRecordHeader(dev, kMetLabel, 0, kLabelFixed + length) && WriteRecordData(dev, text, length + 1);
}

BOOL WriteRawData(PDEVICE* dev, const BYTE* data, WORD size) {
  return WriteRecordHeader(dev, kMetRawData, 0, kRawDataFixed + size) && WriteRecordData(dev, data, size);
}

// The references go out in a fixed order: the first watermark if it is of the file type, the
// overlay, then the watermarks listed in sWMRefs. A failed write ends the sequence at once.
BOOL WriteOverlayRefs(PDEVICE* dev, const PGINFO& page) {
  if (dev->lpWMInfo && dev->sNumWMInfo > 0) {
    WMINFO first;
    std::memcpy(&first, dev->lpWMInfo, sizeof first);
    // A one-page watermark is placed on page serial 1, and on no page here when bWMOnFrontPage is
    // set.
    const bool onThisPage = !first.bWMOnePage || (dev->ulPageSerial == 1 && !dev->bWMOnFrontPage);
    if ((BYTE(first.sWMType) & WMINFO_TYPE_FILE) && onThisPage && !(page.dwExceptions & kExceptionPage) &&
        !WriteWatermarkRef(dev, 0))
      return FALSE;
  }
  if (dev->sOverlayId && (!dev->sCoverOverlay || dev->ulPageSerial == 1)) {
    // With a second overlay the parity of sSheetCount chooses: 3 takes the second id, 4 the first.
    const DWORD id = (dev->sOverlayId2 && (dev->sSheetCount & 1)) ? kOverlayIdSecond : kOverlayIdFirst;
    if (!WriteOverlayRef(dev, id, dev->sUnderlay ? kPlacedUnderPage : kPlacedOverPage, POINTS{0, 0}, 0)) return FALSE;
  }
  SHORT count = 0;
  // The count lies inside a reserved byte array, so it is copied out rather than read through a
  // cast pointer.
  std::memcpy(&count, page.cReserved + 4, sizeof count);
  for (SHORT i = 0; i < count && i < SHORT(sizeof dev->sWMRefs / sizeof dev->sWMRefs[0]); ++i) {
    const SHORT index = dev->sWMRefs[i];
    // An index outside the watermark array is skipped without failing the page; WriteWatermarkRef
    // relies on this check.
    if (index >= 0 && index < dev->sNumWMInfo && !WriteWatermarkRef(dev, index)) return FALSE;
  }
  return TRUE;
}

}  // namespace imgdrv
