// Shared steps of the control classes.
#include "control_state.h"

#include "../window_table.h"
#include "win/images.h"

namespace mfp::user {

// Sends control notifications to the parent synchronously, so its handler has run before the
// control goes on, and registers the control classes with double clicks enabled.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = proc;
  // Room for the state pointer that StateOf reads at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = name;
  wc.hCursor = LoadCursorA(nullptr, cursor ? cursor : IDC_ARROW);
  RegisterPlatformClass(wc, false);
}

}  // namespace mfp::user
