// Opening a port and printing a document on it: OpenPort, StartDocPort,
// WritePort, ReadPort, EndDocPort, ClosePort and the two device calls.
#include <cstring>

#include "lpr_job.h"
#include "monitor_functions.h"
#include "monitor_state.h"
#include "trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/profile.h"

namespace tcpmon {
namespace {

// The first three fields are those of DOC_INFO_1 at levels 1 and 2.
bool ReadDocInfo(DWORD level, LPBYTE info, std::string& document, std::string& outputFile) {
  document.clear();
  outputFile.clear();
  if (level != 1 && level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  if (!info) return true;
  DOC_INFO_1A doc;
  std::memcpy(&doc, info, sizeof doc);
  if (doc.pDocName) document = doc.pDocName;
  if (doc.pOutputFile) outputFile = doc.pOutputFile;
  return true;
}

// Opens the output file anew (a shorter document leaves nothing of an
// older one behind) and takes only a regular file: the files family opens
// no link, pipe or folder, and a device opened by name has no size.
bool OpenOutputFile(Job& job, const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  if (GetFileSize(file, &high) == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    CloseHandle(file);
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  job.file = file;
  return true;
}

// Reads the port's entry for a job on the network; the port must name a
// device (no entry, as for a discovered network printer, fails here
// rather than at the first write).
bool ReadJobEntry(Job& job, const std::string& key) {
  char value[1024] = {};
  GetProfileString("TCPIPPorts", key.c_str(), "", value, sizeof value);
  job.entry = ParseEntry(value);
  if (job.entry.address.empty()) {
    Trace("port %s has no printer address", key.c_str());
    SetLastError(ERROR_BAD_NETPATH);
    return false;
  }
  if (!job.entry.lpr && (job.entry.portNumber == 0 || job.entry.portNumber > 65535)) {
    Trace("port %s has no valid port number", key.c_str());
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Ends a job's connection after a failure; the rest of the job fails.
BOOL Broken(Job& job) {
  DWORD error = GetLastError();
  job.link.Close();
  job.failed = true;
  SetLastError(error ? error : ERROR_WRITE_FAULT);
  return FALSE;
}

BOOL WriteToNetwork(Job& job, const BYTE* data, DWORD size) {
  if (job.failed) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (job.entry.lpr && job.entry.byteCounting && !job.lengthKnown) return job.spool.Append(data, size);
  if (job.lengthKnown && size > job.length - job.sent) {
    // More would be taken by the server as the commands that follow.
    Trace("the document is longer than the %llu bytes of its job", static_cast<unsigned long long>(job.length));
    SetLastError(ERROR_INVALID_DATA);
    return Broken(job);
  }
  if (job.connectPending) {
    job.connectPending = false;
    bool connected = !job.entry.lpr   ? job.link.Open(job.entry.address, static_cast<WORD>(job.entry.portNumber), job.settings)
                     : job.lengthKnown ? StartCountedLprJob(job, job.length)
                                       : StartStreamedLprJob(job);
    if (!connected) return Broken(job);
  }
  if (!job.link.open()) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (!job.link.Send(data, size, !job.entry.lpr)) return Broken(job);
  job.sent += size;
  return TRUE;
}

// The end of a job on the network. A job counts as printed only once the
// device has it: an LPR server acknowledged it whole, or a RAW device
// took every byte.
BOOL EndOnNetwork(Job& job) {
  if (job.spool.active()) return SendSpooledLprJob(job);
  if (job.lengthKnown) {
    if (job.sent == job.length) return job.length == 0 || EndCountedLprJob(job);
    // The server drops a data file that does not come whole.
    Trace("the document ended after %llu of the %llu bytes of its job; it is not printed",
          static_cast<unsigned long long>(job.sent), static_cast<unsigned long long>(job.length));
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (!job.link.open()) return TRUE;  // nothing was written
  return job.entry.lpr ? EndStreamedLprJob(job) : job.link.EndSending() && job.link.WaitUntilTaken();
}

// The port of a handle (null: ERROR_INVALID_HANDLE) and whether a document
// is open on it, read under the lock.
Port* PortOf(HANDLE handle, bool* open = nullptr) {
  Locked lock;
  Port* port = PortOfHandle(handle);
  if (port && open) *open = port->flags & kPortOpen;
  return port;
}

}  // namespace

BOOL WINAPI OpenPort(LPSTR pName, PHANDLE pHandle) {
  if (!pName || !pHandle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked lock;
  Port* port = FindPort(pName);
  if (!port) {
    SetLastError(ERROR_UNKNOWN_PORT);
    return FALSE;
  }
  ++port->handles;
  *pHandle = port;
  return TRUE;
}

BOOL WINAPI ClosePort(HANDLE hPort) {
  Locked lock;
  Port* port = PortOfHandle(hPort);
  if (!port) return FALSE;
  if (port->handles > 0) --port->handles;
  return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE hPort, LPSTR pPrinterName, DWORD JobId, DWORD Level, LPBYTE pDocInfo) {
  std::string document, outputFile;
  if (!ReadDocInfo(Level, pDocInfo, document, outputFile)) return FALSE;
  Port* port;
  {
    Locked lock;
    port = PortOfHandle(hPort);
    if (!port) return FALSE;
    if (port->flags & kPortOpen) {
      SetLastError(ERROR_BUSY);
      return FALSE;
    }
    port->flags |= kPortOpen;  // taken now, so a second start is refused
  }
  Job& job = port->job;
  job.Reset();
  job.jobId = JobId;
  job.settings = ReadSettings();
  job.document = document;

  bool started;
  if (!outputFile.empty()) {
    started = OpenOutputFile(job, outputFile);
  } else {
    started = ReadJobEntry(job, EntryKey(port->name));
    // Byte counting needs the length first: from the queue when it knows
    // it, else the job is spooled to a file of its own.
    if (started && job.entry.lpr && job.entry.byteCounting)
      job.lengthKnown = LengthFromQueue(pPrinterName, JobId, job.length);
    if (started && job.entry.lpr && job.entry.byteCounting && !job.lengthKnown)
      started = job.spool.Create();
    else
      job.connectPending = true;
  }
  if (!started) {
    DWORD error = GetLastError();
    job.Reset();
    Locked lock;
    port->flags &= ~kPortOpen;
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI WritePort(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuf, LPDWORD pcbWritten) {
  bool open = false;
  Port* port = PortOf(hPort, &open);
  if (!port) return FALSE;
  if (!open) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return FALSE;
  }
  if (!pcbWritten || (!pBuffer && cbBuf > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pcbWritten = 0;
  Job& job = port->job;
  if (job.file) return WriteToFile(job, pBuffer, cbBuf, pcbWritten);
  if (cbBuf == 0) return TRUE;  // nothing to send: no connection either
  if (!WriteToNetwork(job, pBuffer, cbBuf)) return FALSE;
  *pcbWritten = cbBuf;
  return TRUE;
}

BOOL WINAPI ReadPort(HANDLE hPort, LPBYTE pBuffer, DWORD cbBuffer, LPDWORD pcbRead) {
  Port* port = PortOf(hPort);
  if (!port) return FALSE;
  if (!port->job.file) {
    SetLastError(ERROR_NOT_SUPPORTED);  // the network ports send only
    return FALSE;
  }
  return ReadFile(port->job.file, pBuffer, cbBuffer, pcbRead, nullptr);
}

BOOL WINAPI EndDocPort(HANDLE hPort) {
  bool open = false;
  Port* port = PortOf(hPort, &open);
  if (!port) return FALSE;
  if (!open) return TRUE;
  Job& job = port->job;
  BOOL sent = job.file || job.failed ? TRUE : EndOnNetwork(job);
  DWORD error = GetLastError();
  job.Reset();
  {
    Locked lock;
    port->flags &= ~kPortOpen;
  }
  if (!sent) SetLastError(error);
  return sent;
}

BOOL WINAPI GetPrinterDataFromPort(HANDLE hPort, DWORD ControlID, LPSTR, LPSTR lpInBuffer, DWORD cbInBuffer,
                                   LPSTR lpOutBuffer, DWORD cbOutBuffer, LPDWORD lpcbReturned) {
  bool open = false;
  Port* port = PortOf(hPort, &open);
  if (!port) return FALSE;
  if (!open || ControlID != 0 || !port->job.file) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return DeviceIoControl(port->job.file, ControlID, lpInBuffer, cbInBuffer, lpOutBuffer, cbOutBuffer, lpcbReturned,
                         nullptr);
}

BOOL WINAPI SetPortTimeOuts(HANDLE hPort, LPCOMMTIMEOUTS lpCTO, DWORD reserved) {
  bool open = false;
  Port* port = PortOf(hPort, &open);
  if (!port) return FALSE;
  if (!open || reserved != 0 || !lpCTO) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!port->job.file) return TRUE;  // a network port has no read time-outs to set
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(port->job.file, &timeouts)) return FALSE;
  timeouts.ReadIntervalTimeout = lpCTO->ReadIntervalTimeout;
  timeouts.ReadTotalTimeoutConstant = lpCTO->ReadTotalTimeoutConstant;
  return SetCommTimeouts(port->job.file, &timeouts);
}

}  // namespace tcpmon
