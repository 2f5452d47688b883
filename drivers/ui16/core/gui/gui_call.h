// What the GUI functions share: the record behind a private part with its
// device name, and the model description one call works with.
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/gui.h"
#include "ui16/xpi.h"

// The record of a private part and its device name, copied into a
// terminated local before anything else uses it (dmDeviceName holds no
// terminator when the name has 32 characters, and some calls overwrite the
// record).
struct GuiCall {
  explicit GuiCall(LPDDIGUIINFO priv) : record(RecordOf(priv)), gui(priv) { CopyDeviceName(&record->dm, device); }
  GUI_INFO* info() const { return &gui->gui_info; }

  QLDEVMODE* record;
  DDIGUIINFO* gui;
  char device[CCHDEVICENAME + 1];
};

// The model file path a record names (tcXPIName, cut to its 160 bytes).
std::string ModelPath(const GUI_INFO* gui);

// Opens and reads the model file at `path` for one call; false (traced)
// when it cannot be opened or read. Close releases what Open made.
class ModelFile {
 public:
  ModelFile() = default;
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;
  ~ModelFile() { Close(); }

  bool Open(const std::string& path, const char* function, bool readInfo);
  void Close();
  HFILE file() const { return file_; }
  const PRNINFO* info() const { return info_; }

 private:
  HFILE file_ = HFILE_ERROR;
  LPPRNINFO info_ = nullptr;
};

// The model description of a call: the running job's when a job runs,
// else the record's model file opened for the call.
class CallModel {
 public:
  CallModel(const GUI_INFO* gui, const char* function, bool readInfo);
  bool ok() const { return file_ != HFILE_ERROR && (!readInfo_ || info_ != nullptr); }
  HFILE file() const { return file_; }
  const PRNINFO* info() const { return info_; }

 private:
  ModelFile own_;
  bool readInfo_;
  HFILE file_ = HFILE_ERROR;
  const PRNINFO* info_ = nullptr;
};
