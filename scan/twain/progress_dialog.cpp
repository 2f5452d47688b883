// Dialog 770 as the progress indicator.
#include "progress_dialog.h"

#include <string>

#include "progress_indicator.h"
#include "scan_dialog_state.h"
#include "scan_dialogs.h"
#include "window_placement.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/show.h"

namespace {

constexpr int kIdText = 771, kIdPercent = 772;

class DialogIndicator;
// The static dialog procedure finds its object through this pointer, which is set only between
// Open and Close.
DialogIndicator* g_active = nullptr;

class DialogIndicator : public ProgressIndicator {
 public:
  void Open(const std::string& text, const std::string& caption, bool cancelEnabled) override {
    // Opening the headless indicator too makes it read its cancel setting for this caption, which
    // Show then asks for.
    HeadlessProgressIndicator().Open(text, caption, cancelEnabled);
    aborted_ = false;
    shown_ = false;
    text_ = text;
    cancelEnabled_ = cancelEnabled;
    // Set before the dialog is created, because WM_INITDIALOG arrives inside CreateDialogParamA
    // and takes the text and the Cancel state from here.
    g_active = this;
    HWND owner = CurrentSettingsDialog();
    dialog_ = CreateDialogParamA(SourceInstance(), MAKEINTRESOURCE(kProgressTemplate), owner, AbortBox, 0);
    // Without a dialog the scan dialogs stay enabled, and Show passes on just the headless answer.
    if (!dialog_) return;
    ShowWindow(dialog_, SW_SHOW);
    BringWindowToTop(dialog_);
    if (!caption.empty()) SetWindowTextA(dialog_, caption.c_str());
    const ScanDialogState& d = ScanUi();
    for (HWND h : {d.automatic, d.manual, d.preview})
      if (h) EnableWindow(h, FALSE);
  }
  bool Show(int percent) override {
    const bool headlessCancel = HeadlessProgressIndicator().Show(percent);
    // Set before the messages are pumped, so a Cancel click waiting in the queue already counts at
    // the first percentage above 0. Once set it stays set until the next Open.
    shown_ = shown_ || percent > 0;
    if (dialog_ && IsWindow(dialog_)) {
      SetDlgItemTextA(dialog_, kIdPercent, (std::to_string(percent) + "%").c_str());
      Pump();
    } else if (dialog_ && shown_) {
      aborted_ = true;  // the dialog is gone
    }
    return aborted_ || (cancelEnabled_ && headlessCancel);
  }
  void Close() override {
    HeadlessProgressIndicator().Close();
    const ScanDialogState& d = ScanUi();
    // The scan dialogs are enabled before the progress dialog is destroyed; with its owner still
    // disabled, Windows would activate some other window instead.
    for (HWND h : {d.automatic, d.manual, d.preview})
      if (h) EnableWindow(h, TRUE);
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    dialog_ = nullptr;
    g_active = nullptr;
  }

  static INT_PTR CALLBACK AbortBox(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    DialogIndicator* self = g_active;
    switch (message) {
      case WM_INITDIALOG:
        CenterDialog(dialog, 1);
        if (self) {
          SetDlgItemTextA(dialog, kIdText, self->text_.c_str());
          EnableWindow(GetDlgItem(dialog, IDCANCEL), self->cancelEnabled_);
        }
        SetFocus(dialog);
        return TRUE;
      case WM_COMMAND:
        // A click while only 0% has been shown is taken from the queue and dropped.
        if (self && self->shown_ && LOWORD(wParam) == IDCANCEL) self->aborted_ = true;
        return TRUE;
      case WM_CLOSE:
        if (self && self->shown_) {
          // Marking the cancel first ends the loop in Pump; Show then returns true, and Close
          // finds the window gone and does not destroy it twice.
          self->aborted_ = true;
          DestroyWindow(dialog);
        }
        return TRUE;
      default:
        return FALSE;
    }
  }

 private:
  // The dialog's own messages only: the application's windows get none
  // from here.
  void Pump() {
    MSG msg;
    // The conditions are tested again for each message, since dispatching one can set aborted_ or
    // destroy the dialog. The window filter also lets through messages of the dialog's child
    // controls, which the Cancel button needs.
    while (!aborted_ && dialog_ && IsWindow(dialog_) && PeekMessageA(&msg, dialog_, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (!IsDialogMessageA(dialog_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }

  HWND dialog_ = nullptr;
  std::string text_;
  bool cancelEnabled_ = false;
  bool shown_ = false;
  bool aborted_ = false;
};

DialogIndicator g_indicator;

}  // namespace

void UseProgressDialog() { SetProgressIndicator(&g_indicator); }

void StopUsingProgressDialog() {
  // A dialog still up is closed first, which enables the scan dialogs again; after the switch,
  // calls through CurrentIndicator no longer reach it.
  if (g_active) g_indicator.Close();
  SetProgressIndicator(nullptr);
}
