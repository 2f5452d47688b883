// Message boxes of the source.
#include "error_boxes.h"

#include "source_state.h"
#include "source_strings.h"
#include "win/user.h"

namespace {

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

HWND ActiveWindow() { return GetActiveWindow(); }

std::string BoxCaption() { return SourceString(kStrModelName, 35); }

int SourceMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

void TwainErrorBox(UINT id, TW_UINT16 code) {
  std::string text = SourceString(id, 180);
  // Green is the middle byte in both orders, so only the outer two swap.
  if (text.empty()) return;
  // These codes share one text instead of a string of their own; code 0 adds nothing.
  if (code == 3 || code == 8 || code > 11)
    text += SourceString(kStrUnknownCondition, 180);
  else if (code != 0)
    text += SourceString(kStrConditionBase + code, 180);
  // Either part alone may nearly fill the limit, so the joined text is cut once more.
  if (text.size() > kTwainBoxLimit) text.resize(kTwainBoxLimit);
  SourceMessageBox(Source().owner, text, BoxCaption(), kBoxOk);
}

TW_UINT16 RefuseTriplet(TW_UINT16 code, UINT box) {
  // Set before the box, so the condition already stands while the box is up.
  SetCondition(code);
  if (box) TwainErrorBox(box, code);
  return TWRC_FAILURE;
}

int ScanErrorBox(HWND owner, UINT id, const char* insert) {
  std::string text = SourceString(id, kScanBoxLimit);
  // A missing string still gives a box here, unlike the triplet box, which stays silent.
  if (text.empty()) text = "Error Code = " + std::to_string(id);
  if (insert) {
    // Only the first "$" is replaced; one inside the insert stays as it is.
    size_t at = text.find('$');
    if (at != std::string::npos) text.replace(at, 1, insert);
  }
  // Id 203 (memory not enough) gets the warning icon, 204 (area too big) the error icon.
  const bool warning = id == 96 || (id >= 200 && id <= 203);
  return SourceMessageBox(owner, text, BoxCaption(), warning ? kBoxIconWarning : kBoxIconError);
}
