// The render program's window and what it answers the driver.
#include "engine_window.h"

#include "metafile_capture.h"
#include "win/system.h"

namespace spoolrender {

namespace {

constexpr DWORD kCancelWait = 500;  // ms a cancel waits for the engine to end
constexpr DWORD kPullWait = 300;    // ms a pull waits for data or the engine's end at the document's end

EngineWindow* RecordOf(HWND hwnd) {
  return reinterpret_cast<EngineWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// Whether the engine thread has ended by now (noting it when it has).
bool EngineDone(EngineWindow& w, DWORD wait) {
  if (w.flags & kEngineFinished) return true;
  if (!w.engineThread || WaitForSingleObject(w.engineThread, wait) != WAIT_OBJECT_0) return false;
  w.EngineEnded();
  return true;
}

// The last answer of a pull: finished or failed; the program then quits.
LRESULT LastAnswer(EngineWindow& w, BYTE* buffer) {
  const bool failed = (w.flags & kRenderError) != 0;
  buffer[0] = failed ? kStatusFailed : kStatusFinished;
  w.finishedAnswered = !failed;
  PostQuitMessage(0);
  return 1;
}

LRESULT Pull(EngineWindow& w, WPARAM size, BYTE* buffer) {
  if (size == 0 || !buffer) return 0;
  if (w.flags & kRenderError) return LastAnswer(w, buffer);
  const DWORD room = static_cast<DWORD>(size - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : size - 1);
  buffer[0] = kStatusData;
  DWORD n = w.ring.Read(buffer + 1, room);
  if (n) return n + 1;
  if (EngineDone(w, 0)) {
    // The last bytes may have come just before the engine ended.
    if ((n = w.ring.Read(buffer + 1, room))) return n + 1;
    return LastAnswer(w, buffer);
  }
  if (!(w.flags & kDocumentComplete)) return 1;
  // The document is complete and the engine still works on its end: the
  // pull waits until bytes come or the engine ends, whichever is first.
  const HANDLE waits[2] = {w.ring.dataEvent(), w.engineThread};
  const DWORD woken = WaitForMultipleObjects(w.engineThread ? 2 : 1, waits, FALSE, kPullWait);
  if ((n = w.ring.Read(buffer + 1, room))) return n + 1;
  if (woken == WAIT_OBJECT_0 + 1 && EngineDone(w, 0)) {
    if ((n = w.ring.Read(buffer + 1, room))) return n + 1;
    return LastAnswer(w, buffer);
  }
  return 1;
}

LRESULT Cancel(EngineWindow& w) {
  if (EngineDone(w, 0)) {
    PostQuitMessage(0);
    return 1;
  }
  if (!(w.flags & kCancelRequested)) {
    w.flags |= kCancelRequested;
    w.Stop();
  }
  // An engine that stops within the wait has ended the job.
  if (EngineDone(w, kCancelWait)) {
    PostQuitMessage(0);
    return 1;
  }
  return 2;
}

}  // namespace

void EngineWindow::EngineEnded() {
  DWORD code = 1;
  if (engineThread) GetExitCodeThread(engineThread, &code);
  engineResult = code;
  if (code != 0 || !(flags & kDocumentComplete)) flags |= kRenderError;
  flags |= kEngineFinished;
  // Before any answer can say the job is over: the driver deletes the
  // metafile once it has its last answer.
  if (printer) CaptureMetafile(printer, metafilePath, jobId);
}

void EngineWindow::Stop() {
  ring.Abort();
  if (channel) ime::PostStop(channel);
}

HWND CreateEngineWindow(EngineWindow* record, HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = EngineWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = ENGINE_WINDOW_CLASS;
  if (!RegisterClassA(&wc)) return nullptr;
  HWND window = CreateWindowExA(0, ENGINE_WINDOW_CLASS, record->metafilePath, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instance, nullptr);
  if (!window) {
    UnregisterClassA(ENGINE_WINDOW_CLASS, instance);
    return nullptr;
  }
  record->window = window;
  record->instance = instance;
  record->lastContact = GetTickCount();
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
  return window;
}

void DestroyEngineWindow(EngineWindow* record) {
  if (record->window) DestroyWindow(record->window);
  record->window = nullptr;
  UnregisterClassA(ENGINE_WINDOW_CLASS, record->instance);
}

LRESULT CALLBACK EngineWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EngineWindow* w = RecordOf(hwnd);
  if (!w) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_USER:
      w->lastContact = GetTickCount();
      w->flags |= kDocumentComplete;
      if (w->channel) ime::PostDocumentEnd(w->channel, static_cast<DWORD>(lParam));
      return 0;
    case WM_USER + 2:
      w->lastContact = GetTickCount();
      ++w->pageSequence;
      if (w->channel && !ime::PostPageEnd(w->channel, static_cast<DWORD>(lParam))) {
        w->flags |= kRenderError;
        w->Stop();
      }
      return 0;
    case WM_USER + 1:
      w->lastContact = GetTickCount();
      return Cancel(*w);
    case WM_GETTEXT:
      w->lastContact = GetTickCount();
      return Pull(*w, wParam, reinterpret_cast<BYTE*>(lParam));
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace spoolrender
