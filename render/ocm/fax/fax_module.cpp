// ocmfax: the output characterization module of the fax path. It writes a
// PJL fax job: the destinations once per job, a page frame per sheet and
// the bands' one-bit images.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine_import.h"
#include "fax_context.h"
#include "log.h"
#include "module_frame.h"
#include "ui16/ocm_data.h"

namespace ocm {

namespace {

// One render program renders one job, so the copies of a job are counted
// per loaded module: the header goes before the first, the end of the job
// after the last. A finished or cancelled job starts the count again.
struct JobCount {
  // Counts the documents DocEnd has finished while more copies are still due.
  WORD ended = 0;
  WORD expected = 1;
  bool open = false;  // the header is out, the end is not
} job;

// Handles are zeroed as they are freed, so a later call, such as the one in ImoDeinitialize after
// DocEnd, does not free them twice.
void FreeJobObjects(FaxContext& c) {
  if (c.graySet) TheEngine().HalftoneFree(c.graySet);
  c.graySet = 0;
  ReleaseFaxEncoder(c);
}

// Tries the halftone file named by the job or the configuration first, then the resource built
// into the module. If both fail the set is freed and graySet stays 0, which the two halftone slots
// answer with IMO_ERROR_NO_MEMORY.
int HalftoneInit(FaxContext& c) {
  const Engine& e = TheEngine();
  static const DWORD kGrayPlaneMap[2] = {0, 1};
  if (!(c.graySet = e.HalftoneNew())) {
    Log(ENG_LOG_ERROR, "HalftoneInit", "Could not create gray halftone set");
    return IMO_ERROR_NO_MEMORY;
  }
  if (c.halftonePath[0]) {
    const EngSource file{ENG_SOURCE_FILE, nullptr, nullptr, 0, c.halftonePath};
    if (e.HalftoneLoad(c.graySet, &file, &c.descs.gray, 1, kGrayPlaneMap) == 0) return IMO_OK;
    Log(ENG_LOG_NOTICE, "HalftoneInit", "Could not load given halftone file; defaulting; pName: %s", c.halftonePath);
  }
  // Only the horizontal resolution chooses: 300 takes resource 104, every other value takes 105.
  const DWORD id = c.resolution[0] == 300 ? 104 : 105;
  const EngSource resource{ENG_SOURCE_RESOURCE, ThisModule(), "Halftones", id, nullptr};
  if (int error = e.HalftoneLoad(c.graySet, &resource, &c.descs.gray, 1, kGrayPlaneMap)) {
    Log(ENG_LOG_ERROR, "HalftoneInit", "Could not load halftone from resource; uID: %u, err: %d", id, error);
    e.HalftoneFree(c.graySet);
    c.graySet = 0;
    return error;
  }
  return IMO_OK;
}

void WriteJobHeader(FaxContext& c, const std::vector<std::string>& numbers) {
  // The header goes out in one direct write.
  std::string text = "\x1B%-12345X@PJL\r\n";
  auto line = [&](const char* name, const std::string& value) {
    char buffer[128];
    // snprintf returns the full length even when it had to cut the text, so the append is limited
    // to the 127 characters the buffer can hold.
    const int n = std::snprintf(buffer, sizeof buffer, "@PJL SET %s = %s\r\n", name, value.c_str());
    if (n > 0) text.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
  };
  line("DRIVERTYPE", "Zenvik");
  line("COMPRESS", "JBIG");
  // Two destinations give FAXCOUNT = 2 and then two FAXTEL lines in slot order.
  line("FAXCOUNT", std::to_string(numbers.size()));
  for (const std::string& number : numbers) line("FAXTEL", number);
  c.out.WriteDirect(text.data(), text.size());
}

// A number as a log line shows it: bytes outside printable ASCII as \xNN.
std::string Shown(const std::string& text) {
  std::string shown;
  // The unsigned type keeps bytes from 0x80 up from turning negative: 0xE9 is shown as \xE9, four
  // characters plus the closing zero in hex.
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch < 0x7F) {
      shown += static_cast<char>(ch);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      shown += hex;
    }
  }
  return shown;
}

