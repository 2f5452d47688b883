// Running a record-stream job through its printer's print processor
// (win/printprocessor.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spool_store.h"
#include "win/types.h"

namespace mfp::spool {

// A print processor loaded for one job; the module is freed with it.
class LoadedProcessor {
 public:
  // Finds and loads the processor the printer names. Null when there is
  // none to run (the job waits): `error` tells why (ERROR_UNKNOWN_PRINTPROCESSOR
  // when the printer names none or the built-in one, the loader's error when
  // the module or its entry is missing).
  static std::unique_ptr<LoadedProcessor> Load(const std::string& printer, DWORD& error);
  ~LoadedProcessor();

  // Renders the job into `write`, which answers false to stop. Windows
  // error code (ERROR_SUCCESS when the whole job was rendered).
  DWORD Run(const JobRecord& record, const std::vector<PageEntry>& pages, uint64_t dataSize,
            const std::function<bool(const void*, DWORD)>& write);

 private:
  LoadedProcessor(void* module, void* entry) : module_(module), entry_(entry) {}
  void* module_;
  void* entry_;
};

// The module file registered for a print processor name, or empty.
std::string RegisteredProcessorFile(const std::string& name);

}  // namespace mfp::spool
