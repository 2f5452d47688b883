// The model description a GUI call works with.
#include "gui_call.h"

#include <cstring>

#include "ui16/filewrap.h"
#include "ui16/job_state.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/windowsx.h"

// strnlen keeps the read inside the field when a name fills it without a terminator.
std::string ModelPath(const GUI_INFO* gui) {
  return std::string(gui->tcXPIName, strnlen(gui->tcXPIName, sizeof gui->tcXPIName));
}

bool ModelFile::Open(const std::string& path, const char* function, bool readInfo) {
  Close();
  file_ = ui16::OpenFile16(path.c_str(), ui16::kReadAccess, FILE_SHARE_READ, nullptr, ui16::kOpenExisting, 0,
                           nullptr);
  if (file_ == HFILE_ERROR) {
    Tracef(2, "ERROR: _open(%s) failed in %s\n", path.c_str(), function);
    return false;
  }
  if (readInfo && (info_ = GetXPIinfo(file_)) == nullptr) {
    // Closing here means a failed Open leaves neither a file nor a description behind.
    Close();
    return false;
  }
  return true;
}

void ModelFile::Close() {
  GlobalFreePtr(info_);
  // Resetting both members lets Close run again, as the destructor does.
  info_ = nullptr;
  if (file_ != HFILE_ERROR) ui16::CloseFile16(file_);
  file_ = HFILE_ERROR;
}

CallModel::CallModel(const GUI_INFO* gui, const char* function, bool readInfo) : readInfo_(readInfo) {
  const PRINTJOB* job = ActiveJobState(gui);
  // The job's handle and description are only borrowed: own_ stays empty, so its destructor leaves
  // them open. A job without a description serves only calls that don't need one.
  if (job != nullptr && job->hXPI != HFILE_ERROR && (!readInfo || job->lpPrnInfo != nullptr)) {
    file_ = job->hXPI;
    info_ = job->lpPrnInfo;
    return;
  }
  if (own_.Open(ModelPath(gui), function, readInfo)) {
    file_ = own_.file();
    info_ = own_.info();
  }
}