// The device learns the job is cancelled and the job is closed.
void CancelJob(FaxContext& c) {
  // With no header out the device knows of no job, so nothing is written. The count is reset
  // either way, and the next document starts with a header again.
  if (job.open) {
    SetLine(c.out, "JOBSTATUS", "CANCEL");
    c.out.Write("\x1B%-12345X\r\n", 11);
    c.out.Flush();
  }
  job = JobCount{};
}

// A document that cannot be sent as given: nothing of it is written, a job
// already open is cancelled, and every later slot fails.
int Refuse(FaxContext& c, int result) {
  CancelJob(c);
  FreeJobObjects(c);
  // Guarded tests this flag before each slot runs. Nothing in the module clears it, so the refusal
  // lasts as long as the context.
  c.refused = true;
  return result;
}

// Starts from the configuration's values and lets the job data override them. The destinations are
// checked before the tone set, the halftones and the header, so a refused document has created no
// halftone set and written no header.
int DocBegin(void* context, ULONG_PTR, DWORD, ULONG_PTR, DWORD, DWORD jobDataSize, const void* jobData) {
  auto& c = *static_cast<FaxContext*>(context);
  c.format = c.config.format;
  c.resolution[0] = c.config.dpiX;
  c.resolution[1] = c.config.dpiY;
  c.halftonePath[0] = 0;
  if (c.config.loaded) std::memcpy(c.halftonePath, c.config.halftone, sizeof c.halftonePath);
  int contrast = c.config.contrast, brightness = c.config.brightness;

  // Without the whole job data there are no destinations: such a fax is
  // refused before anything is written.
  if (!jobData || jobDataSize < ui16::kOcmDataSize) {
    Log(ENG_LOG_NOTICE, "ImoDocBegin", "OEM data ignored, missing or invalid size; uSize: %u (vs. %u), pData: 0x%X",
        jobDataSize, static_cast<unsigned>(ui16::kOcmDataSize),
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(jobData)));
    Log(ENG_LOG_ERROR, "ImoDocBegin", "No fax destinations; the document is refused");
    return Refuse(c, IMO_ERROR_INPUT_SIZE);
  }
  const auto& data = *static_cast<const ui16::ocm_data*>(jobData);
  const JobNumbers destinations = JobDestinations(jobData, jobDataSize);
  if (destinations.refused >= 0) {
    Log(ENG_LOG_ERROR, "ImoDocBegin",
        "Fax number cannot be dialled as given; the document is refused; uIndex: %d, pNumber: %s",
        destinations.refused, Shown(destinations.refusedText).c_str());
    return Refuse(c, IMO_ERROR_REFUSED);
  }
  if (destinations.numbers.empty()) {
    Log(ENG_LOG_ERROR, "ImoDocBegin", "No fax destinations; the document is refused; uCount: %u",
        static_cast<unsigned>(data.ReceiveInfoCount));
    return Refuse(c, IMO_ERROR_REFUSED);
  }
  // The job's own screen file replaces the configured one only when sScreen is 1.
  if (data.sScreen == 1) CopyTextField(c.halftonePath, sizeof c.halftonePath, data.screen_name, sizeof data.screen_name);
  // The gray format is added to whatever colour format the job names, since this module puts out
  // one-bit images only.
  c.format = data.dwColorFormat | OCM_COLOR_GRAY1;
  // A resolution of zero or below leaves the configured value in place, for each axis by itself.
  if (data.sXResolution > 0) c.resolution[0] = data.sXResolution;
  if (data.sYResolution > 0) c.resolution[1] = data.sYResolution;
  contrast = data.sContrast;
  brightness = data.sBrightness;
  BuildToneSet(contrast, brightness, c.tone);
  // From here on GetInfoSlot passes the document's resolution; before this it passes null.
  c.begun = true;

  InstallFormatDescs(c.format & 0xF0, c.descs);
  // A failure here does not hold back the job header. The error is kept and returned at the end,
  // ahead of any output error.
  const int halftones = HalftoneInit(c);
  if (halftones != IMO_OK) Log(ENG_LOG_ERROR, "ImoDocBegin", "Failed to initialize halftones");

  // A copy count of 0 is taken as one document.
  job.expected = std::max<WORD>(1, data.DocumentCopies);
  // With three copies only the first document gets past this test; the second and third find the
  // job open and add their pages to it.
  if (job.ended == 0 && !job.open) {
    WriteJobHeader(c, destinations.numbers);
    job.open = true;
  }
  return halftones != IMO_OK ? halftones : Status(c);
}

