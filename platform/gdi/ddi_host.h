// The DDI host: a printer driver module loaded by name, its entries bound,
// and the device of printer device contexts, which turns GDI's drawing into
// the driver's calls and does itself what the driver leaves to GDI.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "dc.h"

namespace mfp::gdi::host {

struct DdiEntries {
  DDI_BITBLT bitBlt = nullptr;
  DDI_COLORINFO colorInfo = nullptr;
  DDI_CONTROL control = nullptr;
  DDI_DISABLE disable = nullptr;
  DDI_ENABLE enable = nullptr;
  DDI_ENUMDFONTS enumDFonts = nullptr;
  DDI_ENUMOBJ enumObj = nullptr;
  DDI_OUTPUT output = nullptr;
  DDI_PIXEL pixel = nullptr;
  DDI_REALIZEOBJECT realizeObject = nullptr;
  DDI_STRBLT strBlt = nullptr;
  DDI_SCANLR scanLR = nullptr;
  DDI_DEVICEMODE deviceMode = nullptr;
  DDI_EXTTEXTOUT extTextOut = nullptr;
  DDI_GETCHARWIDTH getCharWidth = nullptr;
  DDI_SETDIBITSTODEVICE setDIBitsToDevice = nullptr;
  DDI_WEP wep = nullptr;
  DDI_STRETCHBLT stretchBlt = nullptr;
  DDI_STRETCHDIBITS stretchDIBits = nullptr;
  DDI_EXTDEVICEMODE extDeviceMode = nullptr;
  DDI_EXTDEVICEMODEPROPSHEET extDeviceModePropSheet = nullptr;
  DDI_DEVICECAPABILITIES deviceCapabilities = nullptr;
};

// A loaded driver module, shared by its device contexts; the last one
// gone calls WEP and unloads it.
class DriverModule {
 public:
  // Loads (or finds loaded) the module and binds its entries; null with
  // the last error set when it cannot be loaded or lacks ENABLE, DISABLE,
  // CONTROL, REALIZEOBJECT or COLORINFO.
  static std::shared_ptr<DriverModule> Load(const std::string& name);
  ~DriverModule();
  HMODULE module() const { return module_; }
  const DdiEntries& fn() const { return fn_; }

 private:
  HMODULE module_ = nullptr;
  DdiEntries fn_;
  std::string key_;
};

// The module, device name and port a CreateDC names: for a printer name,
// its "Printer Driver" model, that model's "Driver" file and the printer's
// "Port"; otherwise the driver name as the module.
struct DriverChoice {
  std::string module;
  std::string device;
  std::string port;
  bool installed = false;  // the device is an installed printer
};
bool ResolveDriver(LPCSTR driver, LPCSTR device, LPCSTR output, DriverChoice* out);

// The device record of one device context: dpDEVICEsize bytes, enabled
// until DISABLE.
struct DeviceRecord {
  std::shared_ptr<DriverModule> driver;
  std::unique_ptr<std::max_align_t[]> storage;
  size_t size = 0;
  bool enabled = false;
  void* get() const { return storage.get(); }
};

// An object the driver realised (or, for a font the driver refused, the
// font engine): deleted through the driver when the last user lets go.
struct Realized {
  std::shared_ptr<DeviceRecord> record;
  int style = 0;         // OBJ_PEN, OBJ_BRUSH or OBJ_FONT
  bool engineFont = false;
  std::vector<std::max_align_t> storage;
  size_t size = 0;       // bytes the driver asked for
  TEXTXFORM xform{};     // fonts
  std::shared_ptr<void> keep;  // what the logical object points to (a pattern)
  void* get() { return storage.data(); }
  const FONTINFO* font() { return static_cast<const FONTINFO*>(get()); }
  ~Realized();
};

// A clip argument in the form the driver reads: RECTS for one rectangle,
// CLIPREGION with its scans otherwise.
class ClipArg {
 public:
  explicit ClipArg(const Region& clip);
  const void* get() const { return region_ ? static_cast<const void*>(&head_) : &rect_; }
  bool isRegion() const { return region_; }

 private:
  bool region_ = false;
  RECTS rect_{};
  CLIPREGION head_{};
  std::vector<BYTE> scans_;
};

RECTS ToRects(const RECT& r);

// The device of a printer device context (or information context).
class PrinterDevice : public Device {
 public:
  PrinterDevice(std::shared_ptr<DeviceRecord> record, const GDIINFO& info, bool infoContext, std::string printer);
  ~PrinterDevice() override;
  // Deletes what was realised and disables the device record.
  void Close();

