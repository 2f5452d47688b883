// The output characterization module of a job, as the engine drives it:
// loaded by bare name, initialised with its argument text, and called slot
// by slot; every answer is checked, and what the module writes goes to the
// job's output callback.
#pragma once

#include <string>

#include "imgengine/ime.h"
#include "ocm/imo.h"

namespace ime {

class JobLog;

class OutputModule {
 public:
  OutputModule(JobLog& log, ImeOutputCallback callback, void* callbackContext);
  ~OutputModule();  // deinitialised and unloaded
  OutputModule(const OutputModule&) = delete;
  OutputModule& operator=(const OutputModule&) = delete;

  // Loads the module `name` (a bare module name: one holding a path is
  // refused, so only modules of the installation and the system directory
  // are ever loaded) and initialises it. False with the reason logged.
  bool Open(const char* name);

  // The module's argument text: "<module>", or "<module>,<configuration
  // file>" when the system directory holds "<module stem>.INI".
  static std::string ArgumentText(const std::string& module);

  const ImoSlots& slots() const { return slots_; }
  void* context() const { return context_; }

  // Checks a slot's answer: true for 0; otherwise the failure is logged
  // with the slot's name (and whether the output was refused).
  bool Check(const char* slot, int answer);
  // Whether the job's callback refused output.
  bool outputRefused() const { return refused_; }

 private:
  static int Write(void* self, const BYTE* data, DWORD count);
  JobLog& log_;
  ImeOutputCallback callback_;
  void* callbackContext_;
  EngOutputSink sink_{};
  DWORD output_ = 0;
  HMODULE module_ = nullptr;
  ImoDeinitializeFn deinitialize_ = nullptr;
  ImoSlots slots_{};
  void* context_ = nullptr;
  bool refused_ = false;
};

}  // namespace ime