constexpr char kJobEnd[] = "@PJL EOJ\r\n\x1B%-12345X\r\n";

int DocEnd(void* context, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<FaxContext*>(context);
  // A band left open must be finished while its encoder still exists, because FreeJobObjects below
  // destroys it.
  if (c.inBand) FaxBandEnd(&c);
  // With three copies expected, ended is 0, 1 and 2 on the successive calls. Only the third gives
  // 3 >= 3 and writes the job end.
  const bool last = job.ended + 1 >= job.expected;
  if (last) {
    c.out.WriteDirect(kJobEnd, sizeof kJobEnd - 1);
    job = JobCount{};
  } else {
    ++job.ended;
  }
  FreeJobObjects(c);
  return Status(c);
}

// Unlike DocEnd this does not finish an open band: the encoder is freed and inBand is cleared with
// it.
int DocAbort(void* context) {
  auto& c = *static_cast<FaxContext*>(context);
  CancelJob(c);
  FreeJobObjects(c);
  return Status(c);
}

int JobStatus(void* context) { return Status(*static_cast<FaxContext*>(context)); }

// A job that got fewer documents than its copies asked for is closed here.
int JobEnd(void* context) {
  auto& c = *static_cast<FaxContext*>(context);
  // Buffered output has to leave first, or the directly written job end would overtake it.
  c.out.Flush();
  // If three copies were expected and two documents came, the job is still open and gets its end
  // here. After a full count DocEnd has already closed it, and nothing more is written.
  if (job.open) {
    c.out.WriteDirect(kJobEnd, sizeof kJobEnd - 1);
    job = JobCount{};
  }
  return Status(c);
}

