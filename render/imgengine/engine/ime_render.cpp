// ImeRender: one job from its record stream to the output module's bytes.
#include <cstring>
#include <string>

#include "channel_source.h"
#include "imgengine/ime.h"
#include "imgengine/job_log.h"
#include "job_reader.h"
#include "output_module.h"
#include "page_output.h"

namespace ime {

namespace {

constexpr int kMaxResolution = 9600;

// The job's way through the module; every failure is logged where it is
// found, and the module's document is then cancelled.
class JobRender {
 public:
  JobRender(ChannelSource& source, JobLog& log, ImeOutputCallback callback, void* context)
      : source_(source), log_(log), module_(log, callback, context), reader_(source) {}

  DWORD Run(const char* moduleName);

 private:
  DWORD Failed();  // the answer after a failure, the document cancelled
  bool Begin(const char* moduleName);
  void Summary(const JobCounts& counts);

  ChannelSource& source_;
  JobLog& log_;
  OutputModule module_;
  JobReader reader_;
  bool begun_ = false;
  bool colour_ = false;
  Overlays overlays_;
  // Bitmaps are written once per job and named on any later page.
  std::shared_ptr<imgraster::JobBitmaps> bitmaps_ = std::make_shared<imgraster::JobBitmaps>();
};

DWORD JobRender::Failed() {
  if (begun_) module_.slots().DocAbort(module_.context());
  if (module_.outputRefused()) return IME_NO_OUTPUT;
  if (source_.Stopped()) {
    log_.Notice("the job was stopped");
    return IME_STOPPED;
  }
  return IME_FAILED;
}

bool JobRender::Begin(const char* moduleName) {
  const JobSettings& job = reader_.settings();
  const int xdpi = job.header.resolutionX, ydpi = job.header.resolutionY;
  if (xdpi <= 0 || ydpi <= 0 || xdpi > kMaxResolution || ydpi > kMaxResolution) {
    log_.Error("the job header gives a resolution of %dx%d dpi", xdpi, ydpi);
    return false;
  }
  if (!module_.Open(moduleName)) return false;
  const ImoSlots& s = module_.slots();
  const bool wanted = job.header.colourMode != 0;
  const DWORD copies = job.header.copies > 0 ? static_cast<DWORD>(job.header.copies) : 1;
  begun_ = true;
  const std::string name(job.header.documentName, strnlen(job.header.documentName, sizeof job.header.documentName));
  if (!module_.Check("ImoDocBegin", s.DocBegin(module_.context(), name.empty() ? 0 : reinterpret_cast<ULONG_PTR>(name.c_str()),
                                               wanted ? 1 : 0, 0, copies,
                                               static_cast<DWORD>(job.jobData.size()),
                                               job.jobData.empty() ? nullptr : job.jobData.data())))
    return false;
  // Colour pages only when the module describes a colour format.
  BYTE query[kImoDeviceQuerySize] = {};
  std::memcpy(query + 8, &xdpi, 4);
  std::memcpy(query + 12, &ydpi, 4);
  ImoDeviceInfo device{};
  DWORD size = sizeof device;
  if (!module_.Check("ImoGetInfo", s.GetInfo(module_.context(), IMO_INFO_DEVICE, sizeof query, query, &size, &device)))
    return false;
  colour_ = wanted && (device.mediaFlags & 2) != 0;
  log_.Notice("%dx%d dpi, %s pages, %u cop%s", xdpi, ydpi, colour_ ? "colour" : "gray", copies,
              copies == 1 ? "y" : "ies");
  return true;
}

void JobRender::Summary(const JobCounts& counts) {
  std::string skipped;
  for (const auto& [type, n] : counts.notRendered) {
    const char* name = metstream::RecordTypeName(type);
    skipped += (skipped.empty() ? "" : ", ") + std::to_string(n) + " " + (name ? name : "?");
  }
  log_.Notice("%zu page(s) on %zu sheet(s), %zu blank; not rendered yet: %s", counts.pages, counts.sheets,
              counts.blankPages, skipped.empty() ? "nothing" : skipped.c_str());
  if (counts.twoToneSides) log_.Notice("%zu side(s) drawn in 1-bit strips", counts.twoToneSides);
}

DWORD JobRender::Run(const char* moduleName) {
  JobReader::Part part = reader_.Next();
  if (part == JobReader::Part::kStopped) return Failed();
  if (part != JobReader::Part::kJobStart) {
    log_.Error("the metafile is damaged: %s", reader_.error().c_str());
    return Failed();
  }
  if (!Begin(moduleName)) return Failed();
  // A booklet's pages are read again once its last page is there.
  JobReader again(source_);
  auto readAgain = [&](uint64_t offset, size_t number, std::string* why) -> const Page* {
    if (again.ReadPageAt(offset, number) != JobReader::Part::kPage) return *why = again.error(), nullptr;
    return &again.page();
  };
  PageOutput pages(module_, log_, reader_.settings(), colour_, bitmaps_, readAgain, [this] { return source_.Stopped(); });
  // No strip is drawn once the document is cancelled.
  const auto failed = [&] {
    pages.Abandon();
    return Failed();
  };
  for (;;) {
    part = reader_.Next();
    switch (part) {
      case JobReader::Part::kRecording: {
        auto overlay = imgraster::KeepRecording(reader_.TakeRecording());
        // The pages in flight may show the recording it replaces.
        auto& kept = overlays_[overlay->recording.size.id];
        if (kept && !pages.Drain()) return failed();
        kept = std::move(overlay);
        continue;
      }
      case JobReader::Part::kRawData:
        if (pages.counts().rawData++ == 0) log_.Notice("data the application passed through is not rendered");
        continue;
      case JobReader::Part::kPage:
        if (!pages.Page(std::make_shared<const Page>(reader_.TakePage()), overlays_)) return failed();
        if (source_.Stopped()) return failed();
        continue;
      case JobReader::Part::kJobEnd: break;
      case JobReader::Part::kStopped:
        if (source_.endMissing() && pages.Drain())
          log_.Error("the metafile stays shorter than the %llu bytes the document end gave",
                     static_cast<unsigned long long>(source_.finalLength()));
        return failed();
      default:
        // The pages before the damage go out first, as one thread sends them.
        if (pages.Drain()) log_.Error("the metafile is damaged: %s", reader_.error().c_str());
        return failed();
    }
    break;
  }
  const ImoSlots& s = module_.slots();
  if (!pages.Finish(overlays_) || !module_.Check("ImoDocEnd", s.DocEnd(module_.context(), 0, 0)) ||
      !module_.Check("ImoJobEnd", s.JobEnd(module_.context())))
    return failed();
  Summary(pages.counts());
  return module_.outputRefused() ? IME_NO_OUTPUT : 0;
}

}  // namespace

}  // namespace ime

extern "C" DWORD ImeRender(const char* printer, DWORD jobId, RenderChannel* channel, const char* module,
                           const RenderOptions* options, LogContext* log, HANDLE metafile, void* context,
                           ULONG_PTR, ULONG_PTR, ImeOutputCallback callback) {
  ime::JobLog jobLog(log, "ImeRender");
  if (!channel || !metafile || metafile == INVALID_HANDLE_VALUE || !callback) {
    jobLog.Error("ImeRender needs a channel, a metafile and an output callback");
    return IME_FAILED;
  }
  jobLog.Notice("job %lu of printer %s, output module %s, buffer %lu", static_cast<unsigned long>(jobId),
                printer ? printer : "(none)", module ? module : "(none)",
                static_cast<unsigned long>(options ? options->bufferSize : 0));
  ime::ChannelSource source(metafile, channel);
  ime::JobRender job(source, jobLog, callback, context);
  return job.Run(module);
}
