// The modal loop: the owner disabled, the dialog's queue run, and each time
// it is empty the next answer (the process's dialog driver; on a display,
// the person's input; else the default button). A dialog that its answers do not end is reported with
// what it shows and cancelled, so nothing waits for input that cannot come.
#include <atomic>
#include <cstdio>
#include <string>

#include "../display/display_seam.h"
#include "dialog_info.h"

namespace mfp::user {
namespace {

std::atomic<mfp::DialogDriver*> driver{nullptr};

// What a dialog shows: its caption and the texts of its items.
std::string Describe(HWND dialog) {
  char text[256];
  GetWindowTextA(dialog, text, sizeof text);
  std::string out = "\"" + std::string(text) + "\"";
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (GetWindowTextA(h, text, sizeof text) > 0) out += " [" + std::to_string(GetDlgCtrlID(h)) + "] " + text;
  }
  return out;
}

int DefaultId(HWND dialog) {
  LRESULT r = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : IDOK;
}

// The answers a dialog gets when no one else gives one, in turn.
void DefaultAnswer(HWND dialog, int& stage) {
  switch (stage++) {
    case 0: {  // Enter: the default button, unless it is disabled
      int id = DefaultId(dialog);
      HWND button = GetDlgItem(dialog, id);
      if (!button || IsWindowEnabled(button))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      break;
    }
    case 1:  // Escape
      std::fprintf(stderr, "dialog %s needs an answer that no one gave: cancelled\n", Describe(dialog).c_str());
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      break;
    default:
      std::fprintf(stderr, "dialog %s refused to be cancelled: ended with -1\n", Describe(dialog).c_str());
      EndDialog(dialog, -1);
      break;
  }
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, HWND owner) {
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  int stage = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  while (IsWindow(dialog) && !InfoOf(dialog)->ended) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // left for the outer loop
        quit = true;
        quitCode = msg.wParam;
        EndDialog(dialog, 0);
        break;
      }
      if (!IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    mfp::DialogDriver* d = driver.load();
    if (d && d->NextStep(dialog)) continue;
    if (!d && WaitForDisplayInput()) continue;  // shown on a display: the person answers
    DefaultAnswer(dialog, stage);
  }
  INT_PTR result = IsWindow(dialog) ? InfoOf(dialog)->result : -1;
  if (disabledOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

mfp::DialogDriver* CurrentDialogDriver() { return driver.load(); }

}  // namespace mfp::user

mfp::DialogDriver* mfp::SetDialogDriver(DialogDriver* d) { return mfp::user::driver.exchange(d); }
mfp::DialogDriver* mfp::CurrentDialogDriver() { return mfp::user::driver.load(); }

using namespace mfp::user;

extern "C" INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCVOID hDialogTemplate, HWND hWndParent,
                                           DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  HWND dialog = CreateDialogFromTemplate(hInstance, hDialogTemplate, 0x10000, hWndParent, lpDialogFunc,
                                         dwInitParam, true);
  return dialog ? RunModalDialog(dialog, hWndParent) : -1;
}

extern "C" INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                   DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  const void* data;
  size_t size;
  if (!FindDialogTemplate(hInstance, lpTemplateName, &data, &size)) return -1;
  HWND dialog = CreateDialogFromTemplate(hInstance, data, size, hWndParent, lpDialogFunc, dwInitParam, true);
  if (!dialog) return -1;
  InfoOf(dialog)->templateId = ResourceNumber(lpTemplateName);
  return RunModalDialog(dialog, hWndParent);
}

extern "C" BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogInfo* info = InfoOf(hDlg);
  if (!info) return FALSE;
  info->ended = true;
  info->result = nResult;
  if (!info->modal) ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}
