// Pages: the page start and end, the page descriptions of GUISTARTPAGE,
// sheets and their sides, empty pages, and the recordings embedded before
// the first page.
#include <cstring>
#include <vector>

#include "device.h"
#include "gdi_fonts.h"
#include "gui_link.h"
#include "job.h"
#include "job_stream.h"
#include "record_stream.h"
#include "render_link.h"
#include "scanlines.h"
#include "clip_records.h"
#include "ui16/trace.h"

namespace imgdrv {
namespace {

using metstream::kPageEmptyOverlay;
using metstream::kPageSheetClosed;

constexpr DWORD kFeatureSheetPages = 0x20000000;
constexpr SHORT kMaxPageRefs = 5;

bool IsRecordingJob(SHORT state) { return state == JOB_REDIRECTED || state == JOB_COVER_PAGE; }

// Whether the job's first watermark is a recorded file shown on one page.
bool OnePageFileWatermark(const PDEVICE* dev) {
  if (!dev->lpWMInfo || dev->sNumWMInfo < 1) return false;
  WMINFO first;
  std::memcpy(&first, dev->lpWMInfo, sizeof first);
  return (BYTE(first.sWMType) & WMINFO_TYPE_FILE) && first.bWMOnePage;
}

void CloseSheet(PDEVICE* dev) {
  ++dev->sSheetCount;
  dev->sSheetPages = 0;
  dev->sSheetSide = 0;
}

// The job's overlays that can be embedded whole: one that cannot is left
// out (traced) and the job prints without it; a good second overlay then
// takes the first one's place.
void DropBrokenOverlays(PDEVICE* dev) {
  for (int k = 0; k < 2; ++k) {
    SHORT& id = k == 0 ? dev->sOverlayId : dev->sOverlayId2;
    const char* path = k == 0 ? dev->szOverlayFile : dev->szOverlayFile2;
    if (!id) continue;
    const char* fault = RecordFileFault(path);
    if (fault == nullptr) continue;
    Tracef(2, "ERROR: overlay %s is damaged (%s): the job prints without it\n", path, fault);
    id = 0;
  }
  if (!dev->sOverlayId && dev->sOverlayId2) {
    std::memcpy(dev->szOverlayFile, dev->szOverlayFile2, sizeof dev->szOverlayFile);
    dev->sOverlayId = dev->sOverlayId2;
    dev->sOverlayId2 = 0;
  }
}

// The overlays and recorded watermarks of the job, once, before its first
// page.
bool EmbedJobRecordings(PDEVICE* dev) {
  DropBrokenOverlays(dev);
  for (SHORT k = 0; dev->lpWMInfo && k < dev->sNumWMInfo; ++k) {
    WMINFO wm;
    std::memcpy(&wm, dev->lpWMInfo + k, sizeof wm);
    if (!(BYTE(wm.sWMType) & WMINFO_TYPE_FILE)) continue;
    char path[sizeof wm.cWMString + 1] = {};
    std::memcpy(path, wm.cWMString, strnlen(wm.cWMString, sizeof wm.cWMString));
    if (!CopyRecordFile(dev, path, metstream::kOverlayIdWatermark0 + DWORD(k))) return false;
  }
  if (dev->sOverlayId && !CopyRecordFile(dev, dev->szOverlayFile, metstream::kOverlayIdFirst)) return false;
  if (dev->sOverlayId2 && !CopyRecordFile(dev, dev->szOverlayFile2, metstream::kOverlayIdSecond)) return false;
  return true;
}

// A recording's page: its label and page size record.
int BeginRecordingPage(PDEVICE* dev) {
  ++dev->ulPageSerial;
  BeginPageBand(dev);
  dev->ulPageStart = dev->ulRecordBytes;
  BOOL ok;
  if (dev->sJobState == JOB_REDIRECTED) {
    const PageGeometry g = GetPageGeometry(dev->lpGui, dev->lpDevMode->dmOrientation, dev->lpDevMode->dmPaperSize);
    ok = WriteLabel(dev, dev->szDeviceName) && WritePageSize(dev, g.printableWidth(), g.printableHeight());
  } else {
    ok = WritePageSize(dev, dev->sCoverWidth, dev->sCoverHeight);
  }
  return ok ? 1 : SP_ERROR;
}

// At the start of a sheet with a repeated page: the page that repeats and
// the trailing page are asked for ahead. The current page's data are kept.
bool AskAhead(PDEVICE* dev) {
  std::vector<BYTE> data(dev->lpJobData, dev->lpJobData + dev->sJobDataLen);
  bool ok = true;
  if (dev->sSheetMask) ok = CallStartPage(dev, &dev->NextPageInfo, false);
  for (int i = 0; ok && i < (dev->sSheetMask ? 2 : 1); ++i) ok = CallStartPage(dev, &dev->EndPageInfo, false);
  if (data.size() > dev->sJobDataSize && !ResizeJobData(dev, DWORD(data.size()))) return false;
  std::memcpy(dev->lpJobData, data.data(), data.size());
  dev->sJobDataLen = DWORD(data.size());
  return ok;
}

}  // namespace

BOOL CallStartPage(PDEVICE* dev, PGINFO* page, bool allowEmpty) {
  for (int empties = 0;; ++empties) {
    if (empties > kMaxEmptyPages) {
      Tracef(1, "ERROR: GUISTARTPAGE answers more than %d empty pages\n", kMaxEmptyPages);
      return FALSE;
    }
    dev->sJobDataLen = 0;
    std::memset(dev->sWMRefs, 0, sizeof dev->sWMRefs);
    CallSlot refs(dev->sWMRefs);
    int answer;
    for (;;) {
      CallSlot data(dev->lpJobData);
      std::memset(page, 0, sizeof *page);
      page->sSize = sizeof(PGINFO);
      page->sBin = dev->lpDevMode->dmDefaultSource;
      page->sPaper = dev->lpDevMode->dmPaperSize;
      page->sPPS = 1;
      page->lpPageFeatures = data.slot;
      page->dwDataSize = dev->sJobDataSize;
      page->cReservedMT[0] = 0xFF;
      std::memcpy(page->cReserved, &refs.slot, sizeof refs.slot);
      answer = GuiStartPage(dev->lpGui, dev->lpDevMode, page);
      if (answer != JOB_GROW_BUFFER) break;
      const DWORD size = page->dwDataSize;
      if (size <= dev->sJobDataSize || !ResizeJobData(dev, size)) {
        Tracef(1, "ERROR: GUISTARTPAGE asks for %lu bytes of page data\n", size);
        return FALSE;
      }
    }
    if (answer != JOB_DONE) {
      Tracef(1, "ERROR: GUISTARTPAGE answers %d\n", answer);
      return FALSE;
    }
    if (page->cReservedMT[0] != 0xFF) {
      std::memset(page->cMediaType, 0, sizeof page->cMediaType);
      std::memcpy(page->cMediaType, page->cReservedMT, sizeof page->cReservedMT);
    }
    page->cMediaType[sizeof page->cMediaType - 1] = '\0';
    const DWORD length = page->dwDataSize;
    dev->sJobDataLen = length <= dev->sJobDataSize ? length : dev->sJobDataSize;
    if (page->sPPS < 0) {
      page->sPPS = 1;
      return TRUE;
    }
    SHORT refCount;
    std::memcpy(&refCount, page->cReserved + sizeof(DWORD), sizeof refCount);
    if (refCount < 0 || refCount > kMaxPageRefs) {
      Tracef(1, "ERROR: GUISTARTPAGE names %d watermarks for the page\n", refCount);
      return FALSE;
    }
    if (page->sPPS != 0 || !allowEmpty) return TRUE;
    // An empty page comes first; then the page is asked for again.
    BOOL written;
    if (dev->sSheetSide == 0) {
      DWORD flags = dev->ulPageSerial == 0 && dev->sOverlayId && dev->sCoverOverlay ? kPageEmptyOverlay : 0;
      DWORD overlay = metstream::kOverlayIdFirst;
      if (!flags && dev->ulPageSerial == 0 && !dev->bWMOnFrontPage && OnePageFileWatermark(dev)) {
        // The empty front page (the fax job's blank cover) is the job's
        // first page: a watermark for one page only (the cover page the
        // fax job start made) goes onto it, not over the document's first
        // page.
        flags = kPageEmptyOverlay;
        overlay = metstream::kOverlayIdWatermark0;
        dev->bWMOnFrontPage = 1;
      }
      written = WriteSheetEndPage(dev, *page, overlay, flags);
    } else {
      written = WriteEmptyPage(dev, *page, 0, 0);
    }
    if (!written) return FALSE;
  }
}

BOOL WriteEmptyPage(PDEVICE* dev, const PGINFO& page, DWORD overlayId, DWORD flags) {
  if (!dev->bOutputStarted && BeginJobOutput(dev) <= 0) return FALSE;
  if (dev->sJobState & JOB_DROPPING) return TRUE;
  BeginPageBand(dev);
  dev->ulPageStart = dev->ulRecordBytes;
  BOOL ok = WritePageHeader(dev, page, flags, true, overlayId);
  dev->sSheetSide = SHORT((dev->sSheetSide + 1) & dev->sSheetMask);
  ++dev->sSheetCount;
  ok = ok && WritePageEnd(dev, nullptr) && EndRenderPage(dev, dev->ulPageStart);
  EndPageBand(dev);
  return ok;
}

BOOL WriteSheetEndPage(PDEVICE* dev, const PGINFO& page, DWORD overlayId, DWORD flags) {
  if (dev->sSheetSide) {
    dev->sSheetSide = 0;
    ++dev->sSheetCount;
  }
  if (!WriteEmptyPage(dev, page, overlayId, flags | kPageSheetClosed)) return FALSE;
  if (dev->sSheetSide) {
    dev->sSheetSide = 0;
    ++dev->sSheetCount;
    dev->ulPageFlags |= kPageSheetClosed;
  }
  return TRUE;
}

int BeginPageJob(PDEVICE* dev) {
  if (dev->sJobState == JOB_NONE) return SP_ERROR;
  if (!dev->bOutputStarted) {
    const int answer = BeginJobOutput(dev);
    if (answer <= 0) return answer;
  }
  if (dev->sJobState & JOB_DROPPING) {
    dev->bBandDone = 1;  // the page runs, nothing of it is kept
    return 1;
  }
  if (dev->ulPageSerial == 0 && !EmbedJobRecordings(dev)) return SP_ERROR;
  if (IsRecordingJob(dev->sJobState)) return BeginRecordingPage(dev);

  PGINFO& page = dev->PageInfo;
  if (page.sPPS == 0 && !CallStartPage(dev, &page, true)) return SP_ERROR;
  ++dev->ulPageSerial;
  const DEVMODE* dm = dev->lpDevMode;
  if (dev->bPageSizeChanged) {
    const bool sideOpen = dev->sSheetSide != 0;
    if (page.sPaper == dm->dmPaperSize &&
        ((page.sPPS > 1 && (dev->ulFeatures & kFeatureSheetPages)) || (page.sPPS <= 1 && sideOpen))) {
      dev->ulPageFlags |= kPageSheetClosed;
      if (dev->sSheetPages || sideOpen) CloseSheet(dev);
    }
    dev->bPageSizeChanged = 0;
  }
  if (dev->sSheetPages == 0 && dev->sSheetSide == 0) {
    dev->sSheetMask = dm->dmDuplex == 0 || dm->dmDuplex == DMDUP_SIMPLEX ? 0 : 1;
    if (page.bRepeat && !AskAhead(dev)) return SP_ERROR;
  }
  BeginPageBand(dev);
  dev->ulPageStart = dev->ulRecordBytes;
  if (!WritePageHeader(dev, page, 0, false, 0) || !WriteOverlayRefs(dev, page)) return SP_ERROR;
  return 1;
}

int EndPageJob(PDEVICE* dev) {
  if (dev->sJobState == JOB_NONE) return SP_ERROR;
  int answer = 1;
  if (!dev->bBandDone) answer = BeginPageJob(dev);
  // A scanline batch left open belongs to this page: it is written into it.
  if (answer > 0 && !(dev->sJobState & JOB_DROPPING) && !FlushOpenBatch(dev)) answer = SP_ERROR;
  dev->bScanBatchOpen = 0;
  if (answer > 0 && !(dev->sJobState & JOB_DROPPING)) {
    if (IsRecordingJob(dev->sJobState)) {
      if (!WriteEnd(dev)) answer = SP_ERROR;
      dev->sJobState |= JOB_DROPPING;
    } else {
      PGINFO& page = dev->PageInfo;
      ++dev->sSheetPages;
      const bool repeat = page.bRepeat != 0;
      PGINFO trailing = dev->EndPageInfo;
      if (dev->sSheetPages >= (page.sPPS > 0 ? page.sPPS : 1)) {
        dev->sSheetPages = 0;
        ++dev->sSheetCount;
        dev->sSheetSide = SHORT((dev->sSheetSide + 1) & dev->sSheetMask);
        if (dev->sSheetSide && repeat) {
          page = dev->NextPageInfo;
          if (page.sPPS == 0) {
            CloseSheet(dev);
            dev->ulPageFlags |= kPageSheetClosed;
          }
        } else {
          page.sPPS = 0;  // the next page asks GUISTARTPAGE again
        }
      }
      if (!WritePageEnd(dev, repeat ? &trailing : nullptr) || !EndRenderPage(dev, dev->ulPageStart))
        answer = SP_ERROR;
    }
  }
  // Every page names only objects written in it: the clips, the glyph sets
  // of GDI's fonts, the clip path and the path start afresh.
  ResetObjectCache(dev);
  FlushGlyphSetCache(dev);
  ResetPathState(dev);
  EndPageBand(dev);
  return answer;
}

}  // namespace imgdrv
