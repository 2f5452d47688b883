// The document on a printer: escapes to CONTROL, STARTDOC with its
// DOCINFO, and the page end: NEWFRAME, or the banding loop that plays the
// page's drawing into every band NEXTBAND hands out.
#include "ddi_host.h"

namespace mfp::gdi::host {
namespace {

constexpr int kMaxBands = 100000;  // a driver that never ends a page

}  // namespace

// --------------------------------------------------------------- document
int PrinterDevice::Control(int function, void* in, void* out) {
  if (!record_->enabled) return 0;
  return fn().control(pdev(), WORD(function), in, out);
}

int PrinterDevice::StartDoc(HDC hdc, const DOCINFOA* info) {
  static int jobs = 0;
  if (infoContext_) return SP_ERROR;
  // A document without a name reaches the driver without one.
  DOCINFOA doc{int(sizeof(DOCINFOA)), nullptr, nullptr, nullptr, 0};
  if (info) {
    doc.lpszDocName = info->lpszDocName;
    doc.lpszOutput = info->lpszOutput;
    doc.lpszDatatype = info->lpszDatatype;
    doc.fwType = info->fwType;
  }
  int answer = Control(STARTDOC, const_cast<char*>(doc.lpszDocName), &doc);
  if (answer <= 0) return answer < 0 ? answer : SP_ERROR;
  inDoc_ = true;
  appBanding_ = false;
  return ++jobs > 0 ? jobs : (jobs = 1);
}

int PrinterDevice::NextBand(RECTS* band) {
  appBanding_ = true;  // the application plays its page into the bands itself
  POINTS scale{0, 0};
  return Control(NEXTBAND, &scale, band);
}

int PrinterDevice::EndPage(const std::function<bool()>& keepGoing) {
  std::vector<PageOp> page;
  page.swap(page_);
  if (!banding_ || appBanding_) {
    int answer = Control(NEWFRAME, nullptr, nullptr);
    if (answer <= 0) return answer < 0 ? answer : SP_ERROR;
    return keepGoing() ? 1 : SP_APPABORT;
  }
  // The banding loop: each band the driver hands out gets the whole page,
  // clipped to it, until the driver answers an empty band.
  for (int i = 0; i < kMaxBands; ++i) {
    POINTS scale{0, 0};
    RECTS band{0, 0, 0, 0};
    int answer = Control(NEXTBAND, &scale, &band);
    if (answer <= 0) return answer < 0 ? answer : SP_ERROR;
    if (band.right <= band.left || band.bottom <= band.top) return 1;
    Region area(RECT{band.left, band.top, band.right, band.bottom});
    for (PageOp& op : page) {
      Region clip = op.clip.Intersect(area);
      if (!clip.Empty()) op.run(clip);
    }
    if (!keepGoing()) return SP_APPABORT;
  }
  return SP_ERROR;
}

int PrinterDevice::EndDoc() {
  if (!inDoc_) return SP_ERROR;
  int answer = Control(ENDDOC, nullptr, nullptr);
  inDoc_ = false;
  page_.clear();
  return answer > 0 ? 1 : answer < 0 ? answer : SP_ERROR;
}

int PrinterDevice::AbortDoc() {
  if (!inDoc_) return SP_ERROR;
  int answer = Control(ABORTDOC, nullptr, nullptr);
  inDoc_ = false;
  page_.clear();
  return answer > 0 ? 1 : SP_ERROR;
}

}  // namespace mfp::gdi::host
