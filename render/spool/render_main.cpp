// spoolrender: renders one locally printed job. The printer driver starts
// it on the job's metafile, tells it through its window where pages end and
// when the document is complete, and pulls the rendered bytes; the image
// engine renders on a thread of its own.
//
// The program ends once the driver has taken the last byte, once a cancel
// or failure has ended the engine, when the driver has ended, or when the
// driver has not looked at it for a while after the engine ended; it never
// waits for a driver that is gone. Its exit code is 0 when the whole job was
// rendered and taken, 1 otherwise; what went wrong is in the log file.
#include <cstdlib>
#include <string>

#include "command_line.h"
#include "engine_thread.h"
#include "imgengine/job_log.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/process.h"
#include "win/system.h"

using namespace spoolrender;

namespace {

constexpr DWORD kLookInterval = 500;       // ms between looks at the driver while the engine runs
constexpr DWORD kEngineStopWait = 10000;   // ms an engine has to end once stopped
constexpr DWORD kDrainIdleWait = 60000;    // ms the ring waits for a driver that stopped pulling

// A wait in ms from the environment (tests shorten them), else `fallback`.
DWORD WaitSetting(const char* name, DWORD fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long ms = std::strtoul(text, &end, 10);
  return *end == '\0' && ms <= 600000 ? static_cast<DWORD>(ms) : fallback;
}

// Runs the window's queue until WM_QUIT or the engine ended. False when
// WM_QUIT came first.
bool RunRenderLoop(EngineWindow& w, ime::JobLog& log) {
  bool parentNoted = false;
  DWORD stopTick = 0;  // when the engine was first seen told to stop
  while (!(w.flags & kEngineFinished)) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (w.flags & kEngineFinished) break;
    const DWORD r = MsgWaitForMultipleObjects(1, &w.engineThread, FALSE, kLookInterval, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      w.EngineEnded();
    } else if (r == WAIT_TIMEOUT) {
      // An engine that was told to stop and does not end keeps nothing
      // worth waiting for: the program ends without it.
      if ((w.flags & kCancelRequested) && !stopTick) stopTick = GetTickCount();
      if (stopTick && GetTickCount() - stopTick >= kEngineStopWait) {
        log.Error("the engine does not stop; the program ends");
        ExitProcess(1);
      }
      if (!parentNoted && mfp::ParentProcessEnded()) {
        log.Error("the printer driver has ended; the job is stopped");
        parentNoted = true;
        w.flags |= kRenderError | kCancelRequested;
        w.Stop();
      }
    } else if (r != WAIT_OBJECT_0 + 1) {
      log.Error("the wait for the engine failed (%lu)", static_cast<unsigned long>(GetLastError()));
      w.flags |= kRenderError;
      w.Stop();
      WaitForSingleObject(w.engineThread, kEngineStopWait);
      w.EngineEnded();
    }
  }
  return true;
}

// The driver takes what is left in the ring. It is waited for while it
// looks at the program now and then; a driver that has ended, or that has
// not sent anything for the drain wait, ends the program.
void DrainRing(EngineWindow& w) {
  const DWORD idle = WaitSetting("MFP_RENDER_DRAIN_WAIT", kDrainIdleWait);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (mfp::ParentProcessEnded() || GetTickCount() - w.lastContact >= idle) return;
    const DWORD r = MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookInterval, QS_ALLINPUT);
    if (r == WAIT_FAILED) return;
  }
}

int RenderMain() {
  const DWORD slot = TlsAlloc();
  LogContext* logContext = ime::CreateLogContext(ime::LogFilePath());
  if (slot != TLS_OUT_OF_INDEXES) TlsSetValue(slot, logContext);
  ime::JobLog log(logContext, "RenderMain");
  int exitCode = 1;

  std::vector<std::string> words = mfp::SplitCommandLine(GetCommandLineA());
  if (!words.empty()) words.erase(words.begin());
  RenderArgs args;
  std::string error;
  HANDLE metafile = INVALID_HANDLE_VALUE;
  RenderChannel* channel = nullptr;
  if (!ParseRenderArgs(words, &args, &error)) {
    log.Error("the command line is refused, nothing is rendered: %s", error.c_str());
  } else if ((metafile = CreateFileA(args.metafile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) == INVALID_HANDLE_VALUE) {
    log.Error("the metafile %s cannot be opened (%lu)", args.metafile.c_str(), static_cast<unsigned long>(GetLastError()));
  } else if (!(channel = ime::CreateRenderChannel())) {
    log.Error("the command channel cannot be made");
  } else {
    auto* window = new EngineWindow;
    window->jobId = args.jobId;
    window->printer = args.hasPrinter ? args.printer.c_str() : nullptr;
    window->metafilePath = args.metafile.c_str();
    window->channel = channel;
    EngineRun run;
    run.args = &args;
    run.log = logContext;
    run.logSlot = slot;
    run.metafile = metafile;
    run.window = window;
    if (!window->ring.ready() || !CreateEngineWindow(window, GetModuleHandleA(nullptr))) {
      log.Error("the window cannot be made");
    } else if (!StartEngineThread(&run, &error)) {
      log.Error("%s", error.c_str());
      DestroyEngineWindow(window);
    } else {
      const bool engineEnded = RunRenderLoop(*window, log);
      if (engineEnded) {
        CloseHandle(metafile);
        metafile = INVALID_HANDLE_VALUE;
        // A cancelled job has no data left that anyone waits for.
        if (!(window->flags & kCancelRequested)) DrainRing(*window);
      } else if (!(window->flags & kEngineFinished)) {
        // Quit came while the engine still runs: it is stopped and waited
        // for; one that does not end keeps the program from freeing what
        // it uses, so the program ends at once.
        window->Stop();
        if (WaitForSingleObject(window->engineThread, kEngineStopWait) != WAIT_OBJECT_0) {
          log.Error("the engine does not stop; the program ends");
          ExitProcess(1);
        }
        window->EngineEnded();
      }
      exitCode = window->finishedAnswered ? 0 : 1;
      DestroyEngineWindow(window);
      CloseHandle(window->engineThread);
      ReleaseEngine(&run);
    }
    delete window;
  }
  if (metafile != INVALID_HANDLE_VALUE) CloseHandle(metafile);
  ime::DestroyRenderChannel(channel);
  if (slot != TLS_OUT_OF_INDEXES) {
    if (TlsGetValue(slot) == logContext) TlsSetValue(slot, nullptr);
    TlsFree(slot);
  }
  ime::FreeLogContext(logContext);
  return exitCode;
}

}  // namespace

int main() { return RenderMain(); }
