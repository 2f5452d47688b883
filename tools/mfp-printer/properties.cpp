// The printer's property sheet: the driver's own road to it, with the
// pages drawn as the sheet opens and the script played after.
#include "properties.h"

#include <sys/stat.h>

#include <cctype>
#include <memory>

#include "win/gdi.h"
#include "win/prsht.h"
#include "win/snapshot.h"
#include "win/uiscript.h"
#include "win/spooler.h"

namespace mfpprinter {
namespace {

// Runs a printer's property sheet with a SheetDriver in the user's place and reports how it ended.
// ShowProperties checks the printer, loads the script and installs the SheetDriver before it calls
// the printer's driver. While that call runs, NextStep receives the open dialog, draws the pages
// once and then lets the script act. Afterwards the earlier dialog driver is put back, and the
// answer, the script's error and the picture failures are examined in that order.
constexpr int kMostPages = 20;

// A file name from a page's caption: "2-sender-information.png".
std::string PictureName(int number, const std::string& caption) {
  // Runs of other characters become one dash: page 3 captioned "Paper / Output" gives
  // "3-paper-output.png". The number in front stops the trimming below, so an empty caption on
  // page 1 gives "1.png".
  std::string name = std::to_string(number) + "-";
  // Unsigned, because isalnum and tolower are undefined for the negative values a plain char may
  // hold.
  for (unsigned char c : caption) {
    if (std::isalnum(c)) name += char(std::tolower(c));
    else if (name.back() != '-') name += '-';
  }
  while (name.back() == '-') name.pop_back();
  return name + ".png";
}

// Answers the sheet in place of a user: when a property sheet asks first,
// each of its pages is drawn as it opens, then the script (if any) plays.
class SheetDriver : public mfp::DialogDriver {
 public:
  SheetDriver(mfp::UiScript* script, const std::string& folder) : script_(script), folder_(folder) {}

  bool NextStep(HWND dialog) override {
    // A dialog that is not a property sheet gives no current page, so it goes straight to the
    // script and the drawing waits for a sheet.
    if (!drawn_ && !folder_.empty() && SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0)) {
      // Set before drawing, so a further step arriving while the pages are switched cannot start
      // the drawing again.
      drawn_ = true;
      DrawPages(dialog);
    }
    return script_ && script_->NextStep(dialog);
  }
  const std::vector<std::string>& pictures() const { return pictures_; }
  bool failed() const { return failed_; }

 private:
  void DrawPages(HWND sheet) {
    // Selecting a page past the last one fails and ends the loop; kMostPages bounds it in any
    // case.
    for (int i = 0; i < kMostPages && SendMessageA(sheet, PSM_SETCURSEL, WPARAM(i), 0); ++i) {
      HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
      char caption[128] = {};
      GetWindowTextA(page, caption, sizeof caption);
      const std::string path = folder_ + "/" + PictureName(i + 1, caption);
      if (mfp::WriteWindowPng(sheet, path)) pictures_.push_back(path);
      else failed_ = true;
    }
    // Back to the first page, so the script starts there with or without pictures.
    SendMessageA(sheet, PSM_SETCURSEL, 0, 0);
  }

  // Not owned and may be null; ShowProperties keeps the script alive for as long as this object.
  mfp::UiScript* script_;
  std::string folder_;
  bool drawn_ = false, failed_ = false;
  std::vector<std::string> pictures_;
};

bool KnownPrinter(const std::string& printer) {
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<char*>(printer.c_str()), &h, nullptr)) return false;
  ClosePrinter(h);
  return true;
}

}  // namespace

bool ShowProperties(const PropertiesRequest& r, PropertiesResult* result, std::string* error) {
  if (!KnownPrinter(r.printer)) {
    *error = "no printer " + r.printer;
    return false;
  }
  std::unique_ptr<mfp::UiScript> script;
  if (!r.scriptPath.empty()) {
    script = mfp::UiScript::Load(r.scriptPath, error);
    if (!script) return false;
  }
  if (!r.pictureDir.empty()) {
    // The result is not needed: the folder may exist already, and one that cannot be made shows up
    // as a failed picture.
    mkdir(r.pictureDir.c_str(), 0755);
    if (script) script->SetPictureFolder(r.pictureDir);
  }
  SheetDriver driver(script.get(), r.pictureDir);
  mfp::DialogDriver* before = mfp::SetDialogDriver(&driver);
  std::string device = r.printer;
  LONG answer = 0;
  if (r.printerSheet) {
    HANDLE printer = nullptr;
    // Uses the scale of DocumentPropertiesA, where a negative answer is a failure, so both roads
    // share the checks below.
    answer = OpenPrinterA(device.data(), &printer, nullptr) ? 0 : -1;
    if (answer == 0) {
      answer = PrinterProperties(nullptr, printer) ? IDOK : IDCANCEL;
      ClosePrinter(printer);
    }
  } else {
    answer = DocumentPropertiesA(nullptr, nullptr, device.data(), nullptr, nullptr, DM_PROMPT | DM_UPDATE);
  }
  // The SheetDriver is a local object, so no return may come between its installation and this
  // line.
  mfp::SetDialogDriver(before);
  // Filled in before the checks, so the caller has the results even when false is returned.
  result->stored = answer == IDOK;
  result->pictures = driver.pictures();
  if (answer < 0) {
    *error = "the printer's driver shows no property sheet";
    return false;
  }
  if (script && !script->Error().empty()) {
    *error = "script " + r.scriptPath + ": " + script->Error();
    return false;
  }
  if (driver.failed()) {
    *error = "a page's picture could not be written into " + r.pictureDir;
    return false;
  }
  return true;
}

}  // namespace mfpprinter
