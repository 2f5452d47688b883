// The answers a test gives the fax destinations sheet (rcptdlg32), every
// time the process shows it: a UI script for one sheet, played anew for
// each sheet, after the fax numbers were put in the address book.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/uiscript.h"

namespace mfptest {

class FaxSheetAnswers : public mfp::DialogDriver {
 public:
  // `log` (may be empty) gets one line "sheet <n>" per sheet shown.
  explicit FaxSheetAnswers(std::string log = "") : log_(std::move(log)) {}
  // The statements for each sheet from now on (without a `dialog` line).
  // `whileShown` (when given) runs as each sheet is shown, before its
  // statements: a test that plays a damaged sheet writes its outcome there
  // and cancels.
  void Answer(const std::string& statements, std::function<void()> whileShown = nullptr) {
    statements_ = statements;
    whileShown_ = std::move(whileShown);
  }
  bool NextStep(HWND dialog) override;
  int Sheets() const { return sheets_; }
  std::string Error() const { return error_; }

 private:
  std::string log_, statements_, error_;
  std::function<void()> whileShown_;
  std::unique_ptr<mfp::UiScript> current_;
  HWND sheet_ = nullptr;
  int sheets_ = 0;
};

// The sheet's caption.
inline const char* kDestinationSheet = "Destination Settings";

// Makes the fax numbers the persons "Person 0", "Person 1" ... of the
// address book (FAXUSER.DAT and "CountInfo", in C:\WINDOWS\SYSTEM) and
// answers the statements that choose them all, in that order, and press OK.
std::string ChooseNumbersFromTheBook(const std::vector<std::string>& numbers);
// Statements that cancel the sheet.
inline const char* kCancelSheet = "click 2\n";

}  // namespace mfptest
