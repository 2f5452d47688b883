// Opening and closing a job's output, and the render program link.
#include "render_link.h"

#include <cstdlib>
#include <cstring>

#include "driver_files.h"
#include "record_stream.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/printprocessor.h"
#include "win/process.h"
#include "win/thread.h"
#include "win/user.h"

namespace imgdrv {
namespace {

constexpr DWORD kWindowLookSlice = 50;    // ms between looks at the program
constexpr DWORD kProgramEndWait = 2000;   // ms a cancelled program has to end

bool Recording(const PDEVICE* dev) { return dev->sJobState == JOB_RECORDING; }
bool RendersLocally(const PDEVICE* dev) { return Recording(dev) && dev->bToMetafile; }

// A wait in milliseconds: `fallback`, or what the variable `name` gives.
DWORD WaitSetting(const char* name, DWORD fallback) {
  char text[16] = {};
  const DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
  if (n == 0 || n >= sizeof text) return fallback;
  char* end = nullptr;
  const unsigned long ms = std::strtoul(text, &end, 10);
  return end != text && *end == '\0' && ms <= 600000 ? DWORD(ms) : fallback;
}

bool ProgramRunning(HANDLE process) {
  DWORD code = 0;
  return process && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

// Forgets the program: after a failure it is given a moment to end after
// the cancel and is then ended, so that no render program outlives its job.
void ReleaseRenderProgram(PDEVICE* dev, bool failed) {
  if (dev->hRenderProcess) {
    if (failed && WaitForSingleObject(dev->hRenderProcess, kProgramEndWait) != WAIT_OBJECT_0 &&
        ProgramRunning(dev->hRenderProcess)) {
      Tracef(0, "ERROR: the render program did not end; it is stopped\n");
      TerminateProcess(dev->hRenderProcess, 1);
    }
    CloseHandle(dev->hRenderProcess);
  }
  dev->hRenderProcess = nullptr;
  dev->hRenderWnd = nullptr;
}

// One message to the program; *answer is its answer, 0 when its window is
// gone. False when there is no link (any more), or when the program did not
// answer within the answer wait: it hangs, and the link is given up.
bool Ask(PDEVICE* dev, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  *answer = 0;
  if (!dev->hRenderWnd) return false;
  DWORD_PTR result = 0;
  if (SendMessageTimeoutA(dev->hRenderWnd, message, wParam, lParam, SMTO_NORMAL,
                          WaitSetting("MFP_RENDER_ANSWER_WAIT", kRenderAnswerWait), &result)) {
    *answer = LRESULT(result);
    return true;
  }
  if (GetLastError() != ERROR_TIMEOUT) return true;  // a vanished window answers 0
  Tracef(1, "ERROR: the render program did not answer message 0x%x\n", message);
  dev->hRenderWnd = nullptr;
  return false;
}

// Whether `window` is one of `process`'s.
bool OwnedBy(HWND window, DWORD process) {
  DWORD owner = 0;
  return GetWindowThreadProcessId(window, &owner) != 0 && owner == process;
}

// The window of the program just started: looked for until it comes, the
// program ends, or the wait is over. A window of the same class and title
// that another process still shows (a program of an earlier job that has
// not ended yet) is passed over.
HWND WaitForRenderWindow(HANDLE process, DWORD processId, const char* path) {
  const DWORD total = WaitSetting("MFP_RENDER_WINDOW_WAIT", kRenderWindowWait);
  DWORD waited = 0;
  for (;;) {
    const DWORD slice = total - waited < kWindowLookSlice ? total - waited : kWindowLookSlice;
    if (HWND window = mfp::WaitForWindow(RENDER_WINDOW_CLASS, path, slice)) {
      for (; window; window = FindWindowExA(nullptr, window, RENDER_WINDOW_CLASS, path))
        if (OwnedBy(window, processId)) return window;
      WaitForSingleObject(process, slice);  // only others' windows so far
    }
    waited += slice;
    if (waited >= total) {
      Tracef(1, "ERROR: the render program showed no window within %lu ms\n", total);
      return nullptr;
    }
    if (!ProgramRunning(process)) {
      Tracef(0, "ERROR: the render program ended without a window\n");
      return nullptr;
    }
  }
}

// A name that can stand for a program or module file: not empty, and
// without the characters no file name holds (a quote could not even be
// passed on as part of the program's name).
bool PlainFileName(const char* name) {
  if (!*name) return false;
  for (const char* p = name; *p; ++p)
    if (BYTE(*p) < 0x20 || std::strchr("\"<>|*?", *p)) return false;
  return true;
}

// Starts the render program on the job's metafile and finds its window.
BOOL StartRenderProgram(PDEVICE* dev, const char* path) {
  std::vector<std::string> words;
  if (!RenderArguments(dev, path, &words)) {
    Tracef(0, "ERROR: the render program or one of its modules is not known\n");
    return FALSE;
  }
  std::string line = RenderCommandLine(words);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNA;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    Tracef(2, "ERROR: the render program %s cannot be started (%lu)\n", words[0].c_str(), GetLastError());
    return FALSE;
  }
  if (started.hThread) CloseHandle(started.hThread);
  dev->hRenderProcess = started.hProcess;
  dev->hRenderWnd = WaitForRenderWindow(started.hProcess, started.dwProcessId, path);
  if (dev->hRenderWnd == nullptr) {
    ReleaseRenderProgram(dev, true);
    return FALSE;
  }
  return TRUE;
}

// The metafile and the program of a locally rendered job.
BOOL OpenLocalRendering(PDEVICE* dev) {
  dev->bToMetafile = 1;
  dev->hMetafile = CreateTempMetafile(dev->szTempDir, &dev->ulMetafileNo, &dev->hMetafileHold);
  if (dev->hMetafile == INVALID_HANDLE_VALUE) {
    dev->hMetafile = nullptr;
    return FALSE;
  }
  char path[PATH_SIZE];
  if (MetafilePath(dev, path) && StartRenderProgram(dev, path)) return TRUE;
  DeleteTempMetafile(dev);
  return FALSE;
}

void CloseMetafileHandle(PDEVICE* dev) {
  if (dev->hMetafile && dev->hMetafile != INVALID_HANDLE_VALUE) CloseHandle(dev->hMetafile);
  dev->hMetafile = nullptr;
}

// The spool job ends: closed for printing after success, deleted (nothing
// of it printed) after a failure.
BOOL FinishSpoolJob(PDEVICE* dev, BOOL ok) {
  if (dev->hJob > 0) {
    if (ok) {
      if (CloseJob(dev->hJob) < 0) {
        // A job the spooler could not complete is still open: it goes.
        const DWORD error = GetLastError();
        Tracef(1, "ERROR: CloseJob failed (%lu)\n", error);
        DeleteJob(dev->hJob, 0);
        SetLastError(error);
        ok = FALSE;
      }
    } else {
      DeleteJob(dev->hJob, 0);
    }
  }
  dev->hJob = 0;
  dev->bSpoolPageOpen = 0;
  return ok;
}

}  // namespace

bool RenderArguments(const PDEVICE* dev, const char* path, std::vector<std::string>* words) {
  char program[PATH_SIZE] = {}, module[PATH_SIZE] = {}, library[PATH_SIZE] = {};
  const char* device = dev->lpDevMode->dmDeviceName;
  // Every lookup is made, so that the vector is complete after a failure.
  bool found = true;
  const struct {
    const ModuleLookup* lookup;
    char* name;
  } files[] = {{&kRenderProgram, program}, {&kOutputModule, module}, {&kRenderLibrary, library}};
  for (auto [lookup, name] : files) {
    if (!GetModulePathSetting(device, *lookup, name)) {
      found = false;
    } else if (!PlainFileName(name)) {
      Tracef(1, "ERROR: %s names no file: %s\n", lookup->valueName, name);
      found = false;
    }
  }
  char printer[CCHDEVICENAME + 1] = {};
  std::memcpy(printer, device, strnlen(device, CCHDEVICENAME));
  *words = {program, "-o", module, "-r", library, "-p", printer, "-j", std::to_string(dev->ulMetafileNo),
            "-b", std::to_string(kRenderBufferSize), path};
  return found;
}

std::string RenderCommandLine(const std::vector<std::string>& words) {
  constexpr size_t kPrinterWord = 6, kBufferSwitch = 9;  // places in RenderArguments' vector
  std::string line = words.empty() ? std::string() : mfp::BuildCommandLine({words[0]});
  for (size_t i = 1; i < words.size(); ++i) {
    std::string quoted = mfp::QuoteCommandLineWord(words[i]);
    // The printer name stands in quotes even when it needs none (quotes
    // around a word without blanks, quotes and backslashes change nothing).
    if (i == kPrinterWord && quoted.front() != '"' && words[i].find('\\') == std::string::npos)
      quoted = '"' + words[i] + '"';
    line += i == kBufferSwitch ? "  " : " ";
    line += quoted;
  }
  return line;
}

BOOL OpenSpoolJob(PDEVICE* dev) {
  ChooseTempDirectory(dev);
  ReadPortAttributes(dev);
  dev->ulRenderedBytes = 0;
  dev->bToMetafile = 0;
  dev->bSpoolPageOpen = 0;
  if (!AllocRecordBuffer(dev)) return FALSE;
  dev->hJob = OpenJob(dev->szPort, dev->szDocName, dev->hAppDC);
  if (dev->hJob <= 0) {
    // The spooler's reason (a full disk) stays the application's last error.
    const DWORD error = GetLastError();
    Tracef(2, "ERROR: OpenJob(%s) failed (%d)\n", dev->szPort, dev->hJob);
    dev->hJob = 0;
    FreeRecordBuffer(dev);
    SetLastError(error);
    return FALSE;
  }
  // A spooled recording tells the spooler that the job holds the record
  // stream, so its print processor renders it. What a render program hands
  // back, and a redirected or cover-page recording, is left to the spooler's
  // look at the first bytes.
  if (Recording(dev) && !(dev->sPortFlags & PORT_LOCAL_RENDER) &&
      !mfp::SetSpoolJobDatatype(dev->hJob, MFP_DATATYPE_RECORD_STREAM))
    Tracef(2, "ERROR: the job's datatype was not taken (%lu)\n", GetLastError());
  // Redirected and cover-page jobs: their records go straight into the job.
  if (!Recording(dev)) return TRUE;
  metstream::MetRecordHeader magic;
  std::memcpy(&magic, metstream::kMagic, 4);
  magic.length = metstream::kHeaderSize;
  BOOL ok = WriteRecordData(dev, &magic, sizeof magic);
  if (ok && (dev->sPortFlags & PORT_LOCAL_RENDER)) ok = OpenLocalRendering(dev);
  if (!ok) {
    FreeRecordBuffer(dev);
    dev->bToMetafile = 0;
    FinishSpoolJob(dev, FALSE);
  }
  return ok;
}

BOOL EndRenderPage(PDEVICE* dev, DWORD position) {
  if (!Recording(dev)) return TRUE;
  if (!FlushRecordBuffer(dev)) return FALSE;
  if (!dev->bToMetafile) return TRUE;
  LRESULT ignored;
  if (!Ask(dev, kRenderPageEnd, 0, LPARAM(position), &ignored)) {
    ReleaseRenderProgram(dev, true);
    return FALSE;
  }
  return PullRenderedData(dev, false);
}

BOOL SignalRenderEnd(PDEVICE* dev, DWORD length) {
  if (!Recording(dev)) return TRUE;
  BOOL ok = FlushRecordBuffer(dev);
  LRESULT ignored;
  if (dev->bToMetafile && !Ask(dev, kRenderDocumentEnd, 0, LPARAM(length), &ignored)) {
    ReleaseRenderProgram(dev, true);
    ok = FALSE;
  }
  return ok;
}

BOOL PullRenderedData(PDEVICE* dev, bool untilEnd) {
  int idle = 0;  // answers that carried neither data nor an end
  for (;;) {
    dev->lpWork1[0] = 0;
    LRESULT answer;
    if (!Ask(dev, WM_GETTEXT, kPullSize, reinterpret_cast<LPARAM>(dev->lpWork1), &answer)) break;
    const BYTE status = answer > 0 ? dev->lpWork1[0] : 0;
    if (status == kStatusFinished) return TRUE;
    if (status == kStatusFailed) {
      Tracef(0, "ERROR: the render program reports a failed rendering\n");
      break;
    }
    if (status != kStatusData) {
      if (++idle >= kIdleAnswers) {
        Tracef(0, "ERROR: the render program gives no data\n");
        break;
      }
      continue;
    }
    if (answer > LRESULT(kPullSize)) {
      // More than the pull area holds: the answer cannot be trusted.
      Tracef(1, "ERROR: the render program answered %ld bytes to a pull\n", DWORD(answer));
      break;
    }
    const int count = int(answer) - 1;
    if (count > 0) {
      if (WriteSpool(dev->hJob, reinterpret_cast<LPSTR>(dev->lpWork1 + 1), count) < 0) {
        Tracef(1, "ERROR: WriteSpool of rendered data failed (%lu)\n", GetLastError());
        break;
      }
      dev->ulRenderedBytes += DWORD(count);
    }
    if (answer >= LRESULT(kPullSize)) continue;  // a full pull: more is waiting
    if (!untilEnd) return TRUE;
  }
  // The link is over: the program is cancelled, then ended if it stays.
  CancelRender(dev);
  ReleaseRenderProgram(dev, true);
  return FALSE;
}

LRESULT CancelRender(PDEVICE* dev) {
  LRESULT answer = 0;
  for (int i = 0; i < kCancelTries; ++i)
    if (!Ask(dev, kRenderCancel, 0, 0, &answer) || answer == 1 || answer <= 0) break;
  return answer;
}

BOOL CloseSpoolJob(PDEVICE* dev) {
  BOOL ok = FlushRecordBuffer(dev);
  FreeRecordBuffer(dev);
  if (RendersLocally(dev)) {
    CloseMetafileHandle(dev);
    if (ok) ok = PullRenderedData(dev, true);
    else CancelRender(dev);
    DeleteTempMetafile(dev);
    ReleaseRenderProgram(dev, !ok);
  }
  dev->bToMetafile = 0;
  return FinishSpoolJob(dev, ok);
}

void AbortSpoolJob(PDEVICE* dev) {
  FreeRecordBuffer(dev);
  if (RendersLocally(dev)) {
    CloseMetafileHandle(dev);
    CancelRender(dev);
    DeleteTempMetafile(dev);
    ReleaseRenderProgram(dev, true);
  }
  dev->bToMetafile = 0;
  FinishSpoolJob(dev, FALSE);
}

}  // namespace imgdrv
