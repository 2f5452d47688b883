// Making, running and taking down the scan dialogs.
#include "scan_dialogs.h"

#include <cstdio>

#include "progress.h"
#include "progress_dialog.h"
#include "scan_dialog_state.h"
#include "scan_settings.h"
#include "scan_tooltip.h"
#include "scanner_device.h"
#include "source_trace.h"
#include "window_placement.h"
#include "win/dialog.h"
#include "win/display.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/show.h"
#include "win/thread.h"

// Makes the preview window and the settings dialog docked to it, feeds them events and takes them
// down again. The functions work on the single state object returned here, which creation fills
// and destruction puts back to its defaults. Events come from the application through
// ScanDialogsTakeEvent, or from RunScanDialogs, which passes its own messages through that same
// function. EndScanDialogLoop only sets a flag, so the message in hand is finished before the loop
// stops.
ScanDialogState& ScanUi() {
  static ScanDialogState state;
  return state;
}

bool DevicePresent() { return Limits().maxXResolution != 0; }

HWND CurrentSettingsDialog() {
  const ScanDialogState& d = ScanUi();
  // A dialog of the other mode stands in when the mode's own does not exist; null when there is
  // neither.
  return Settings().manual == 1 && d.manual ? d.manual : d.automatic ? d.automatic : d.manual;
}

namespace {

// The source as a module of the platform while its dialogs are up: their
// templates are its resources. The reference keeps the library loaded
// only as long as the dialogs that run its code exist.
HMODULE g_self = nullptr;

}  // namespace

HINSTANCE SourceInstance() {
  // Taken on first use and again after DestroyScanDialogs has dropped it; the address of the
  // dialog procedure tells which module to hold.
  if (!g_self) g_self = mfp::HoldModuleAt(reinterpret_cast<const void*>(&Setting));
  return reinterpret_cast<HINSTANCE>(g_self);
}

HWND CreateSettingsDialog(bool manual) {
  ScanDialogState& d = ScanUi();
  // Set before the call because Setting already receives messages while the dialog is being
  // created, and the same procedure serves the preview window.
  d.creatingSettings = true;
  HWND h = CreateDialogParamA(SourceInstance(), MAKEINTRESOURCE(manual ? kManualTemplate : kAutoTemplate), d.preview,
                              Setting, 0);
  (manual ? d.manual : d.automatic) = h;
  return h;
}

bool CreateScanDialogs(HWND owner, bool manual) {
  // Comes before any field is filled, since it resets the whole state, the owner included.
  DestroyScanDialogs(false);
  ScanDialogState& d = ScanUi();
  d.owner = owner;
  d.creatingSettings = false;
  d.preview = CreateDialogParamA(SourceInstance(), MAKEINTRESOURCE(kPreviewTemplate), owner, Setting, 0);
  if (d.preview) ShowWindow(GetDlgItem(d.preview, kIdScan), SW_HIDE);
  HWND settings = d.preview ? CreateSettingsDialog(manual) : nullptr;
  if (!settings) {
    SourceTrace("the scan dialogs cannot be made: %s (error %u)", mfp::LastDialogError().c_str(), GetLastError());
    CloseProgress();
    DestroyScanDialogs(false);
    return false;
  }
  InstallMouseFilter();
  UseProgressDialog();
  // The pair docked: the settings dialog left of the preview window.
  RECT r;
  GetWindowRect(d.preview, &r);
  SetWindowPos(settings, nullptr, r.left - SettingsDialogWidth(), r.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(settings, SW_SHOW);
  ShowWindow(d.preview, SW_SHOWNOACTIVATE);
  SetActiveWindow(settings);
  return true;
}

void DestroyScanDialogs(bool hideFirst) {
  ScanDialogState& d = ScanUi();
  if (ProgressActive()) CloseProgress();
  StopUsingProgressDialog();
  RemoveTooltip();
  StopAnimation();
  // The settings dialogs go before the preview window that owns them, because destroying an owner
  // also destroys its owned windows.
  for (HWND* h : {&d.automatic, &d.manual, &d.preview}) {
    if (*h && IsWindow(*h)) {
      if (hideFirst) ShowWindow(*h, SW_HIDE);
      DestroyWindow(*h);
    }
    *h = nullptr;
  }
  RemoveMouseFilter();
  // This clears loopEnded too, so a RunScanDialogs loop still on the stack ends because the
  // preview handle is null, not by the flag.
  d = ScanDialogState();
  // Released last: the destroyed windows ran their procedure from this module.
  if (g_self) FreeLibrary(g_self);
  g_self = nullptr;
}

bool ScanDialogsExist() { return ScanUi().preview != nullptr; }

bool IsScanDialog(HWND window) {
  const ScanDialogState& d = ScanUi();
  return window && (window == d.preview || window == d.automatic || window == d.manual);
}

bool ApplicationPumpsEvents(HWND owner) {
  return owner && IsWindow(owner) && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId();
}

void EndScanDialogLoop() { ScanUi().loopEnded = true; }

namespace {

// The answers the dialogs get when no one gives one: Scan (the default
// button), then Close, then the loop ends by itself.
void DefaultAnswer(int& stage) {
  HWND settings = CurrentSettingsDialog();
  // The first call presses Scan (stage 0 to 1), the second Close (1 to 2), and the third finds
  // stage 3 and ends the loop.
  const int id = stage++ == 0 ? kIdScan : kIdClose;
  if (stage > 2 || !settings) {
    std::fprintf(stderr, "scan dialogs: no answer ends them; the source's loop stops\n");
    EndScanDialogLoop();
    return;
  }
  HWND button = GetDlgItem(settings, id);
  // A missing or disabled button is passed over, but its stage is already used up, so the loop
  // cannot stall on it.
  if (button && IsWindowEnabled(button))
    SendMessageA(settings, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

void RunScanDialogs() {
  ScanDialogState& d = ScanUi();
  d.loopRunning = true;
  d.loopEnded = false;
  int stage = 0;
  while (!d.loopEnded && ScanDialogsExist()) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // left for the application's own loop
        // The peek removed the quit message, so it is posted again; without the break the next
        // peek would fetch it once more.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!ScanDialogsTakeEvent(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    // Reached only when the queue is empty, so whatever one step posted is handled before the
    // next.
    HWND dialogs[2] = {CurrentSettingsDialog(), d.preview};
    mfp::DialogDriver* driver = mfp::CurrentDialogDriver();
    if (driver && driver->NextStepAmong(dialogs, 2)) continue;
    // A driver that answers false falls through to DefaultAnswer even on a display.
    if (!driver && mfp::DisplayActive()) {  // shown on a display: the person answers
      WaitMessage();
      continue;
    }
    DefaultAnswer(stage);
  }
  d.loopRunning = false;
}

bool ScanDialogsTakeEvent(void* event) {
  auto* msg = static_cast<MSG*>(event);
  if (!msg) return false;
  const ScanDialogState& d = ScanUi();
  // IsDialogMessageA also dispatches what it takes, so after true the caller must not dispatch the
  // message again.
  for (HWND h : {d.automatic, d.manual, d.preview})
    if (h && IsDialogMessageA(h, msg)) return true;
  return false;
}

void HideScanWindows() {
  const ScanDialogState& d = ScanUi();
  for (HWND h : {CurrentSettingsDialog(), d.preview})
    if (h) ShowWindow(h, SW_HIDE);
}

void ShowScanWindows() {
  const ScanDialogState& d = ScanUi();
  for (HWND h : {CurrentSettingsDialog(), d.preview})
    if (h) {
      ShowWindow(h, SW_SHOWNOACTIVATE);
      BringWindowToTop(h);
    }
}
