// Loading and calling the output module.
#include "output_module.h"

#include <cstring>

#include "imgengine/job_log.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/system.h"

namespace ime {

namespace {

bool IsBareName(const char* name) {
  return *name && !std::strpbrk(name, "\\/:");
}

// The module's name without its extension.
std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Every slot a job calls; a module that leaves one empty cannot print.
bool AllSlotsSet(const ImoSlots& s, const char** missing) {
  const struct {
    const char* name;
    const void* slot;
  } slots[] = {{"ImoDocAbort", reinterpret_cast<const void*>(s.DocAbort)},
               {"ImoBandData", reinterpret_cast<const void*>(s.BandData)},
               {"ImoColorConvertImage", reinterpret_cast<const void*>(s.ColorConvertImage)},
               {"ImoDocBegin", reinterpret_cast<const void*>(s.DocBegin)},
               {"ImoDocEnd", reinterpret_cast<const void*>(s.DocEnd)},
               {"ImoJobEnd", reinterpret_cast<const void*>(s.JobEnd)},
               {"ImoBandBegin", reinterpret_cast<const void*>(s.BandBegin)},
               {"ImoBandEnd", reinterpret_cast<const void*>(s.BandEnd)},
               {"ImoGetInfo", reinterpret_cast<const void*>(s.GetInfo)},
               {"ImoSheetBegin", reinterpret_cast<const void*>(s.SheetBegin)},
               {"ImoSheetEnd", reinterpret_cast<const void*>(s.SheetEnd)},
               {"ImoHalftoneObject", reinterpret_cast<const void*>(s.HalftoneObject)}};
  for (const auto& slot : slots)
    if (!slot.slot) {
      *missing = slot.name;
      return false;
    }
  return true;
}

}  // namespace

OutputModule::OutputModule(JobLog& log, ImeOutputCallback callback, void* callbackContext)
    : log_(log), callback_(callback), callbackContext_(callbackContext) {
  sink_.write = &OutputModule::Write;
  sink_.context = this;
  output_ = EngRegisterOutput(&sink_);
}

OutputModule::~OutputModule() {
  if (context_ && deinitialize_) deinitialize_(context_);
  if (module_) FreeLibrary(module_);
  EngReleaseOutput(output_);
}

int OutputModule::Write(void* self, const BYTE* data, DWORD count) {
  auto& m = *static_cast<OutputModule*>(self);
  if (m.refused_) return 1;
  if (!m.callback_ || !m.callback_(m.callbackContext_, data, count)) {
    m.refused_ = true;
    return 1;
  }
  return 0;
}

std::string OutputModule::ArgumentText(const std::string& module) {
  char system[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(system, sizeof system);
  if (n == 0 || n >= sizeof system) return module;
  const std::string config = std::string(system) + "\\" + Stem(module) + ".INI";
  const DWORD attributes = GetFileAttributesA(config.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return module;
  return module + "," + config;
}

bool OutputModule::Open(const char* name) {
  if (!name || !IsBareName(name)) {
    log_.Error("the output module must be named without a path; given: %s", name ? name : "(none)");
    return false;
  }
  module_ = LoadLibraryA(name);
  if (!module_) {
    log_.Error("the output module %s cannot be loaded: %s", name, mfp::LastModuleLoadError().c_str());
    return false;
  }
  auto initialize = reinterpret_cast<ImoInitializeFn>(GetProcAddress(module_, "ImoInitialize"));
  deinitialize_ = reinterpret_cast<ImoDeinitializeFn>(GetProcAddress(module_, "ImoDeinitialize"));
  if (!initialize || !deinitialize_) {
    log_.Error("%s is no output module (ImoInitialize or ImoDeinitialize missing)", name);
    deinitialize_ = nullptr;
    return false;
  }
  log_.TakeEngineMessages();
  const std::string text = ArgumentText(name);
  const int answer = initialize(text.c_str(), output_, &slots_, &context_);
  if (answer != IMO_OK) {
    context_ = nullptr;
    log_.Error("ImoInitialize of %s answered %d (argument text: %s)", name, answer, text.c_str());
    return false;
  }
  const char* missing = nullptr;
  if (!AllSlotsSet(slots_, &missing)) {
    log_.Error("the output module %s lacks the slot %s", name, missing);
    return false;
  }
  log_.Notice("output module %s, argument text %s", name, text.c_str());
  return true;
}

bool OutputModule::Check(const char* slot, int answer) {
  if (answer == IMO_OK) return true;
  if (refused_) log_.Error("%s answered %d: the output was refused", slot, answer);
  else log_.Error("%s answered %d", slot, answer);
  return false;
}

}  // namespace ime
