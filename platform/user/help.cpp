// WinHelp, headless: every call is recorded (see win/winhelp.h).
#include <cstdio>
#include <string>

#include "run_log.h"
#include "win/winhelp.h"

extern "C" BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  char command[16];
  snprintf(command, sizeof command, "0x%04x", uCommand);
  std::string data = std::to_string(dwData);
  if ((uCommand == HELP_KEY || uCommand == HELP_PARTIALKEY) && dwData) {
    data = "\"" + mfp::user::LogText(reinterpret_cast<LPCSTR>(dwData)) + "\"";
  } else if ((uCommand == HELP_WM_HELP || uCommand == HELP_CONTEXTMENU) && dwData) {
    // A table of (control id, context id) pairs ended by 0, 0; at most 256 pairs are shown.
    auto* ids = reinterpret_cast<const DWORD*>(dwData);
    data.clear();
    for (int i = 0; i < 512 && (ids[i] || ids[i + 1]); i += 2)
      data += (data.empty() ? "" : ",") + std::to_string(ids[i]) + ":" + std::to_string(ids[i + 1]);
  }
  // Context help names the control it was asked for (the window given).
  std::string target;
  if ((uCommand == HELP_WM_HELP || uCommand == HELP_CONTEXTMENU) && hWndMain && IsWindow(hWndMain))
    target = " control=" + std::to_string(GetDlgCtrlID(hWndMain));
  mfp::user::AppendRunLog("winhelp.log", "WinHelp file=\"" + mfp::user::LogText(lpszHelp) + "\" command=" + command +
                                             " data=" + data + target);
  return TRUE;
}
