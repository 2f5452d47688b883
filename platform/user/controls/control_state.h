// What the control classes share: a state record per window kept in its
// first extra bytes, made at WM_NCCREATE and freed at WM_NCDESTROY, the
// notification to the parent, and registration. Internal to the platform.
#pragma once

#include "win/dialog.h"
#include "win/user.h"

namespace mfp::user {

template <class State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

// At WM_NCCREATE and WM_NCDESTROY: makes or frees the state.
template <class State>
void KeepState(HWND hwnd, UINT message) {
  if (message == WM_NCCREATE && !StateOf<State>(hwnd)) {
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new State));
  } else if (message == WM_NCDESTROY) {
    delete StateOf<State>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
  }
}

// WM_COMMAND (control id, code; the control in lParam) to the parent.
void NotifyParent(HWND control, WORD code);

// The style's low bits that name the kind of button, static ...
inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Registers a control class of the platform with room for its state and
// the system cursor it shows (IDC_...; null: the arrow).
void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor = nullptr);

}  // namespace mfp::user
