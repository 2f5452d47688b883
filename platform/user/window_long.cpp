// GetWindowLong/SetWindowLong and their pointer-sized forms.
#include <cstring>

#include "remote.h"
#include "win/errors.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Reads a window long into `old`; with `write` also sets it. The 32-bit
// forms (`narrow`) refuse addresses and cut the rest to 32 bits.
bool WindowLong(HWND hwnd, int index, bool narrow, const LONG_PTR* write, LONG_PTR& old) {
  old = 0;
  if (IsRemoteWindow(hwnd)) {
    RemoteInfo info;
    if (write || (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWLP_ID)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    if (!QueryRemoteWindow(hwnd, info)) return false;
    old = index == GWL_STYLE ? static_cast<LONG>(info.style)
                             : index == GWL_EXSTYLE ? static_cast<LONG>(info.exStyle) : info.id;
    if (narrow) old = static_cast<LONG>(old);
    return true;
  }
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  if (!w) return false;
  if (narrow && (index == GWL_WNDPROC || index == GWL_HINSTANCE)) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  LONG_PTR value = write ? (narrow ? static_cast<LONG>(*write) : *write) : 0;

  if (write && (index == GWL_STYLE || index == GWL_EXSTYLE)) {
    // Style changes are announced before and after, and the window may
    // change the new value in WM_STYLECHANGING.
    STYLESTRUCT ss;
    {
      std::lock_guard<std::mutex> lock(WindowLock());
      ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = static_cast<DWORD>(value);
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard<std::mutex> lock(WindowLock());
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    old = static_cast<LONG>(ss.styleOld);
    return true;
  }

  {
    std::lock_guard<std::mutex> lock(WindowLock());
    if (index >= 0) {
      if (w->dialog && index == DWLP_DLGPROC) {
        if (narrow) {
          SetLastError(ERROR_INVALID_INDEX);
          return false;
        }
        old = w->dialogProc;
        if (write) w->dialogProc = value;
      } else {
        size_t size = narrow ? sizeof(LONG) : sizeof(LONG_PTR);
        if (static_cast<size_t>(index) + size > w->extra.size()) {
          SetLastError(ERROR_INVALID_INDEX);
          return false;
        }
        BYTE* at = w->extra.data() + index;
        if (narrow) {
          LONG v;
          memcpy(&v, at, sizeof(v));
          old = v;
          LONG nv = static_cast<LONG>(value);
          if (write) memcpy(at, &nv, sizeof(nv));
        } else {
          memcpy(&old, at, sizeof(old));
          if (write) memcpy(at, &value, sizeof(value));
        }
      }
    } else {
      switch (index) {
        case GWLP_WNDPROC:
          old = reinterpret_cast<LONG_PTR>(w->proc);
          if (write) w->proc = reinterpret_cast<WNDPROC>(value);
          break;
        case GWLP_HINSTANCE:
          old = reinterpret_cast<LONG_PTR>(w->instance);
          if (write) w->instance = reinterpret_cast<HINSTANCE>(value);
          break;
        case GWLP_HWNDPARENT:
          old = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
          if (write) {
            if (w->parent) {
              SetLastError(ERROR_INVALID_PARAMETER);  // a child's parent changes with SetParent
              return false;
            }
            w->owner = reinterpret_cast<HWND>(value);
          }
          break;
        case GWLP_ID:
          old = w->id;
          if (write) w->id = value;
          break;
        case GWL_STYLE:
          old = static_cast<LONG>(w->style);
          break;
        case GWL_EXSTYLE:
          old = static_cast<LONG>(w->exStyle);
          break;
        case GWLP_USERDATA:
          old = w->userData;
          if (write) w->userData = value;
          break;
        default:
          SetLastError(ERROR_INVALID_INDEX);
          return false;
      }
    }
  }
  if (narrow) old = static_cast<LONG>(old);
  return true;
}

LONG_PTR Answer(bool ok, LONG_PTR old) {
  if (!ok) return 0;
  SetLastError(ERROR_SUCCESS);
  return old;
}

}  // namespace
}  // namespace mfp::user

using mfp::user::Answer;
using mfp::user::WindowLong;

extern "C" LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  LONG_PTR old;
  bool ok = WindowLong(hWnd, nIndex, false, nullptr, old);
  return Answer(ok, old);
}

extern "C" LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  LONG_PTR old;
  bool ok = WindowLong(hWnd, nIndex, false, &dwNewLong, old);
  return Answer(ok, old);
}

extern "C" LONG GetWindowLongA(HWND hWnd, int nIndex) {
  LONG_PTR old;
  bool ok = WindowLong(hWnd, nIndex, true, nullptr, old);
  return static_cast<LONG>(Answer(ok, old));
}

extern "C" LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  LONG_PTR value = dwNewLong;
  LONG_PTR old;
  bool ok = WindowLong(hWnd, nIndex, true, &value, old);
  return static_cast<LONG>(Answer(ok, old));
}
