// The job's watermark description for the driver, and the copy of a
// watermark picture kept in printer data into a file of the job.
#include "ui16/job_watermark.h"

#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/filewrap.h"
#include "ui16/job.h"
#include "ui16/printer_data.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// A plain file name: no folder, drive, climb or wildcard in it.
bool IsPlainFileName(const char* name, size_t size) {
  const size_t n = strnlen(name, size);
  if (n == 0 || n == size) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "\\/:*?\"<>|") == nullptr;
}

void CopyText(char* out, size_t outSize, const char* in, size_t inSize) {
  size_t n = strnlen(in, inSize);
  if (n > outSize - 1) n = outSize - 1;
  std::memcpy(out, in, n);
  out[n] = '\0';
}

}  // namespace

void DropJobWatermark(WMINFO* wm, const char* why) {
  Tracef(1, "ERROR: watermark dropped: %s\n", why);
  wm->sWMType = 0;
  wm->cWMString[0] = '\0';
}

bool SetJobWatermarkFile(WMINFO* wm, const char* path, size_t size) {
  const size_t n = strnlen(path, size);
  if (n == size || n >= sizeof wm->cWMString) {
    DropJobWatermark(wm, "file path too long");
    return false;
  }
  const DWORD attributes = GetFileAttributes(path);
  if (n == 0 || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DropJobWatermark(wm, "no such file");
    return false;
  }
  std::memcpy(wm->cWMString, path, n + 1);
  return true;
}

int registry2file(LPCSTR device, LPCSTR valueName, LPSTR outPath) {
  TraceEnter("registry2file");
  outPath[0] = '\0';
  int ok = 0;
  BYTE* data = nullptr;
  DWORD type = 0, needed = 0;
  char system[MAX_PATH] = {};
  GetSystemDirectory(system, sizeof system);
  const std::string path = std::string(system) + "\\" + valueName;

  if (!IsPlainFileName(valueName, JOB_WATERMARK_PATH) || path.size() >= JOB_WATERMARK_PATH) {
    Tracef(1, "ERROR: '%s' is no plain file name\n", valueName);
  } else if (w9xGetPrinterData(device, valueName, &type, nullptr, 0, &needed) != ERROR_SUCCESS || needed == 0) {
    Tracef(1, "ERROR: DrvGetPrinterData(reg_name) size failed for '%s'\n", valueName);
  } else if ((data = static_cast<BYTE*>(GlobalAllocPtr(GHND, needed))) == nullptr) {
    Tracef(2, "ERROR: malloc(%s) failed.  size=%d\n", valueName, needed);
  } else if (w9xGetPrinterData(device, valueName, &type, data, needed, &needed) != ERROR_SUCCESS) {
    Tracef(1, "ERROR: DrvGetPrinterData(reg_name) data failed for '%s'\n", valueName);
  } else {
    const HFILE file =
        ui16::OpenFile16(path.c_str(), ui16::kWriteAccess, 0, nullptr, ui16::kCreateAlways, 0, nullptr);
    if (file == HFILE_ERROR) {
      Tracef(2, "ERROR: CreateFile(%s) failed.  error=%d\n", path.c_str(), GetLastError());
    } else {
      DWORD written = 0;
      if (!ui16::WriteFile16(file, data, needed, &written, nullptr)) {
        if (written == 0)
          Tracef(2, "ERROR: WriteFile(%s) failed.  error=%d\n", path.c_str(), GetLastError());
        else
          Tracef(3, "ERROR: WriteFile(%s) failed.  should=%d  actual=%ld\n", path.c_str(), needed, written);
      } else {
        ok = 1;
      }
      ui16::CloseFile16(file);
      if (!ok) DeleteFile(path.c_str());
    }
  }
  if (data != nullptr) GlobalFreePtr(data);
  if (ok) std::memcpy(outPath, path.c_str(), path.size() + 1);
  TraceLeave("registry2file");
  return ok;
}

void FillJobWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm) {
  const DDIGUIINFO& g = record->gui;
  wm->sWMType = SHORT(g.ulWMType & 0xFFFF);
  if (wm->sWMType == 0) {
    wm->cWMString[0] = '\0';
    return;
  }
  wm->bWMOnePage = g.sWMOnePage;
  wm->ptWMPosition.x = SHORT(g.ptlWMPosition.x);
  wm->ptWMPosition.y = SHORT(g.ptlWMPosition.y);

  if (g.ulWMType & QL_WMTYPE_TEXT) {
    CopyText(wm->cWMString, sizeof wm->cWMString, g.wcWMString, sizeof g.wcWMString);
    wm->sWMCharSet = BYTE(g.sWMCharSet);
    CopyText(wm->cWMFace, sizeof wm->cWMFace, g.wcWMFace, sizeof g.wcWMFace);
    wm->bWMBold = g.sWMBold;
    wm->bWMItalic = g.sWMItalic;
    wm->sWMSize = SHORT(g.ulWMPtSize);
    wm->sWMAngle = SHORT(g.ulWMAngle);
    wm->ulWMColor = g.ulWMColor;
    return;
  }

  FillPictureWatermark(device, record, job, wm);
}
