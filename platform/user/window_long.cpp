// GetWindowLong/SetWindowLong and their pointer-sized forms.
#include "remote.h"
#include "win/errors.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Reads a window long into `old`; with `write` also sets it. The 32-bit
// forms (`narrow`) refuse addresses and cut the rest to 32 bits.
bool WindowLong(HWND hwnd, int index, bool narrow, const LONG_PTR* write, LONG_PTR& old) {
  // Set before any check, because the exported functions pass an uninitialised variable and every
  // path must leave a value in it.
  old = 0;
  if (IsRemoteWindow(hwnd)) {
    RemoteInfo info;
    // Of a remote window only the two styles and the id can be read. Writes and other indexes are
    // refused before the window is queried.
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
  // A pointer cut to 32 bits would lose its upper half, so these two indexes exist only in the
  // pointer-sized forms.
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
      // The lock is held only around each access to the record and is free during both
      // SendMessageA calls, because a window procedure must not run under it.
      std::lock_guard<WindowMutex> lock(WindowLock());
      ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = static_cast<DWORD>(value);
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard<WindowMutex> lock(WindowLock());
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The caller gets the style from before WM_STYLECHANGING. The cast sign-extends, so a style
    // with WS_POPUP (0x80000000) comes back negative.
    old = static_cast<LONG>(ss.styleOld);
    return true;
  }

  const LONG_PTR* put = write ? &value : nullptr;
  std::lock_guard<WindowMutex> lock(WindowLock());
  // DWLP_DLGPROC is not negative, so it must be tested before the extra bytes. In a window that is
  // not a dialog the same index is a plain offset into them.
  if (w->dialog && index == DWLP_DLGPROC) {
    if (narrow) {
      SetLastError(ERROR_INVALID_INDEX);
      return false;
    }
    ExchangeField(w->dialogProc, put, old);
    return true;
  }
  // Indexes from 0 up are byte offsets; ExchangeExtraBytes does the range check and handles the
  // narrow form itself.
  if (index >= 0) return ExchangeExtraBytes(w->extra, index, narrow, put, old);
  switch (index) {
    case GWLP_WNDPROC:
      ExchangeField(w->proc, put, old);
      break;
    case GWLP_HINSTANCE:
      ExchangeField(w->instance, put, old);
      break;
    case GWLP_HWNDPARENT:
      // `parent` is set for children only. For a top-level window this index reads and replaces
      // the owner instead.
      if (w->parent) {
        old = reinterpret_cast<LONG_PTR>(w->parent);
        if (write) {
          SetLastError(ERROR_INVALID_PARAMETER);  // a child's parent changes with SetParent
          return false;
        }
      } else {
        ExchangeField(w->owner, put, old);
      }
      break;
    case GWLP_ID:
      ExchangeField(w->id, put, old);
      break;
    case GWL_STYLE:
      // Only reads reach the two style cases, as writes have returned above.
      old = static_cast<LONG>(w->style);
      break;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exStyle);
      break;
    case GWLP_USERDATA:
      ExchangeField(w->userData, put, old);
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
  // ExchangeField reads at full width, so the narrow form cuts here: user data of 0x100000005
  // reads as 5.
  if (narrow) old = static_cast<LONG>(old);
  return true;
}

// A result of 0 can be a failure or a stored zero. Clearing the last error on success lets the
// caller tell them apart with GetLastError.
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
  // Widening keeps the sign, so -1 is stored in a pointer-sized field as -1, with all 64 bits set.
  LONG_PTR value = dwNewLong;
  LONG_PTR old;
  bool ok = WindowLong(hWnd, nIndex, true, &value, old);
  return static_cast<LONG>(Answer(ok, old));
}
