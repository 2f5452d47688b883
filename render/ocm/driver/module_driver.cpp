/*
 * Drives an output module through its slot table and records what it writes and logs. The
 * constructor registers the output, Load must succeed before Initialize, and Initialize has to
 * fill the slots before any document, sheet or band call. Those calls mostly turn plain arguments
 * into the slots' form and return the slot's result, where nonzero ends a combined call such as
 * Band or Page early. The static callbacks find their driver through the context pointer given at
 * registration, which is why the driver cannot be copied.
 */
#include "imodriver/module_driver.h"

#include <cstring>

#include "win/module.h"

namespace imo {

ModuleDriver::ModuleDriver() {
  sink_.write = &ModuleDriver::Write;
  sink_.context = this;
  output_ = EngRegisterOutput(&sink_);
}

ModuleDriver::~ModuleDriver() {
  // The order matters: the module's context goes first, while its output and the message sinks
  // still exist. The sinks are then cleared before the library is freed, so that no engine keeps a
  // pointer to this object, and the output is released last.
  Deinitialize();
  SetLogSinks(false);
  if (module_) FreeLibrary(module_);
  EngReleaseOutput(output_);
}

int ModuleDriver::Write(void* self, const BYTE* data, DWORD count) {
  auto& d = *static_cast<ModuleDriver*>(self);
  // A write that would pass the limit is refused whole: with a limit of 100 and 90 bytes recorded,
  // 10 more are taken but 11 are not.
  if (d.written.size() + count > d.refuseWritesAfter) return 1;
  d.written.insert(d.written.end(), data, data + count);
  return 0;
}

int ModuleDriver::Note(void* self, int level, const char* function, const char* text) {
  static_cast<ModuleDriver*>(self)->messages.push_back({level, function, text});
  return 0;
}

// Both engines keep one message sink per process; the driver takes them
// while it lives.
void ModuleDriver::SetLogSinks(bool on) {
  for (const char* name : {"prnengine.dll", "telengine.dll"}) {
    // GetModuleHandleA finds only libraries already loaded and takes no reference, so an engine
    // not in use is skipped. This is why Load sets the sinks after loading the module.
    HMODULE engine = GetModuleHandleA(name);
    if (!engine) continue;
    auto set = reinterpret_cast<EngSetLogSinkFn>(GetProcAddress(engine, "EngSetLogSink"));
    if (set) set(on ? &ModuleDriver::Note : nullptr, on ? this : nullptr);
  }
}

bool ModuleDriver::HasMessage(const std::string& part) const {
  for (const Message& m : messages)
    if (m.text.find(part) != std::string::npos) return true;
  return false;
}

bool ModuleDriver::Load(const char* moduleName) {
  module_ = LoadLibraryA(moduleName);
  if (!module_) return false;
  initialize_ = reinterpret_cast<ImoInitializeFn>(GetProcAddress(module_, "ImoInitialize"));
  deinitialize_ = reinterpret_cast<ImoDeinitializeFn>(GetProcAddress(module_, "ImoDeinitialize"));
  SetLogSinks(true);
  // If an export is missing, the library stays loaded until the destructor frees it.
  return initialize_ && deinitialize_;
}

int ModuleDriver::Initialize(const std::string& argumentText) {
  std::memset(&slots_, 0, sizeof slots_);
  return initialize_(argumentText.c_str(), output_, &slots_, &context_);
}

void ModuleDriver::Deinitialize() {
  if (context_ && deinitialize_) deinitialize_(context_);
  // Clearing the context lets the destructor call this again without effect. The slot table keeps
  // its entries, so no slot may be called until Initialize has run again.
  context_ = nullptr;
}

int ModuleDriver::DocBegin(bool colour, DWORD copies, const void* jobData, DWORD jobDataSize, const char* documentName) {
  // The name travels as an integer holding the pointer; no name gives 0.
  return slots_.DocBegin(context_, reinterpret_cast<ULONG_PTR>(documentName), colour ? 1 : 0, 0, copies, jobDataSize,
                         jobData);
}

int ModuleDriver::SheetBegin(int xdpi, int ydpi, int width, int height, DWORD source, const char* media, bool duplex) {
  const POINT resolution{xdpi, ydpi}, paper{width, height};
  return slots_.SheetBegin(context_, &resolution, &paper, source, media, duplex ? 1 : 0, 0);
}

int ModuleDriver::SheetBlank(int xdpi, int ydpi, int width, int height, DWORD source, const char* media, bool duplex) {
  const POINT resolution{xdpi, ydpi}, paper{width, height};
  return slots_.SheetBlank(context_, &resolution, &paper, source, media, duplex ? 1 : 0, 0);
}

int ModuleDriver::Band(const RECT& rect, const std::vector<const Raster*>& planes) {
  const bool four = planes.size() == 4;
  if (int r = slots_.BandBegin(context_, four ? 1 : 0, &rect, 0, 0, 0)) return r;
  ImoBandRecord record{};
  record.format = four ? IMO_BAND_FOUR_PLANES : IMO_BAND_ONE_PLANE;
  for (size_t p = 0; p < planes.size() && p < 4; ++p) {
    const Raster* raster = planes[p];
    if (!raster) continue;
    // A plane without ink reports a data count of 0 but still gives its stride, rows and bits. A
    // null plane leaves its whole entry zero.
    record.planes[p].dataCount = raster->HasInk() ? static_cast<DWORD>(raster->stride) * raster->height : 0;
    record.planes[p].stride = static_cast<DWORD>(raster->stride);
    record.planes[p].rows = static_cast<DWORD>(raster->height);
    record.planes[p].bits = raster->bits.data();
  }
  // When the data is refused, BandEnd is not called and the error goes straight back.
  if (int r = slots_.BandData(context_, &record)) return r;
  return slots_.BandEnd(context_);
}

int ModuleDriver::SheetEnd() { return slots_.SheetEnd(context_); }
int ModuleDriver::DocEnd() { return slots_.DocEnd(context_, 0, 0); }
int ModuleDriver::JobEnd() { return slots_.JobEnd(context_); }
int ModuleDriver::DocAbort() { return slots_.DocAbort(context_); }

int ModuleDriver::Page(const Raster& page, int xdpi, int ydpi, int width, int height, int left, int top) {
  if (int r = SheetBegin(xdpi, ydpi, width, height)) return r;
  // The right and bottom edges are exclusive: a page 800 wide at left 100 ends at 900. The
  // document calls around the page are left to the caller.
  const RECT rect{left, top, left + page.width, top + page.height};
  if (int r = Band(rect, {&page})) return r;
  return SheetEnd();
}

int ModuleDriver::Halftone(const std::vector<uint8_t>& ink, int width, int height, bool colour,
                           std::vector<Raster>& planes) {
  const int count = colour ? 4 : 1;
  // The samples must hold width * height bytes for gray and four times that for colour, with no
  // row padding: a colour image of 100 by 10 has a stride of 400 and needs 4000 bytes.
  EngImage source{colour ? static_cast<DWORD>(OCM_COLOR_CMYK32) : static_cast<DWORD>(OCM_COLOR_GRAY8), width, height,
                  colour ? 32u : 8u, width * (colour ? 4 : 1), const_cast<uint8_t*>(ink.data())};
  // All planes are made before their addresses go into the job, as resizing the vector later would
  // leave those pointers dangling.
  planes.assign(count, Raster(width, height));
  EngHalftoneJob job{};
  job.source = &source;
  for (int p = 0; p < count; ++p)
    job.planes[p] = EngImage{OCM_COLOR_GRAY1, width, height, 1, planes[p].stride, planes[p].bits.data()};
  BYTE format = static_cast<BYTE>(source.format & 0xFF);
  return slots_.HalftoneObject(context_, &format, reinterpret_cast<ULONG_PTR>(&job));
}

}  // namespace imo
