// Printer device contexts: the driver enabled twice and disabled, the
// draw mode and clip arguments it reads, and the objects it realises.
#include <algorithm>
#include <cstring>

#include "ddi_host.h"

namespace mfp::gdi::host {
namespace {

// Opens a printer driver and translates a context's state into the structures that driver reads.
// CreatePrinterDc enables the driver and wraps its device record in a PrinterDevice. Drawing calls
// then fetch realised pens, brushes and fonts from one-entry caches, build a DRAWMODE, and hand an
// operation to Submit, which runs it at once or queues it for the banding loop in EndPage.
// Realised objects share the device record, whose enabled flag decides whether the driver may
// still be called for them.
constexpr DWORD kMaxRealized = 16u << 20;  // larger answers are not believed

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
SHORT Clamp16(LONG v) { return SHORT(std::clamp<LONG>(v, -32768, 32767)); }

// The logical brush's pattern in a form the driver reads, kept alive with
// the realised brush.
struct PatternArg {
  std::shared_ptr<BitmapObj> copy;
  GDIBITMAP header{};
};

}  // namespace

RECTS ToRects(const RECT& r) { return RECTS{Clamp16(r.left), Clamp16(r.top), Clamp16(r.right), Clamp16(r.bottom)}; }

// ------------------------------------------------------------ clip forms
ClipArg::ClipArg(const Region& clip) {
  const auto& rects = clip.rects();
  // No rectangle or a single one travels as a plain RECTS; an empty region becomes an empty
  // rectangle at the origin.
  if (rects.size() <= 1) {
    rect_ = rects.empty() ? RECTS{0, 0, 0, 0} : ToRects(rects[0]);
    return;
  }
  region_ = true;
  // Scans: the rectangles of one band side by side (the region keeps bands
  // in order, each band's rectangles from left to right).
  DWORD count = 0;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i;
    while (j < rects.size() && rects[j].top == rects[i].top && rects[j].bottom == rects[i].bottom) ++j;
    auto put = [&](SHORT v) {
      scans_.push_back(BYTE(v & 0xFF));
      scans_.push_back(BYTE((v >> 8) & 0xFF));
    };
    // The wall count opens and closes each scan. A band from 0 to 10 with rectangles 0-5 and 8-12
    // is written as 4, 0, 10, 0, 5, 8, 12, 4, low byte first.
    SHORT walls = SHORT(2 * (j - i));
    put(walls);
    put(Clamp16(rects[i].top));
    put(Clamp16(rects[i].bottom));
    for (size_t k = i; k < j; ++k) {
      put(Clamp16(rects[k].left));
      put(Clamp16(rects[k].right));
    }
    put(walls);
    ++count;
    i = j;
  }
  head_.wFlag = CLIPREGION_FLAG;
  head_.rcBound = ToRects(clip.Bounds());
  head_.nScans = count;
  // Taken after the last push_back, which could move the buffer. The pointer leads into this
  // object, so it must outlive the driver call.
  head_.lpScans = scans_.data();
}

// ------------------------------------------------------- realised objects
Realized::~Realized() {
  // A zero style means realisation never finished, so there is nothing to delete.
  if (!style) return;
  if (engineFont) {
    ENGINEDELETEFONT(static_cast<LPFONTINFO>(get()));
  } else if (record && record->enabled) {
    // The negative style asks the driver to delete the object. The shared record keeps the device
    // memory alive for this call.
    record->driver->fn().realizeObject(record->get(), -style, get(), get(), nullptr);
  }
}

PrinterDevice::PrinterDevice(std::shared_ptr<DeviceRecord> record, const GDIINFO& info, bool infoContext,
                             std::string printer)
    : record_(std::move(record)),
      info_(info),
      infoContext_(infoContext),
      banding_(info.dpRaster & RC_BANDING),
      printer_(std::move(printer)) {}

PrinterDevice::~PrinterDevice() { Close(); }

// The order matters: queued operations and caches let go of their realised objects while the
// driver is still enabled and can delete them. Objects held elsewhere find enabled false later and
// skip the driver. A second call, as from the destructor, does not disable again.
void PrinterDevice::Close() {
  page_.clear();
  pen_.reset();
  brush_.reset();
  font_.reset();
  penKey_ = nullptr;
  brushKey_ = nullptr;
  if (record_->enabled) {
    fn().disable(pdev());
    record_->enabled = false;
  }
}

