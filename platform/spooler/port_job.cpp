// Sending one document to a port through its monitor.
#include <vector>

#include "win/errors.h"
#include "win/files.h"
#include "win/winspool.h"

namespace mfp {

PortJob::~PortJob() {
  if (port_) End();
}

bool PortJob::Start(const char* portName, const char* docName, DWORD jobId, const char* outputFile,
                    const char* printerName) {
  if (port_) {
    SetLastError(ERROR_BUSY);
    return false;
  }
  monitor_ = MonitorOfPort(portName);
  if (!monitor_) return false;
  if (!monitor_->pfnOpenPort || !monitor_->pfnStartDocPort || !monitor_->pfnWritePort) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  std::string name = portName, doc = docName ? docName : "", output = outputFile ? outputFile : "";
  std::string printer = printerName ? printerName : "";
  std::string datatype = "RAW";
  HANDLE port = nullptr;
  if (!monitor_->pfnOpenPort(name.data(), &port)) return false;
  port_ = port;
  DOC_INFO_1A info{docName ? doc.data() : nullptr, outputFile ? output.data() : nullptr, datatype.data()};
  if (!monitor_->pfnStartDocPort(port_, printerName ? printer.data() : nullptr, jobId, 1,
                                 reinterpret_cast<LPBYTE>(&info))) {
    DWORD error = GetLastError();
    if (monitor_->pfnClosePort) monitor_->pfnClosePort(port_);
    port_ = nullptr;
    SetLastError(error);
    return false;
  }
  started_ = true;
  return true;
}

bool PortJob::Write(const void* data, DWORD size) {
  if (!started_) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return false;
  }
  auto* p = static_cast<BYTE*>(const_cast<void*>(data));
  while (size > 0) {
    DWORD written = 0;
    if (!monitor_->pfnWritePort(port_, p, size, &written)) return false;
    if (written == 0 || written > size) {  // no progress: the port is stuck
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    p += written;
    size -= written;
  }
  return true;
}

bool PortJob::End() {
  if (!port_) return true;
  bool ended = !started_ || !monitor_->pfnEndDocPort || monitor_->pfnEndDocPort(port_);
  DWORD error = GetLastError();
  bool closed = !monitor_->pfnClosePort || monitor_->pfnClosePort(port_);
  if (!ended) SetLastError(error);
  port_ = nullptr;
  started_ = false;
  return ended && closed;
}

bool PrintFileToPort(const char* portName, const char* docName, DWORD jobId, const char* fileName) {
  HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  PortJob job;
  bool ok = job.Start(portName, docName, jobId);
  std::vector<BYTE> buffer(65536);
  while (ok) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) ok = false;
    if (!ok || got == 0) break;
    ok = job.Write(buffer.data(), got);
  }
  DWORD error = GetLastError();
  CloseHandle(file);
  bool ended = job.End();
  if (!ok) SetLastError(error);
  return ok && ended;
}

}  // namespace mfp
