// Test helper for windows across processes.
//
//   user_peer window CLASS TITLE get|msgwait
//       A hidden popup window of class CLASS (CS_GLOBALCLASS) titled TITLE,
//       served by a GetMessage loop or by a PeekMessage +
//       MsgWaitForMultipleObjects loop. It answers:
//         WM_USER + 10 (size)      keep `size` as the pull size; answers it
//         WM_GETTEXT (n, buffer)   min(n, size) bytes of Pattern(i); answers the count
//         WM_USER (w, l)           w * 1000 + l
//         WM_USER + 1              dies by SIGKILL inside the call
//         WM_USER + 2              posts quit; the window is destroyed, the program ends
//         WM_USER + 3              the lParam of the last broadcast message (below)
//         WM_USER + 4 (w, l)       sends WM_USER + 5 (w, l) to the window of class
//                                  "UserHost" titled "host" and answers its answer + 1
//         WM_USER + 6              RegisterWindowMessage("MfpPeerBroadcast")
//         WM_USER + 7              the number of WM_USER + 8 posted so far
//         WM_COPYDATA              dwData + the sum of the bytes
//         "MfpPeerBroadcast" (w, l)  keeps l, answers 1
//       WM_SETTEXT goes to DefWindowProc (the published title changes).
//   user_peer show
//       Two overlapped windows each shown with SW_SHOWNORMAL; exits with
//       IsWindowVisible(first) + 2 * IsWindowVisible(second).
//   user_peer msgbox TYPE
//       Exits with MessageBox(NULL, "peer text", "peer caption", TYPE).
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/thread.h"
#include "win/user.h"

namespace {

size_t g_pullSize = 0;
LPARAM g_lastBroadcast = 0;
LRESULT g_posted = 0;
UINT g_broadcastMessage = 0;

BYTE Pattern(size_t i) { return static_cast<BYTE>((i * 7 + 3) & 0xFF); }

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_broadcastMessage && g_broadcastMessage) {
    g_lastBroadcast = lParam;
    return 1;
  }
  switch (message) {
    case WM_USER + 10:
      g_pullSize = wParam;
      return static_cast<LRESULT>(wParam);
    case WM_GETTEXT: {
      size_t n = std::min<size_t>(wParam, g_pullSize);
      BYTE* out = reinterpret_cast<BYTE*>(lParam);
      for (size_t i = 0; i < n; ++i) out[i] = Pattern(i);
      return static_cast<LRESULT>(n);
    }
    case WM_USER:
      return static_cast<LRESULT>(wParam) * 1000 + lParam;
    case WM_USER + 1:
      raise(SIGKILL);
      return 0;
    case WM_USER + 2:
      PostQuitMessage(0);
      return 1;
    case WM_USER + 3:
      return g_lastBroadcast;
    case WM_USER + 4: {
      HWND host = FindWindowA("UserHost", "host");
      if (!host) return -1;
      return SendMessageA(host, WM_USER + 5, wParam, lParam) + 1;
    }
    case WM_USER + 6:
      return RegisterWindowMessageA("MfpPeerBroadcast");
    case WM_USER + 7:
      return g_posted;
    case WM_USER + 8:
      ++g_posted;
      return 0;
    case WM_COPYDATA: {
      auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      LRESULT sum = static_cast<LRESULT>(cds->dwData);
      for (DWORD i = 0; i < cds->cbData; ++i) sum += static_cast<const BYTE*>(cds->lpData)[i];
      return sum;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

int RunWindow(const char* className, const char* title, const std::string& loop) {
  g_broadcastMessage = RegisterWindowMessageA("MfpPeerBroadcast");
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = className;
  if (!RegisterClassA(&wc)) return 10;
  HWND hwnd = CreateWindowExA(0, className, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return 11;
  MSG msg;
  if (loop == "msgwait") {
    // The render program's loop: take the window's messages, then wait for
    // a handle or any input.
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (;;) {
      while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          DestroyWindow(hwnd);
          return 0;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (MsgWaitForMultipleObjects(1, &never, FALSE, INFINITE, QS_ALLINPUT) == WAIT_FAILED) return 12;
    }
  }
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(hwnd);
  return 0;
}

int RunShow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "PeerShow";
  if (!RegisterClassA(&wc)) return 10;
  HWND a = CreateWindowExA(0, "PeerShow", "a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, "PeerShow", "b", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(a, SW_SHOWNORMAL);
  ShowWindow(b, SW_SHOWNORMAL);
  return (IsWindowVisible(a) ? 1 : 0) + (IsWindowVisible(b) ? 2 : 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "window" && argc > 4) return RunWindow(argv[2], argv[3], argv[4]);
  if (mode == "show") return RunShow();
  if (mode == "msgbox" && argc > 2) {
    return MessageBoxA(nullptr, "peer text", "peer caption", static_cast<UINT>(strtoul(argv[2], nullptr, 0)));
  }
  return 99;
}