std::shared_ptr<Realized> PrinterDevice::Realize(int style, void* logical, void* extra, std::shared_ptr<void> keep) {
  if (!record_->enabled) return nullptr;
  DWORD size = fn().realizeObject(pdev(), style, logical, nullptr, style == OBJ_FONT ? nullptr : extra);
  if (size == 0 || size > kMaxRealized) return nullptr;
  auto r = std::make_shared<Realized>();
  r->record = record_;
  // Rounds up to whole aligned units: with 16-byte units, 20 bytes take two.
  r->storage.resize((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  r->keep = std::move(keep);
  r->size = size;
  void* out = style == OBJ_FONT ? static_cast<void*>(&r->xform) : extra;
  if (!fn().realizeObject(pdev(), style, logical, r->get(), out)) return nullptr;
  // Set only after the driver has filled the object, so that a failed attempt is not deleted in
  // the driver.
  r->style = style;
  return r;
}

std::shared_ptr<Realized> PrinterDevice::RealizePen(const LOGPEN& pen, int width) {
  DDILOGPEN lp{};
  lp.lopnStyle = WORD(pen.lopnStyle & PS_STYLE_MASK);
  lp.lopnWidthX = Clamp16(width);
  lp.lopnColor = pen.lopnColor;
  return Realize(OBJ_PEN, &lp, nullptr, nullptr);
}

std::shared_ptr<Realized> PrinterDevice::RealizeBrush(const BrushObj& brush, POINT origin, COLORREF background) {
  DDILOGBRUSH lb{};
  lb.lbStyle = WORD(brush.style);
  lb.lbColor = brush.color;
  lb.lbHatch = WORD(brush.hatch);
  lb.lbBkColor = background;
  std::shared_ptr<PatternArg> pattern;
  if (brush.style == BS_PATTERN) {
    if (!brush.pattern) return nullptr;
    pattern = std::make_shared<PatternArg>();
    const Surface& s = brush.pattern->surface();
    if (s.IsMonochrome()) {
      DescribeBitmap(s, nullptr, &pattern->header);
    } else {
      pattern->copy = DeviceCopy(s, RECT{0, 0, s.width, s.height}, 24);
      if (!pattern->copy || !pattern->copy->DescribeForDriver(nullptr, &pattern->header)) return nullptr;
    }
    lb.lbPattern = &pattern->header;
  }
  POINTS org{Clamp16(origin.x), Clamp16(origin.y)};
  return Realize(OBJ_BRUSH, &lb, &org, pattern);
}

std::shared_ptr<Realized> PrinterDevice::PenOf(DcObj& dc) {
  const PenObj* key = dc.state.pen.get();
  int width = key ? EnginePen(dc.state).width : 0;
  // The same pen can need another device width when the context's state changes, so the pointer
  // alone is not enough. A failed realisation leaves pen_ null and is tried again next time.
  if (!pen_ || penKey_ != key || penWidth_ != width) {
    pen_.reset();
    if (key) pen_ = RealizePen(key->pen, width);
    penKey_ = key;
    penWidth_ = width;
  }
  return pen_;
}

std::shared_ptr<Realized> PrinterDevice::BrushOf(DcObj& dc) {
  const BrushObj* key = dc.state.brush.get();
  COLORREF background = dc.state.bkColor;
  // A changed origin realises any brush anew, but a changed background does so only for a hatched
  // one.
  if (!brush_ || brushKey_ != key || brushOrg_.x != dc.state.brushOrg.x || brushOrg_.y != dc.state.brushOrg.y ||
      (key && key->style == BS_HATCHED && brushBk_ != background)) {
    brush_.reset();
    if (key) brush_ = RealizeBrush(*key, dc.state.brushOrg, background);
    brushKey_ = key;
    brushOrg_ = dc.state.brushOrg;
    brushBk_ = background;
  }
  return brush_;
}

std::shared_ptr<Realized> PrinterDevice::FontOf(DcObj& dc) {
  LOGFONT lf = DeviceFont(dc.state);
  // Fonts are compared by content, since DeviceFont builds a new LOGFONT on each call.
  if (font_ && std::memcmp(&fontKey_, &lf, sizeof lf) == 0) return font_;
  font_.reset();
  fontKey_ = lf;
  font_ = Realize(OBJ_FONT, &lf, nullptr, nullptr);
  if (!font_) {
    // The driver keeps no font of its own: the font engine realises it.
    DWORD size = ENGINEREALIZEFONTEXT(dc.handle, &lf, nullptr, nullptr, 0);
    if (!size || size > kMaxRealized) return nullptr;
    auto r = std::make_shared<Realized>();
    r->storage.resize((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    r->size = size;
    if (!ENGINEREALIZEFONTEXT(dc.handle, &lf, &r->xform, static_cast<LPFONTINFO>(r->get()), 0)) return nullptr;
    r->style = OBJ_FONT;
    // Sends the destructor to the font engine; this object has no device record.
    r->engineFont = true;
    font_ = r;
  }
  return font_;
}

// Only drops stale entries; the next PenOf, BrushOf or FontOf realises the new object. The keys
// are bare addresses, so a later pen at a freed pen's address could otherwise match the old entry.
// Operations queued for a banded page hold their own references, so their objects live until the
// page is done.
void PrinterDevice::ObjectChanged(DcObj& dc) {
  // What is no longer selected is deleted in the driver now.
  if (pen_ && penKey_ != dc.state.pen.get()) pen_.reset(), penKey_ = nullptr;
  if (brush_ && brushKey_ != dc.state.brush.get()) brush_.reset(), brushKey_ = nullptr;
  if (font_) {
    LOGFONT lf = DeviceFont(dc.state);
    if (std::memcmp(&fontKey_, &lf, sizeof lf) != 0) font_.reset();
  }
}

DWORD PrinterDevice::Physical(COLORREF color) {
  auto it = physical_.find(color);
  if (it != physical_.end()) return it->second;
  DWORD phys = 0;
  fn().colorInfo(pdev(), color, &phys);
  physical_[color] = phys;
  return phys;
}

DRAWMODE PrinterDevice::DrawMode(const DcObj& dc) {
  const DcState& s = dc.state;
  DRAWMODE dm{};
  dm.Rop2 = SHORT(s.rop2);
  dm.bkMode = SHORT(s.bkMode);
  dm.bkColor = Physical(s.bkColor);
  dm.TextColor = Physical(s.textColor);
  dm.LbkColor = s.bkColor;
  dm.LTextColor = s.textColor;
  dm.StretchBltMode = SHORT(s.stretchMode);
  dm.CharacterExtra = Clamp16(ToDeviceX(s, s.charExtra));
  // Splits the extra space over the breaks: 10 units over 3 breaks give BreakExtra 3 and BreakRem
  // 1. With no breaks the fields stay zero and the division is skipped.
  if (s.breakCount > 0) {
    dm.TBreakExtra = Clamp16(s.breakExtra);
    dm.BreakCount = Clamp16(s.breakCount);
    dm.BreakExtra = Clamp16(s.breakExtra / s.breakCount);
    dm.BreakRem = Clamp16(s.breakExtra % s.breakCount);
    dm.BreakErr = Clamp16(s.breakErr);
  }
  return dm;
}

// An empty clip counts as success. While a page is being recorded, the operation is stored with
// the clip of this moment and true means only that it was queued. It may run after the caller has
// returned, so it must capture what it needs by value.
bool PrinterDevice::Submit(DcObj& dc, Op op) {
  if (infoContext_ || !record_->enabled) return false;  // an information context draws nothing
  Region clip = EffectiveClip(dc);
  if (clip.Empty()) return true;
  if (banding_ && inDoc_ && !appBanding_) {
    page_.push_back(PageOp{std::move(op), std::move(clip)});
    return true;
  }
  return op(clip);
}

PrinterDevice* PrinterOf(DcObj& dc) { return dynamic_cast<PrinterDevice*>(dc.device.get()); }

std::shared_ptr<DcObj> CreatePrinterDc(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devMode,
                                       bool infoContext) {
  DriverChoice choice;
  if (!ResolveDriver(driver, device, output, &choice)) return nullptr;
  auto module = DriverModule::Load(choice.module);
  if (!module) return nullptr;
  const char* name = choice.device.c_str();
  const char* port = choice.port.empty() ? nullptr : choice.port.c_str();
  // First ENABLE: the capability block, which states the device record's size.
  GDIINFO info{};
  // The record must hold at least two bytes, because its first word is read below.
  if (module->fn().enable(&info, ENABLE_INQUIREINFO, name, port, devMode) <= 0 || info.dpDEVICEsize < 2 ||
      info.dpHorzRes <= 0 || info.dpVertRes <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_shared<DeviceRecord>();
  record->driver = module;
  record->size = info.dpDEVICEsize;
  record->storage = std::make_unique<std::max_align_t[]>((record->size + sizeof(std::max_align_t) - 1) /
                                                          sizeof(std::max_align_t));
  // Second ENABLE: the device record.
  WORD style = infoContext ? ENABLE_INFOCONTEXT : 0;
  if (module->fn().enable(record->get(), style, name, port, devMode) <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Set only once the second ENABLE has succeeded, since this flag lets Close call the driver's
  // disable.
  record->enabled = true;
  WORD first;
  std::memcpy(&first, record->get(), sizeof first);
  if (first == 0) {
    // A record that reads as a memory bitmap could never be drawn on.
    module->fn().disable(record->get());
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_shared<DcObj>();
  dc->dcKind = infoContext ? DcKind::kInfo : DcKind::kPrinter;
  dc->caps = info;
  // The printer name is kept only for an installed printer; SpoolPrinterOf relies on it being
  // empty otherwise.
  dc->device = std::make_unique<PrinterDevice>(record, info, infoContext, choice.installed ? choice.device : "");
  return dc;
}

}  // namespace mfp::gdi::host
