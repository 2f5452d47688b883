// A model description file of the tests, open and loaded as the job
// functions load it.
#pragma once

#include "ui16/filewrap.h"
#include "ui16/xpi.h"
#include "win/windowsx.h"

namespace jobtest {

// An installed model file, open and loaded.
struct LoadedModel {
  HFILE file = HFILE_ERROR;
  LPPRNINFO info = nullptr;
  explicit LoadedModel(const char* windowsPath) {
    file = ui16::OpenFile16(windowsPath, ui16::kReadAccess, 0, nullptr, ui16::kOpenExisting, 0, nullptr);
    if (file != HFILE_ERROR) info = GetXPIinfo(file);
  }
  ~LoadedModel() {
    if (info != nullptr) GlobalFreePtr(info);
    if (file != HFILE_ERROR) ui16::CloseFile16(file);
  }
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;
};

}  // namespace jobtest