// Turns one colour into one byte of gray ink through the document's tone set. The low byte of the
// source goes first: 0x332211 is passed on as 0x11, 0x22, 0x33.
int ColorConvert(void* context, DWORD, BYTE* flags, ULONG_PTR, const DWORD* source, void* result) {
  auto& c = *static_cast<FaxContext*>(context);
  if (!source || !result) return IMO_ERROR_COLOR;
  if (flags) *flags = 0xFF;
  const DWORD rgb = *source;
  *static_cast<BYTE*>(result) = GrayInk(c.tone, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return IMO_OK;
}

int ColorConvertImage(void* context, DWORD, const EngImage* source, EngImage* target) {
  auto& c = *static_cast<FaxContext*>(context);
  // Pixels take three bytes in the BGR24 format and four in every other.
  const int inBytes = source && source->format == OCM_COLOR_BGR24 ? 3 : 4;
  if (!ImageFits(source, inBytes) || !ImageFits(target, 1) || target->width < source->width ||
      target->height < source->height)
    return IMO_ERROR_COLOR;
  // Both images are walked by their own stride. The target may be larger than the source; what
  // lies beyond the source's width and height is left untouched.
  for (LONG y = 0; y < source->height; ++y) {
    const BYTE* in = source->pixels + static_cast<size_t>(y) * source->stride;
    BYTE* out = target->pixels + static_cast<size_t>(y) * target->stride;
    // For format 3 the fourth byte is copied as it stands, without the tone set; other formats are
    // converted from their first three bytes.
    for (LONG x = 0; x < source->width; ++x, in += inBytes)
      out[x] = source->format == 3 ? in[3] : GrayInk(c.tone, in[0], in[1], in[2]);
  }
  return IMO_OK;
}

int GetInfoSlot(void* context, DWORD type, DWORD inputSize, const void* input, DWORD* answerSize, void* answer) {
  auto& c = *static_cast<FaxContext*>(context);
  const InfoState state{ModuleKind::kFax, &c.config, &c.descs, c.begun ? c.resolution : nullptr};
  return GetInfo(state, type, inputSize, input, answerSize, answer);
}

int HalftoneObject(void* context, BYTE* pixelFormat, ULONG_PTR value) {
  auto& c = *static_cast<FaxContext*>(context);
  // There is no set before DocBegin has loaded one, nor after the document's objects are freed.
  if (!c.graySet) return IMO_ERROR_NO_MEMORY;
  return TheEngine().HalftoneObject(c.graySet, c.out.output(), pixelFormat, value);
}

int HalftoneValue(void* context, ULONG_PTR ink, BYTE* pixelFormat, ULONG_PTR value) {
  auto& c = *static_cast<FaxContext*>(context);
  // Written before the set is checked, so the caller gets 0xFF here even when the call fails.
  if (pixelFormat) *pixelFormat = 0xFF;
  if (!c.graySet) return IMO_ERROR_NO_MEMORY;
  return TheEngine().HalftoneValue(c.graySet, c.out.output(), ink, value);
}

// Once a document is refused, every slot of the context answers the
// refusal and does nothing.
template <auto Slot>
struct Guarded;
// The argument types are deduced from the slot function itself, so Call has the very signature the
// slot table expects and a new slot needs no wrapper of its own.
template <typename... Args, int (*Slot)(void*, Args...)>
struct Guarded<Slot> {
  static int Call(void* context, Args... args) {
    // The context is read without a null check, so the caller must pass the one ImoInitialize gave
    // it.
    if (static_cast<FaxContext*>(context)->refused) return IMO_ERROR_REFUSED;
    return Slot(context, args...);
  }
};

// Slots go in through Guarded without exception. Even Status and JobEnd therefore report the
// refusal instead of the output's state.
void FillSlots(ImoSlots& s) {
  s.DocAbort = Guarded<DocAbort>::Call;
  s.BandData = Guarded<FaxBandData>::Call;
  s.ColorConvert = Guarded<ColorConvert>::Call;
  s.ColorConvertImage = Guarded<ColorConvertImage>::Call;
  s.DocBegin = Guarded<DocBegin>::Call;
  s.DocEnd = Guarded<DocEnd>::Call;
  s.Status = Guarded<JobStatus>::Call;
  s.JobEnd = Guarded<JobEnd>::Call;
  s.BandBegin = Guarded<FaxBandBegin>::Call;
  s.BandBlank = Guarded<FaxBandBlank>::Call;
  s.BandEnd = Guarded<FaxBandEnd>::Call;
  s.GetInfo = Guarded<GetInfoSlot>::Call;
  s.SheetBegin = Guarded<FaxSheetBegin>::Call;
  s.SheetBlank = Guarded<FaxSheetBlank>::Call;
  s.SheetEnd = Guarded<FaxSheetEnd>::Call;
  s.HalftoneObject = Guarded<HalftoneObject>::Call;
  s.HalftoneValue = Guarded<HalftoneValue>::Call;
}

}  // namespace

}  // namespace ocm

using namespace ocm;

extern "C" {

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  // Returning FALSE makes Windows fail the load, so no export is reached without the engine
  // functions behind TheEngine().
  if (reason == DLL_PROCESS_ATTACH) return ImportEngine("telengine.dll", instance) ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) ReleaseEngine();
  return TRUE;
}

int ImoInitialize(const char* argumentText, DWORD output, ImoSlots* slots, void** context) {
  return InitializeModule<FaxContext>(ModuleKind::kFax, argumentText, output, slots, context, FillSlots);
}

// Not guarded, so a refused context can still be released; null is accepted. The encoder was
// created with a pointer to this context, so it is freed before the context is deleted.
int ImoDeinitialize(void* context) {
  auto* c = static_cast<FaxContext*>(context);
  if (!c) return IMO_OK;
  FreeJobObjects(*c);
  delete c;
  return IMO_OK;
}

}  // extern "C"
