// FindWindow and FindWindowEx over this process's windows and the windows
// other processes published, and the bounded wait for a window to appear.
#include <poll.h>

#include <algorithm>
#include <thread>

#include "atoms.h"
#include "queue.h"
#include "remote.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// What a search looks for; a NULL class or title matches any.
struct Wanted {
  bool anyClass = true;
  bool anyTitle = true;
  std::string folded;  // class
  std::string title;   // folded title
  bool valid = true;   // false: an atom no process registered
};

Wanted MakeWanted(LPCSTR className, LPCSTR title) {
  Wanted w;
  if (className) {
    w.anyClass = false;
    std::string name;
    if (IS_INTRESOURCE(className)) {
      w.valid = NameOfAtom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(className)), name);
    } else {
      name = className;
    }
    w.folded = Fold(name.c_str());
  }
  if (title) {
    w.anyTitle = false;
    w.title = Fold(title);
  }
  return w;
}

bool Matches(const Wanted& w, const std::string& className, const std::string& title) {
  return (w.anyClass || Fold(className.c_str()) == w.folded) && (w.anyTitle || Fold(title.c_str()) == w.title);
}

// This process's windows in `list` after `after` (NULL: from the start).
HWND FindLocal(const std::vector<HWND>& list, HWND after, const Wanted& wanted, bool& passedAfter) {
  passedAfter = after == nullptr;
  for (HWND h : list) {
    if (!passedAfter) {
      passedAfter = h == after;
      continue;
    }
    std::shared_ptr<Window> w = LookupLocked(h);
    if (w && Matches(wanted, w->cls->name, w->text)) return h;
  }
  return nullptr;
}

HWND FindRemote(HWND after, const Wanted& wanted) {
  bool passedAfter = after == nullptr || !IsRemoteWindow(after);
  for (const PublishedWindow& p : OtherProcessesWindows()) {
    if (!Matches(wanted, p.className, p.title)) continue;
    if (!passedAfter) {
      passedAfter = StandInFor(p, false) == after;
      continue;
    }
    if (HWND h = StandInFor(p, true)) return h;
  }
  return nullptr;
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  Wanted wanted = MakeWanted(lpszClass, lpszWindow);
  if (!wanted.valid) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool topLevel = !hWndParent || IsDesktop(hWndParent);
  bool passedAfter;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    if (topLevel) {
      if (HWND h = FindLocal(Table().topLevel, hWndChildAfter, wanted, passedAfter)) return h;
    } else {
      std::shared_ptr<Window> parent = FindLocked(hWndParent);
      if (!parent) return nullptr;
      return FindLocal(parent->children, hWndChildAfter, wanted, passedAfter);
    }
  }
  // A local window to start after was passed: the other processes' windows
  // follow this process's ones.
  return FindRemote(passedAfter && !IsRemoteWindow(hWndChildAfter) ? nullptr : hWndChildAfter, wanted);
}

extern "C" HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  return FindWindowExA(nullptr, nullptr, lpClassName, lpWindowName);
}

namespace mfp {

HWND WaitForWindow(const char* className, const char* title, DWORD milliseconds) {
  auto start = user::Clock::now();
  auto pause = std::chrono::milliseconds(2);
  std::shared_ptr<user::ThreadQueue> q = user::CurrentQueue();
  int wake = user::WakeDescriptor(*q);
  for (;;) {
    if (HWND h = FindWindowA(className, title)) return h;
    auto waited = user::Clock::now() - start;
    if (milliseconds != INFINITE && waited >= std::chrono::milliseconds(milliseconds)) {
      SetLastError(ERROR_TIMEOUT);
      return nullptr;
    }
    // Look again soon, a little less often as time goes on; messages sent
    // to this thread meanwhile are processed.
    auto wait = pause;
    if (milliseconds != INFINITE) {
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds) - waited));
    }
    pollfd pfd{wake, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(wait.count())) > 0) user::DrainWakeDescriptor(wake);
    user::ProcessSentMessages(*q);
    pause = std::min(pause * 2, std::chrono::milliseconds(25));
  }
}

}  // namespace mfp
