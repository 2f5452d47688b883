// A user who presses F1 and then right-clicks over one control of the
// first modal dialog with a given caption, before a UI script answers it:
// the help calls land in the run's help log (run/winhelp.log).
#pragma once

#include <string>

#include "win/dialog.h"
#include "win/winhelp.h"

namespace helptest {

class HelpAsking : public mfp::DialogDriver {
 public:
  HelpAsking(mfp::DialogDriver* answers, std::string caption, int control)
      : answers_(answers), caption_(std::move(caption)), control_(control) {}
  bool NextStep(HWND dialog) override {
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    HWND control = GetDlgItem(dialog, control_);
    if (!asked_ && caption_ == caption && control) {
      asked_ = true;
      HELPINFO info{};
      info.cbSize = sizeof info;
      info.iContextType = HELPINFO_WINDOW;
      info.iCtrlId = control_;
      info.hItemHandle = control;
      SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), 0);
      return true;
    }
    return answers_->NextStep(dialog);
  }
  bool NextStepAmong(const HWND* dialogs, size_t count) override { return answers_->NextStepAmong(dialogs, count); }
  bool Asked() const { return asked_; }

 private:
  mfp::DialogDriver* answers_;
  std::string caption_;
  int control_;
  bool asked_ = false;
};

// The help log's lines for F1 (HELP_WM_HELP) and the context menu
// (HELP_CONTEXTMENU) over `control` with `file`; true when both are there
// and each names the control's topic from the table.
inline bool AskedForTopic(const std::string& log, const std::string& file, int control) {
  std::string logged;  // the file as the log writes it
  for (char c : file) {
    if (c == '\\' || c == '"') logged += '\\';
    logged += c;
  }
  const std::string id = std::to_string(control);
  for (const char* command : {"0x000c", "0x000a"}) {
    const std::string head = "WinHelp file=\"" + logged + "\" command=" + std::string(command) + " data=";
    const size_t at = log.find(head);
    if (at == std::string::npos) return false;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    if (line.find("," + id + ":") == std::string::npos && line.find("=" + id + ":") == std::string::npos) return false;
    if (line.find(" control=" + id) == std::string::npos) return false;
  }
  return true;
}

}  // namespace helptest
