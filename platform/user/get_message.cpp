// Taking messages from the calling thread's queue: GetMessage, PeekMessage,
// the waits for input, DispatchMessage and TranslateMessage.
#include <algorithm>

#include "display/display_seam.h"
#include "mouse_input.h"
#include "queue.h"
#include "timers.h"
#include "win/display.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/system.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (first <= message && message <= last);
}

// A window filter must be a window of the calling thread.
bool ValidFilter(HWND filter) {
  if (!filter || filter == kThreadMessagesOnly) return true;
  if (OwnerThread(filter) == GetCurrentThreadId()) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// With WaitMutex() held: the next message the filters take, in the order
// posted messages, WM_QUIT, timers. Every look resets what counts as new.
bool LookLocked(ThreadQueue& q, MSG& out, HWND filter, UINT first, UINT last, bool remove) {
  q.newBits = 0;
  q.lastLook = Clock::now();
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!InRange(it->message, first, last) || !FilterTakes(filter, it->hwnd)) continue;
    out = *it;
    if (remove) {
      q.posted.erase(it);
      TakeKeyMessage(out, q.focus);
    }
    return true;
  }
  if (q.quit) {
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(static_cast<intptr_t>(q.quitCode));
    out.time = GetTickCount();
    if (remove) q.quit = false;
    return true;
  }
  if (DueTimerLocked(q, filter, first, last, remove, out)) {
    out.time = GetTickCount();
    return true;
  }
  return false;
}

// With WaitMutex() held: the kinds of input waiting now.
DWORD WaitingBitsLocked(const ThreadQueue& q) {
  DWORD bits = 0;
  if (!q.posted.empty() || q.quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q.sent.empty()) bits |= QS_SENDMESSAGE;
  return bits;
}

// A control of a dialog (a tab stop) takes the focus when clicked, as the
// edit, list and combo boxes of Windows do themselves before they see the
// button; the focus is then right for the keys queued after the click.
void FocusClickedControl(HWND hwnd) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if ((style & (WS_CHILD | WS_TABSTOP | WS_DISABLED)) == (WS_CHILD | WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
}

// The character of a key goes before everything queued after the key (as
// on Windows, where it is taken before the next input): a key typed before
// Enter reaches the edit before Enter ends the dialog.
void PostCharacter(HWND hwnd, UINT message, WPARAM ch, LPARAM lParam) {
  if (OwnerThread(hwnd) != GetCurrentThreadId()) {
    PostMessageA(hwnd, message, ch, lParam);
    return;
  }
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = ch;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  q->posted.push_front(msg);
  NoteChangeLocked(*q, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

DWORD RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ValidFilter(hWnd)) return FALSE;
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  for (;;) {
    ProcessSentMessages(*q);
    {
      std::lock_guard<std::mutex> lock(mfp::WaitMutex());
      if (!LookLocked(*q, *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)) return FALSE;
      q->messageTime = lpMsg->time;
    }
    if (!remove || TakeMouseMessage(*lpMsg)) return TRUE;  // else a mouse hook dropped it
  }
}

extern "C" BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!ValidFilter(hWnd)) return -1;
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  for (;;) {
    ProcessSentMessages(*q);
    uint64_t seen;
    DWORD waitMs = INFINITE;
    bool taken = false;
    {
      std::lock_guard<std::mutex> lock(mfp::WaitMutex());
      if (LookLocked(*q, *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
        q->messageTime = lpMsg->time;
        taken = true;
      }
      seen = q->changes;
      Clock::time_point due;
      if (!taken && NextTimerDueLocked(*q, hWnd, wMsgFilterMin, wMsgFilterMax, due)) waitMs = RemainingMs(due);
    }
    if (taken) {
      if (!TakeMouseMessage(*lpMsg)) continue;  // a mouse hook dropped it
      return lpMsg->message != WM_QUIT;
    }
    DisplayIdle();  // after `seen`: display input arriving meanwhile ends the wait
    std::function<bool()> ready = [&] { return !q->sent.empty() || q->changes != seen; };
    mfp::WaitForHandles(0, nullptr, false, waitMs, &ready);
  }
}

