// ocmprn: the output characterization module of the printer. Exports
// ImoInitialize and ImoDeinitialize; everything else is reached through the
// slot table it fills.
#include <new>

#include "device_info.h"
#include "engine_import.h"
#include "module_frame.h"
#include "ocm/job_threads.h"
#include "prn_context.h"

namespace ocm {

namespace {

// The end of a job on the device: the last sheet out, the printer reset,
// the PJL job closed. Objects are freed; a band in progress is dropped.
int EndJob(PrnContext& c) {
  FinishBands(c);  // the bands coded on the pool are whole: they go out
  ReleaseColour(c);
  ReleaseEncoders(c);
  if (!c.jobStarted) return Status(c);
  c.out.Printf("\x0C\x1B" "E");
  c.out.Printf("\x1B%%-12345X@PJL EOJ\r\n\x1B%%-12345X");
  c.out.Flush();
  c.jobStarted = false;
  c.sheetCount = 0;
  c.lastDuplex = 255;
  return Status(c);
}

// A cancelled job is ended as any job, so the device is ready for the next.
int DocAbort(void* context) { return EndJob(*static_cast<PrnContext*>(context)); }

int DocBegin(void* context, ULONG_PTR documentName, DWORD colour, ULONG_PTR, DWORD copies, DWORD jobDataSize,
             const void* jobData) {
  auto& c = *static_cast<PrnContext*>(context);
  if (c.jobStarted) return IMO_OK;  // one header per job
  c.pipeline.Configure(JobThreads());
  c.colour = colour != 0;
  if (int error = SettleJobColour(c, jobDataSize, jobData)) return error;
  WriteJobHeader(c, copies, reinterpret_cast<const char*>(documentName));
  c.jobStarted = true;
  return Status(c);
}

int DocEnd(void* context, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<PrnContext*>(context);
  if (c.inBand) PrnBandEnd(&c);
  c.paperWidth = c.paperHeight = 0;
  c.sheetBands = c.docBands = 0;
  c.encoderWidth = 0;  // the next sheet makes its encoders again
  return Status(c);
}

int JobStatus(void* context) { return Status(*static_cast<PrnContext*>(context)); }

int JobEnd(void* context) { return EndJob(*static_cast<PrnContext*>(context)); }

int GetInfoSlot(void* context, DWORD type, DWORD inputSize, const void* input, DWORD* answerSize, void* answer) {
  auto& c = *static_cast<PrnContext*>(context);
  const InfoState state{ModuleKind::kPrinter, &c.config, &c.descs, c.jobStarted ? c.resolution : nullptr};
  return GetInfo(state, type, inputSize, input, answerSize, answer);
}

DWORD SetFor(const PrnContext& c, const BYTE* pixelFormat) {
  return pixelFormat && (*pixelFormat & 0xF0) ? c.graySet : c.colourSet;
}

int HalftoneObject(void* context, BYTE* pixelFormat, ULONG_PTR job) {
  auto& c = *static_cast<PrnContext*>(context);
  const DWORD set = SetFor(c, pixelFormat);
  if (!set) return IMO_ERROR_NO_MEMORY;
  return TheEngine().HalftoneObject(set, c.out.output(), pixelFormat, job);
}

int HalftoneValue(void* context, ULONG_PTR ink, BYTE* pixelFormat, ULONG_PTR job) {
  auto& c = *static_cast<PrnContext*>(context);
  const DWORD set = SetFor(c, pixelFormat);
  if (!set) return IMO_ERROR_NO_MEMORY;
  return TheEngine().HalftoneValue(set, c.out.output(), ink, job);
}

void FillSlots(ImoSlots& s) {
  s.DocAbort = DocAbort;
  s.BandData = PrnBandData;
  s.ColorConvert = PrnColorConvert;
  s.ColorConvertImage = PrnColorConvertImage;
  s.DocBegin = DocBegin;
  s.DocEnd = DocEnd;
  s.Status = JobStatus;
  s.JobEnd = JobEnd;
  s.BandBegin = PrnBandBegin;
  s.BandBlank = PrnBandBlank;
  s.BandEnd = PrnBandEnd;
  s.GetInfo = GetInfoSlot;
  s.SheetBegin = PrnSheetBegin;
  s.SheetBlank = PrnSheetBlank;
  s.SheetEnd = PrnSheetEnd;
  s.HalftoneObject = HalftoneObject;
  s.HalftoneValue = HalftoneValue;
}

}  // namespace

}  // namespace ocm

using namespace ocm;

extern "C" {

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return ImportEngine("prnengine.dll", instance) ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) ReleaseEngine();
  return TRUE;
}

int ImoInitialize(const char* argumentText, DWORD output, ImoSlots* slots, void** context) {
  return InitializeModule<PrnContext>(ModuleKind::kPrinter, argumentText, output, slots, context, FillSlots);
}

int ImoDeinitialize(void* context) {
  auto* c = static_cast<PrnContext*>(context);
  if (!c) return IMO_OK;
  ReleaseColour(*c);
  ReleaseEncoders(*c);
  delete c;
  return IMO_OK;
}

}  // extern "C"
