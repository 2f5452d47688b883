// Message boxes of the source.
#include "error_boxes.h"

#include <cstdio>

#include "source_state.h"
#include "source_strings.h"

// The window system's message box. The platform's window family provides
// it; until then the host process (a test harness) may, and without one the
// text goes to standard error.
extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) __attribute__((weak));

namespace {

constexpr int kIdOk = 1;
constexpr size_t kTwainBoxLimit = 179;  // the text fits a 180-byte buffer
constexpr int kScanBoxLimit = 128;

}  // namespace

UINT StatusMessage(BYTE status) {
  switch (status) {
    case 1: return kMsgDocumentJam;
    case 3: return kMsgScannerBusy;
    default: return kMsgMachineError;
  }
}

HWND ActiveWindow() { return nullptr; }

std::string BoxCaption() { return SourceString(kStrModelName, 35); }

int SourceMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  if (MessageBoxA) return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return kIdOk;
}

void TwainErrorBox(UINT id, TW_UINT16 code) {
  std::string text = SourceString(id, 180);
  if (text.empty()) return;
  if (code == 3 || code == 8 || code > 11)
    text += SourceString(kStrUnknownCondition, 180);
  else if (code != 0)
    text += SourceString(kStrConditionBase + code, 180);
  if (text.size() > kTwainBoxLimit) text.resize(kTwainBoxLimit);
  SourceMessageBox(Source().owner, text, BoxCaption(), kBoxOk);
}

int ScanErrorBox(HWND owner, UINT id, const char* insert) {
  std::string text = SourceString(id, kScanBoxLimit);
  if (text.empty()) text = "Error Code = " + std::to_string(id);
  if (insert) {
    size_t at = text.find('$');
    if (at != std::string::npos) text.replace(at, 1, insert);
  }
  const bool warning = id == 96 || (id >= 200 && id <= 203);
  return SourceMessageBox(owner, text, BoxCaption(), warning ? kBoxIconWarning : kBoxIconError);
}