extern "C" DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                             DWORD dwWakeMask, DWORD dwFlags) {
  DisplayIdle();
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  bool anyInput = (dwFlags & MWMO_INPUTAVAILABLE) != 0;
  bool forever = dwMilliseconds == INFINITE;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : dwMilliseconds);
  std::function<bool()> ready = [&] {
    DWORD bits = anyInput ? WaitingBitsLocked(*q) : q->newBits;
    if (dwWakeMask & QS_TIMER) {
      Clock::time_point next;
      bool hasNext;
      if (TimerInputLocked(*q, anyInput, Clock::now(), next, hasNext)) bits |= QS_TIMER;
    }
    return (bits & dwWakeMask) != 0;
  };
  for (;;) {
    DWORD waitMs = forever ? INFINITE : RemainingMs(deadline);
    bool timerWake = false;
    if (dwWakeMask & QS_TIMER) {
      std::lock_guard<std::mutex> lock(mfp::WaitMutex());
      Clock::time_point next;
      bool hasNext;
      TimerInputLocked(*q, anyInput, Clock::now(), next, hasNext);
      if (hasNext && (forever || next < deadline)) {
        waitMs = RemainingMs(next);
        timerWake = true;
      }
    }
    DWORD r = mfp::WaitForHandles(nCount, pHandles, (dwFlags & MWMO_WAITALL) != 0, waitMs, &ready);
    if (r == WAIT_TIMEOUT && timerWake) continue;  // a timer fell due: ready says so next round
    return r;
  }
}

extern "C" DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                           DWORD dwMilliseconds, DWORD dwWakeMask) {
  return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

extern "C" BOOL WaitMessage(void) {
  return MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, 0) != WAIT_FAILED;
}

extern "C" DWORD GetQueueStatus(UINT flags) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  Clock::time_point now = Clock::now(), next;
  bool hasNext;
  DWORD waiting = WaitingBitsLocked(*q);
  DWORD fresh = q->newBits;
  if (TimerInputLocked(*q, true, now, next, hasNext)) waiting |= QS_TIMER;
  if (TimerInputLocked(*q, false, now, next, hasNext)) fresh |= QS_TIMER;
  q->newBits = 0;
  q->lastLook = now;
  return MAKELONG(fresh & flags, waiting & flags);
}

extern "C" LONG GetMessageTime(void) { return static_cast<LONG>(CurrentQueue()->messageTime); }

extern "C" DWORD GetMessagePos(void) { return 0; }  // no pointer: the screen's top left corner

extern "C" void PostQuitMessage(int nExitCode) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  q->quit = true;
  q->quitCode = nExitCode;
  NoteChangeLocked(*q, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

extern "C" LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    if (TIMERPROC proc = LiveTimerProcedure(lpMsg->hwnd, lpMsg->wParam, lpMsg->lParam)) {
      proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    }
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  if (OwnerThread(lpMsg->hwnd) != GetCurrentThreadId()) {
    SetLastError(IsWindow(lpMsg->hwnd) ? ERROR_WINDOW_OF_OTHER_THREAD : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (lpMsg->message == WM_LBUTTONDOWN) FocusClickedControl(lpMsg->hwnd);
  return CallProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

extern "C" BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  WPARAM key = lpMsg->wParam;
  int ch = 0;
  if (lpMsg->lParam & mfp::kKeyCarriesCharacter) {  // typed on a display, with its character
    ch = static_cast<int>((lpMsg->lParam >> 16) & 0xFF);
  } else if (key >= 'A' && key <= 'Z') {
    ch = static_cast<int>(key - 'A' + 'a');
  } else if (key >= '0' && key <= '9') {
    ch = static_cast<int>(key);
  } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) {
    ch = static_cast<int>(key - VK_NUMPAD0 + '0');
  } else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE) {
    ch = static_cast<int>(key);
  }
  if (ch) PostCharacter(lpMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), lpMsg->lParam);
  return TRUE;
}
