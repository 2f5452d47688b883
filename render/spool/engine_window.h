// The render program's hidden window, through which the driver talks to it
// (class "QLImageEngWnd", titled with the metafile path, never shown), and
// the record it keeps.
//
//   WM_USER      the document is complete (lParam: the whole stream length)
//   WM_USER + 2  a page ended (lParam: the stream length at its start)
//   WM_USER + 1  cancel: 2 while the engine is stopping, 1 once it has
//                ended (the program then quits)
//   WM_GETTEXT   a pull of wParam bytes: status byte 3 and the data, or 5
//                (finished) or 4 (failed) once the engine has ended and the
//                ring is empty; 1 + the bytes placed is the answer, 0 for a
//                buffer of no bytes (nothing is written then)
#pragma once

#include "imgengine/ime.h"
#include "ring_buffer.h"
#include "win/user.h"

#define ENGINE_WINDOW_CLASS "QLImageEngWnd"

namespace spoolrender {

// Flags of the record; they only ever gain bits.
constexpr DWORD kCancelRequested = 0x1;
constexpr DWORD kRenderError = 0x2;
constexpr DWORD kDocumentComplete = 0x4;
constexpr DWORD kEngineFinished = 0x8;

// Pull statuses.
constexpr BYTE kStatusData = 3;
constexpr BYTE kStatusFailed = 4;
constexpr BYTE kStatusFinished = 5;

struct EngineWindow {
  DWORD flags = 0;
  DWORD pageSequence = 0;
  DWORD jobId = 0;
  const char* printer = nullptr;
  const char* metafilePath = nullptr;
  HWND window = nullptr;
  HINSTANCE instance = nullptr;
  HANDLE engineThread = nullptr;
  RenderChannel* channel = nullptr;
  RingBuffer ring;
  // The engine thread's answer, once it has ended.
  DWORD engineResult = 0;
  // Tick of the driver's last message, and whether the last pull said the
  // job is finished (status 5).
  DWORD lastContact = 0;
  bool finishedAnswered = false;

  // The engine thread ended: the error bit when it failed or ended before
  // the document was complete, and the MetCapture copy. Main thread only.
  void EngineEnded();
  // Stops the job: the ring aborted, the engine told to stop.
  void Stop();
};

// Registers the class and makes the window, the record in its user data;
// null when either fails.
HWND CreateEngineWindow(EngineWindow* record, HINSTANCE instance);
void DestroyEngineWindow(EngineWindow* record);

LRESULT CALLBACK EngineWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace spoolrender