  const DdiEntries& fn() const { return record_->driver->fn(); }
  void* pdev() const { return record_->get(); }
  const GDIINFO& info() const { return info_; }
  HMODULE module() const { return record_->driver->module(); }
  // The installed printer the device context prints on, or empty.
  const std::string& printer() const { return printer_; }

  // Drawing.
  bool Polyline(DcObj& dc, const std::vector<POINT>& points) override;
  bool PolyBezier(DcObj& dc, const std::vector<POINT>& points) override;
  bool PolyPolygon(DcObj& dc, const std::vector<POINT>& points, const std::vector<int>& counts, bool usePen,
                   bool useBrush) override;
  bool Shape(DcObj& dc, const ShapeArgs& shape) override;
  bool PatBlt(DcObj& dc, const RECT& rect, DWORD rop, const BrushObj* brush) override;
  bool Blt(DcObj& dc, const BltArgs& args) override;
  int DibBlt(DcObj& dc, const DibArgs& args) override;
  COLORREF SetPixel(DcObj& dc, int x, int y, COLORREF color) override;
  COLORREF GetPixel(DcObj& dc, int x, int y) override;
  bool Text(DcObj& dc, const TextArgs& text) override;
  bool Metrics(DcObj& dc, TEXTMETRIC* out) override;
  bool CharWidths(DcObj& dc, UINT first, UINT last, int* out) override;
  COLORREF NearestColor(DcObj& dc, COLORREF color) override;
  std::string Face(DcObj& dc) override;
  void ObjectChanged(DcObj& dc) override;
  bool EnumObjects(DcObj& dc, int style, GOBJENUMPROC proc, LPARAM data, int* answer) override;

  // Escapes and the document.
  int Control(int function, void* in, void* out);
  // An application's own NEXTBAND: from then on its drawing goes straight
  // to the driver for this document.
  int NextBand(RECTS* band);
  int StartDoc(HDC hdc, const DOCINFOA* info);
  int EndPage(const std::function<bool()>& keepGoing);
  int EndDoc();
  int AbortDoc();
  bool inDoc() const { return inDoc_; }
  // Drawing is kept for the bands of the page rather than sent now.
  bool Recording() const;
  bool banding() const { return banding_; }

  // The realised objects of the device context (null when refused).
  std::shared_ptr<Realized> PenOf(DcObj& dc);
  std::shared_ptr<Realized> BrushOf(DcObj& dc);
  std::shared_ptr<Realized> FontOf(DcObj& dc);
  std::shared_ptr<Realized> RealizeBrush(const BrushObj& brush, POINT origin, COLORREF background);
  std::shared_ptr<Realized> RealizePen(const LOGPEN& pen, int width);
  DRAWMODE DrawMode(const DcObj& dc);
  DWORD Physical(COLORREF color);

  // Runs a drawing now, or keeps it for the bands of the page.
  using Op = std::function<bool(const Region& clip)>;
  bool Submit(DcObj& dc, Op op);

 private:
  // Polygons; `original` is the shape they stand for (a rectangle), whose
  // pixels GDI sends when the driver declines them.
  bool Polygons(DcObj& dc, const std::vector<POINT>& points, const std::vector<int>& counts, bool usePen,
                bool useBrush, const ShapeArgs* original);
  std::shared_ptr<Realized> Realize(int style, void* logical, void* extra, std::shared_ptr<void> keep);

  std::shared_ptr<DeviceRecord> record_;
  GDIINFO info_;
  bool infoContext_;
  bool banding_;
  std::string printer_;
  bool inDoc_ = false;
  bool appBanding_ = false;
  struct PageOp {
    Op run;
    Region clip;
  };
  std::vector<PageOp> page_;
  std::map<COLORREF, DWORD> physical_;

  std::shared_ptr<Realized> pen_, brush_, font_;
  const PenObj* penKey_ = nullptr;
  int penWidth_ = -1;
  const BrushObj* brushKey_ = nullptr;
  POINT brushOrg_{};
  COLORREF brushBk_ = 0;
  LOGFONT fontKey_{};
};

PrinterDevice* PrinterOf(DcObj& dc);

// A printer device context: the driver loaded, enabled twice, its
// capabilities kept. Null with the last error set on failure.
std::shared_ptr<DcObj> CreatePrinterDc(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devMode,
                                       bool infoContext);

}  // namespace mfp::gdi::host
